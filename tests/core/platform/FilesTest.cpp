// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::TempDir;

// Tests reading, atomic writing, path resolving and name splitting on files, then the decoding of
// text between UTF-8 and Windows-1252. A test that touches the disk works in its own scratch
// folder and judges a write from outside, by content, permission bits, links and the list of files
// left behind. Error messages are compared whole, so a change of wording in the error text breaks
// these tests.
TEST(Files, ReadMissingOrFolderNamesThePath) {
    TempDir dir;
    dir.MakeDir("folder");
    // On Linux a folder can be opened for reading without an error, so the reader has to notice it
    // in another way and still give the same message as for a missing file.
    for (std::string rel : {"missing.txt", "folder", "file.txt/under"}) {
        std::string path = dir / rel;
        try {
            ReadFileBytes(path);
            FAIL() << rel;
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\"");
        }
    }
}

TEST(Files, AtomicWriteReplacesAndKeepsMode) {
    TempDir dir;
    dir.Write("a.txt", "old");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so the check below
    // can tell a kept mode from a fresh one.
    ASSERT_EQ(::chmod((dir / "a.txt").c_str(), 0640), 0);
    WriteFileAtomic(dir / "a.txt", "new content");
    EXPECT_EQ(dir.Read("a.txt"), "new content");
    struct stat st;
    ASSERT_EQ(::stat((dir / "a.txt").c_str(), &st), 0);
    // The mask drops the file type bits: a regular file with this mode has st_mode 0100640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The exact list also proves that no temporary file stayed beside the target.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"a.txt"});
}

TEST(Files, FailedWriteLeavesOldFileAndNoLitter) {
    TempDir dir;
    dir.Write("keep.txt", "precious");
    dir.MakeDir("isdir");
    // A folder where the file should be, and a path under a regular file; the message ends
    // with the system's reason.
    const std::pair<std::string, std::string> cases[] = {{"isdir", "Is a directory"},
                                                         {"keep.txt/child.txt", "Not a directory"},
                                                         {"nofolder/x.txt", "No such file or directory"},
                                                         {"", "No such file or directory"},
                                                         {"isdir/", "Is a directory"}};
    for (const auto& [rel, reason] : cases) {
        // The empty name goes in as it is, because joined to the scratch folder it would no longer
        // be an empty path.
        std::string path = rel.empty() ? "" : dir / rel;
        try {
            WriteFileAtomic(path, "x");
            FAIL() << rel;
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + path + "\": " + reason);
        }
    }
    EXPECT_EQ(dir.Read("keep.txt"), "precious");
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"keep.txt"});
}

