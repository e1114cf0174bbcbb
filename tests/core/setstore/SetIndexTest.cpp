// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetIndex.h"
#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// Exercises the set index as a list of lines in memory, then as a file on disk. The add, find and
// remove helpers compare whole lines without regard to letter case and work on the caller's
// vector. A lasting change therefore takes three steps in order: read the index, alter the list,
// write it back.
TEST(SetIndex, AddKeepsAnExistingLineThatDiffersOnlyInCase) {
    Lines names = {"Fantasy", "", "Space Opera"};
    EXPECT_FALSE(AddSetName(names, "fANTASY"));
    // The blank line at index 1 counts as an existing name, so adding an empty one is refused too.
    EXPECT_FALSE(AddSetName(names, ""));
    EXPECT_TRUE(AddSetName(names, "Fantasy Two"));
    EXPECT_EQ(names, (Lines{"Fantasy", "", "Space Opera", "Fantasy Two"}));
    EXPECT_EQ(FindSetName(names, "space opera"), 2u);
    EXPECT_EQ(FindSetName(names, "Space"), std::nullopt);
}

TEST(SetIndex, RemoveTakesOnlyTheFirstEqualLine) {
    Lines names = {"A", "Twice", "B", "twice"};
    EXPECT_TRUE(RemoveSetName(names, "TWICE"));
    EXPECT_EQ(names, (Lines{"A", "B", "twice"}));
    EXPECT_FALSE(RemoveSetName(names, "missing"));
    EXPECT_EQ(names, (Lines{"A", "B", "twice"}));
}

TEST(SetIndex, ReadChangeWriteBack) {
    TempDir dir;
    // The lines end in CRLF, LF and nothing. Reading accepts all three, and writing ends every
    // line with CRLF.
    dir.Write("sets_info.sets", "Fantasy\r\nSpace\nLast");
    Lines names = ReadSetIndex(dir / "sets_info.sets");
    EXPECT_EQ(names, (Lines{"Fantasy", "Space", "Last"}));
    // Imports append without looking for an equal line.
    names.push_back("Space");
    WriteSetIndex(dir / "sets_info.sets", names);
    EXPECT_EQ(dir.Read("sets_info.sets"), "Fantasy\r\nSpace\r\nLast\r\nSpace\r\n");
}

TEST(SetIndex, MissingIndexIsAnError) {
    TempDir dir;
    try {
        ReadSetIndex(dir / "sets_info.sets");
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "sets_info.sets" + "\"");
    }
    // A failed read must not leave an empty index behind.
    EXPECT_TRUE(dir.Files().empty());
}

} // namespace
