// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillWriter.h"
#include "core/platform/Files.h"
#include "support/TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::TempDir;

namespace {

// What fsync saw while recording: the path flushed and, for a folder, its files at that moment.
struct FsyncCall {
    std::string Path;
    bool IsDir = false;
    std::vector<std::string> DirFiles;
};
bool gRecordFsync = false;
std::vector<FsyncCall> gFsyncCalls;

std::string FdPath(int fd) {
    char buf[4096];
    ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string Pattern(char c, size_t size) {
    std::string s;
    s.reserve(size + 32);
    for (size_t line = 0; s.size() < size; ++line)
        s += std::string(60, c) + std::to_string(line) + "\r\n";
    return s;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Stands in for the C library's fsync in this test program so the folder flush can be seen.
extern "C" int fsync(int fd) {
    if (gRecordFsync) {
        FsyncCall call;
        call.Path = FdPath(fd);
        struct stat st {};
        call.IsDir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if (DIR* d = call.IsDir ? ::opendir(call.Path.c_str()) : nullptr) {
            while (dirent* e = ::readdir(d))
                if (std::string name = e->d_name; name != "." && name != "..")
                    call.DirFiles.push_back(name);
            ::closedir(d);
        }
        gFsyncCalls.push_back(call);
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

TEST(AtomicWrite, KilledWriterLeavesOldOrNewContent) {
    TempDir dir;
    const std::string target = dir / "list.txt";
    const std::string a = Pattern('a', 300000), b = Pattern('b', 200000);
    dir.Write("list.txt", a);
    int staleTemps = 0;
    bool started = test::KillWriterRepeatedly(
        100, 8, 3000, [&](int i) { WriteFileAtomic(target, i % 2 ? a : b); },
        [&](int round) {
            std::string now = dir.Read("list.txt");
            ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
            std::vector<std::string> files = dir.Files();
            ASSERT_EQ(test::WithoutTempFiles(files), std::vector<std::string>{"list.txt"});
            staleTemps = test::CountTempFiles(files);
        });
    ASSERT_TRUE(started);
    // A killed writer may leave its temporary file; nothing ever reads it as data.
    RecordProperty("StaleTempFiles", staleTemps);
}

TEST(AtomicWrite, FollowsLinksAndKeepsThem) {
    TempDir dir;
    dir.Write("data/real.txt", "old");
    dir.MakeDir("links");
    // An absolute link in another folder, pointing at a relative link, pointing at the file.
    ASSERT_EQ(::symlink("real.txt", (dir / "data/rel.txt").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "data/rel.txt").c_str(), (dir / "links/abs.txt").c_str()), 0);
    ASSERT_EQ(::chmod((dir / "data/real.txt").c_str(), 0604), 0);
    WriteFileAtomic(dir / "links/abs.txt", "new");
    struct stat st {};
    for (const char* link : {"links/abs.txt", "data/rel.txt"}) {
        ASSERT_EQ(::lstat((dir / link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(dir.Read("data/real.txt"), "new");
    EXPECT_EQ(Mode(dir / "data/real.txt"), 0604u);
    // The temporary file was made beside the real file, not beside the link.
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"data/real.txt", "data/rel.txt", "links/abs.txt"}));

    // A dangling link gets its target created; the link stays a link.
    ASSERT_EQ(::symlink("made.txt", (dir / "data/dangling.txt").c_str()), 0);
    WriteFileAtomic(dir / "data/dangling.txt", "made");
    ASSERT_EQ(::lstat((dir / "data/dangling.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Read("data/made.txt"), "made");

    // A link loop cannot be written and leaves nothing behind.
    ASSERT_EQ(::symlink("loop2", (dir / "data/loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (dir / "data/loop2").c_str()), 0);
    EXPECT_ANY_THROW(WriteFileAtomic(dir / "data/loop1", "x"));
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

TEST(AtomicWrite, KeepsPermissionBitsAndHonoursUmaskForNewFiles) {
    TempDir dir;
    for (mode_t mode : {0600u, 0640u, 0644u, 0755u, 0444u, 0700u, 02755u}) {
        dir.Write("f.txt", "old");
        ASSERT_EQ(::chmod((dir / "f.txt").c_str(), mode), 0);
        WriteFileAtomic(dir / "f.txt", "new");
        EXPECT_EQ(Mode(dir / "f.txt"), mode) << std::oct << mode;
        EXPECT_EQ(dir.Read("f.txt"), "new");
    }
    mode_t old = ::umask(027);
    WriteFileAtomic(dir / "fresh.txt", "x");
    ::umask(old);
    EXPECT_EQ(Mode(dir / "fresh.txt"), 0640u);
}

TEST(AtomicWrite, FlushesFileThenFolderAfterTheRename) {
    TempDir dir;
    dir.Write("f.txt", "old");
    gFsyncCalls.clear();
    gRecordFsync = true;
    WriteFileAtomic(dir / "f.txt", "new");
    gRecordFsync = false;
    ASSERT_EQ(gFsyncCalls.size(), 2u);
    // The data is flushed while it is still the temporary file...
    EXPECT_FALSE(gFsyncCalls[0].IsDir);
    EXPECT_NE(gFsyncCalls[0].Path.find("/.f.txt."), std::string::npos) << gFsyncCalls[0].Path;
    // ...and the folder last, once the rename made the new content visible.
    EXPECT_TRUE(gFsyncCalls[1].IsDir);
    EXPECT_EQ(gFsyncCalls[1].Path + "/", dir.Path());
    EXPECT_EQ(gFsyncCalls[1].DirFiles, std::vector<std::string>{"f.txt"});
}
