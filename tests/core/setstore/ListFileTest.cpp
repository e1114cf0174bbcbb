// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListFile.h"
#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

TEST(ListFile, ParsesEveryLineEnd) {
    struct Case {
        std::string text;
        Lines entries;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"a", {"a"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"\r\r", {"", ""}},
        {"\n\r", {"", ""}},
        {"\r\n\n", {"", ""}},
        {"x\r\r\ny", {"x", "", "y"}},
        {" a \t\r\n\x01", {" a \t", "\x01"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseListText(c.text), c.entries) << testing::PrintToString(c.text);
}

TEST(ListFile, WritesCrLfAfterEveryEntry) {
    EXPECT_EQ(FormatListText({}), "");
    EXPECT_EQ(FormatListText({""}), "\r\n");
    EXPECT_EQ(FormatListText({"a", "", " b "}), "a\r\n\r\n b \r\n");
}

TEST(ListFile, SavedFileReadsBackTheSameEntries) {
    TempDir dir;
    const Lines entries = {"Knight", "", " spaced ", "caf\xe9"};
    SaveListFile(dir / "list.txt", entries);
    EXPECT_EQ(dir.Read("list.txt"), "Knight\r\n\r\n spaced \r\ncaf\xe9\r\n");
    EXPECT_EQ(LoadListFile(dir / "list.txt"), entries);
    // Found whatever the letter case of the composed name.
    EXPECT_EQ(LoadListFile(dir / "LIST.TXT"), entries);
    SaveListFile(dir / "List.Txt", {"x"});
    EXPECT_EQ(dir.Files(), Lines{"list.txt"});
    EXPECT_EQ(dir.Read("list.txt"), "x\r\n");
}

TEST(ListFile, MissingFileAndFailedWriteNameThePath) {
    TempDir dir;
    dir.Write("keep.txt", "old\r\n");
    try {
        LoadListFile(dir / "missing.txt");
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "missing.txt" + "\"");
    }
    try {
        SaveListFile(dir / "keep.txt/under.txt", {"new"});
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + dir / "keep.txt/under.txt" + "\"");
    }
    EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
}

} // namespace