TEST(Files, WriteThroughSymlinkKeepsTheLink) {
    TempDir dir;
    dir.Write("real.txt", "old");
    // A relative link target is looked up from the link's own folder, so the working directory of
    // the test run does not matter.
    ASSERT_EQ(::symlink("real.txt", (dir / "link.txt").c_str()), 0);
    WriteFileAtomic(dir / "link.txt", "new");
    struct stat st;
    // lstat describes the link itself, where stat would follow it and report the regular file. A
    // writer that renamed its new file over the link would fail here and leave real.txt old.
    ASSERT_EQ(::lstat((dir / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Read("real.txt"), "new");
}

// Written in pieces of every size, one larger than the writer's buffer: the target holds them
// in order only after Commit, through a link, with its permission bits; a writer given up
// before Commit leaves the old file and no temporary file.
TEST(Files, AtomicFileWriterReplacesOnlyOnCommit) {
    TempDir dir;
    dir.Write("real.txt", "old");
    ASSERT_EQ(::chmod((dir / "real.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.txt", (dir / "link.txt").c_str()), 0);
    const std::string big(3u << 20, 'b');
    std::string expected;
    {
        // The inner block ends this writer's life without Commit, so its destructor has cleaned up
        // before the folder is listed.
        AtomicFileWriter abandoned(dir / "link.txt");
        abandoned.Write(big);
        abandoned.Write("never committed");
    }
    EXPECT_EQ(dir.Read("real.txt"), "old");
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"link.txt", "real.txt"}));

    AtomicFileWriter writer(dir / "link.txt");
    // The empty piece must add nothing and end nothing: the result is 6 + 3145728 + 0 + 4 =
    // 3145738 bytes.
    for (std::string_view piece : {std::string_view("head\r\n"), std::string_view(big), std::string_view(""),
                                   std::string_view("tail")}) {
        writer.Write(piece);
        expected += piece;
    }
    EXPECT_EQ(dir.Read("real.txt"), "old");
    writer.Commit();
    // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both strings of three
    // megabytes.
    EXPECT_TRUE(dir.Read("real.txt") == expected);
    struct stat st;
    ASSERT_EQ(::lstat((dir / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"link.txt", "real.txt"}));

    const std::pair<std::string, std::string> cases[] = {{"real.txt/child.txt", "Not a directory"},
                                                         {"nofolder/x.txt", "No such file or directory"}};
    for (const auto& [rel, reason] : cases) {
        try {
            // The constructor itself must throw, before anything is written or committed.
            AtomicFileWriter failing(dir / rel);
            // Unlike FAIL, this records the failure without leaving the test, so the next case
            // still runs.
            ADD_FAILURE() << rel;
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + dir / rel + "\": " + reason);
        }
    }
}

TEST(Files, ResolvesLetterCaseExactFirst) {
    TempDir dir;
    dir.Write("Sets/Fantasy/Fantasy.Set", "upper");
    EXPECT_EQ(ResolvePath(dir / "sets/fantasy/fantasy.set"), dir / "Sets/Fantasy/Fantasy.Set");
    EXPECT_EQ(ReadFileBytes(dir / "Sets/Fantasy/Fantasy.set"), "upper");
    // From here two files differ only in the case of one letter, and the exact spelling must win
    // over the other.
    dir.Write("Sets/Fantasy/Fantasy.set", "exact");
    EXPECT_EQ(ReadFileBytes(dir / "Sets/Fantasy/Fantasy.set"), "exact");
    // A name that exists nowhere keeps its composed spelling.
    EXPECT_EQ(ResolvePath(dir / "sets/New.txt"), dir / "Sets/New.txt");
    // Replacing an existing file in another letter case updates it in place.
    WriteFileAtomic(dir / "SETS/FANTASY/FANTASY.SET", "replaced");
    // Neither file matches the capitals exactly. The one expected to change is Fantasy.Set, first
    // in byte order since 'S' is 0x53 and 's' is 0x73.
    EXPECT_EQ(dir.Read("Sets/Fantasy/Fantasy.Set"), "replaced");
}

TEST(Files, NameHelpers) {
    // Slash, backslash and colon all end a folder part, and the last of them counts, here the
    // colon.
    EXPECT_EQ(ExtractFileName("a/b\\c:d.qimpf"), "d.qimpf");
    EXPECT_EQ(ExtractFilePath("/x/y.txt"), "/x/");
    EXPECT_EQ(ChangeFileExtToNothing("a.b.set"), "a.b");
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:x"})
        EXPECT_FALSE(IsBareName(bad)) << bad;
    // Only one or two dots alone are refused, so three dots or a leading dot or space still make a
    // name.
    for (const char* good : {"a", "...", ".hidden", " lead"})
        EXPECT_TRUE(IsBareName(good)) << good;
}

TEST(Text, DecodesInvalidUtf8AsCp1252AndBack) {
    std::string cp1252 = "caf\xE9 \x80";
    EXPECT_FALSE(IsValidUtf8(cp1252));
    std::string shown = DecodeForDisplay(cp1252);
    EXPECT_EQ(shown, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8ToCp1252(shown), cp1252);
    // Valid UTF-8 must pass unchanged; read as Windows-1252, the bytes C3 A9 would turn into two
    // characters.
    EXPECT_EQ(DecodeForDisplay("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}
