// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/EntryChance.h"

#include <gtest/gtest.h>

using namespace quorvane;

namespace {

// Checks the text that tells a writer how likely one entry is to be drawn. Each case gives a list,
// a line in it counted from zero, whether the "^n" weights count, and the exact text expected; the
// parameterized test passes them to EntryChanceText.
struct ChanceCase {
    std::vector<std::string> entries;
    size_t line;
    bool weighted;
    const char* shown;
};

class EntryChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(EntryChance, OverTheWeightsOfTheNonEmptyEntries) {
    const ChanceCase& c = GetParam();
    EXPECT_EQ(EntryChanceText(c.entries, c.line, c.weighted), c.shown);
}

const std::vector<std::string> kTwelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};

INSTANTIATE_TEST_SUITE_P(
    Lists, EntryChance,
    ::testing::Values(ChanceCase{kTwelve, 0, false, "8.3%, about 1 in 12"},
                      ChanceCase{kTwelve, 0, true, "8.3%, about 1 in 12"},
                      ChanceCase{{"a", "", "b", ""}, 2, false, "50.0%, about 1 in 2"},
                      ChanceCase{{"a ^3", "b", "c ^0", "d ^6"}, 0, true, "30.0%, about 1 in 3"},
                      ChanceCase{{"a ^3", "b", "c ^0", "d ^6"}, 1, true, "10.0%, about 1 in 10"},
                      ChanceCase{{"a ^3", "b", "c ^0", "d ^6"}, 2, true, "0%, never drawn"},
                      ChanceCase{{"a ^3", "b ^1"}, 0, false, "50.0%, about 1 in 2"},
                      ChanceCase{{"only ^7", "gone ^0"}, 0, true, "100%, every time"},
                      ChanceCase{{"a ^3", "b"}, 0, true, "75.0%, more often than not"},
                      ChanceCase{{"x ^1", "y ^1000", "z ^1000"}, 0, true, "0.05%, about 1 in 2001"},
                      ChanceCase{{"a", "", "b"}, 1, false, ""}, ChanceCase{{"a", " ^4"}, 1, true, ""},
                      ChanceCase{{"a"}, 5, false, ""}));

} // namespace
