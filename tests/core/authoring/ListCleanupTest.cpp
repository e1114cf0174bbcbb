// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListCleanup.h"
#include "RandomLists.h"
#include "core/platform/CompareEntries.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace quorvane;
using Lines = std::vector<std::string>;

namespace {

// The clean-up operations written the slow, obvious way: a linear search for an earlier equal
// entry, and insertion by bisection into a list that stays ascending.
Lines ReferenceDeleteDuplicates(const Lines& lines) {
    Lines result;
    for (const std::string& s : lines) {
        bool found = false;
        for (const std::string& kept : result) {
            // Equal means equal to the collation, not the same bytes: after "A" is kept, a later
            // "a" counts as found and is dropped, so the first spelling wins.
            if (CompareEntries(s, kept) == 0) {
                found = true;
                break;
            }
        }
        if (!found)
            result.push_back(s);
    }
    return result;
}

Lines ReferenceRemoveBlankLines(const Lines& lines) {
    Lines result;
    // Only entries of length zero go. A single space, a tab or a NUL byte has a size above zero
    // and stays.
    for (const std::string& s : lines)
        if (s.size() > 0)
            result.push_back(s);
    return result;
}

Lines ReferenceSortEntries(const Lines& lines) {
    Lines result;
    for (const std::string& s : lines) {
        // Signed on purpose: high is -1 for an empty result and again when the search goes below
        // index 0, where an unsigned type would wrap round and keep the loop running.
        long low = 0, high = static_cast<long>(result.size()) - 1;
        bool found = false;
        while (low <= high) {
            long mid = low + (high - low) / 2;
            int c = CompareEntries(s, result[static_cast<size_t>(mid)]);
            if (c > 0) {
                low = mid + 1;
            } else {
                high = mid - 1;
                // On a tie low becomes mid while high is already mid - 1, so the loop ends at once
                // and the new entry is dropped in favour of the one already there.
                if (c == 0) {
                    found = true;
                    low = mid;
                }
            }
        }
        // Without a tie low ends on the first greater entry. Putting "B" into {"A", "c"}: mid 0
        // gives low 1, mid 1 gives high 0, and "B" goes in at 1.
        if (!found)
            result.insert(result.begin() + low, s);
    }
    return result;
}

class ListCleanupTest : public ::testing::Test {
protected:
    // The collation locale outlives a single test, and some tests here change it. Setting it back
    // before and after keeps a test from depending on which one ran earlier, even when that one
    // stopped at a failed assertion.
    void SetUp() override { SetCollationLocale(""); }
    void TearDown() override { SetCollationLocale(""); }
};

struct Case {
    const char* name;
    // The three results each belong to the input itself; the operations are not chained.
    Lines input, duplicatesDeleted, blanksRemoved, sorted;
};

} // namespace

TEST_F(ListCleanupTest, Examples) {
    // Sorting also drops duplicates and keeps the first spelling: {"b", "A", "a", "", ""} becomes
    // {"", "A", "b"}. Removing blank lines leaves duplicates alone, so there "A" and "a" both
    // stay.
    const std::vector<Case> cases = {
        {"empty list", {}, {}, {}, {}},
        {"case variants and empties",
         {"b", "A", "a", "", ""},
         {"b", "A", ""},
         {"b", "A", "a"},
         {"", "A", "b"}},
        {"trailing blank makes another entry",
         {"Apple ", "Apple"},
         {"Apple ", "Apple"},
         {"Apple ", "Apple"},
         {"Apple", "Apple "}},
        {"already ascending",
         {"", " ", "alpha", "Beta", "gamma"},
         {"", " ", "alpha", "Beta", "gamma"},
         {" ", "alpha", "Beta", "gamma"},
         {"", " ", "alpha", "Beta", "gamma"}},
        {"blank-only entries stay", {" ", "\t", ""}, {" ", "\t", ""}, {" ", "\t"}, {"", "\t", " "}},
        {"first occurrence wins",
         {"Zed", "apple", "ZED", "APPLE", "zed", "Apple"},
         {"Zed", "apple"},
         {"Zed", "apple", "ZED", "APPLE", "zed", "Apple"},
         {"apple", "Zed"}},
        {"invalid UTF-8 entries stay apart",
         {"caf\xE9", "CAF\xC9", "caf\xE8", "\x80", "\x81", "\x80"},
         {"caf\xE9", "caf\xE8", "\x80", "\x81"},
         {"caf\xE9", "CAF\xC9", "caf\xE8", "\x80", "\x81", "\x80"},
         {"\x81", "\x80", "caf\xE9", "caf\xE8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines before = c.input;
        EXPECT_EQ(DeleteDuplicates(c.input), c.duplicatesDeleted);
        EXPECT_EQ(RemoveBlankLines(c.input), c.blanksRemoved);
        EXPECT_EQ(SortEntries(c.input), c.sorted);
        EXPECT_EQ(c.input, before);
    }
}

TEST_F(ListCleanupTest, SortFollowsTheLocale) {
    const Lines input = {"zebra", "\xC3\xA4pple", "Apple", "b\xC3\xA4r"};
    // By default "ä" sorts as a variant of "a", so "äpple" follows "Apple". In Swedish it is a
    // letter of its own after "z", which moves "äpple" behind "zebra" below, while "bär" stays
    // ahead of it.
    EXPECT_EQ(SortEntries(input), (Lines{"Apple", "\xC3\xA4pple", "b\xC3\xA4r", "zebra"}));
    SetCollationLocale("sv");
    EXPECT_EQ(SortEntries(input), (Lines{"Apple", "b\xC3\xA4r", "zebra", "\xC3\xA4pple"}));
}

// Lists drawn from a small alphabet, so that case variants, repeats, empties, blanks, characters
// the collator ignores and bytes that are not UTF-8 all turn up often.
TEST_F(ListCleanupTest, SameResultsAsTheObviousAlgorithms) {
    // The NUL piece is built by length because a literal "\0" would turn into an empty string.
    const std::vector<std::string> pieces = {
        "a",    "A",        "b",    "B",  "e",        "E",  "\xC3\xA9", "\xC3\x89", "\xE9",
        "\xC9", "\xC3\xA4", "\xE4", "z",  " ",        "\t", "-",        "\x01",     std::string(1, '\0'),
        "\x80", "\x81",     "\xFF", "ss", "\xC3\x9F", "1",  "I",        "\xC4\xB1"};
    // A fixed seed makes a failure repeatable. The generator runs on through the locales and
    // rounds, so each round draws from a new state.
    std::mt19937 rng(4711);
    for (const char* locale : {"", "sv", "tr"}) {
        SetCollationLocale(locale);
        for (int round = 0; round < 2; ++round) {
            const Lines lines = test::RandomCleanupList(rng, pieces, 2000, 4);
            SCOPED_TRACE(std::string("locale \"") + locale + "\", round " + std::to_string(round));
            EXPECT_EQ(RemoveBlankLines(lines), ReferenceRemoveBlankLines(lines));
            Lines unique = ReferenceDeleteDuplicates(lines);
            // Guards the test itself: of 2000 entries fewer than 1500 may be distinct, or the
            // comparisons below would say little about duplicates.
            ASSERT_LT(unique.size(), lines.size() * 3 / 4);
            EXPECT_EQ(DeleteDuplicates(lines), unique);
            EXPECT_EQ(SortEntries(lines), ReferenceSortEntries(lines));
        }
    }
}

// The caret stays on its entry: the kept one of equal entries, or the same line when it is gone.
TEST_F(ListCleanupTest, LineAfterCleanupFollowsTheEntry) {
    struct LineCase {
        const char* name;
        Lines before;
        int line;
        Lines after;
        int expected;
    };
    const LineCase cases[] = {
        {"moved by sorting", {"b", "c", "a"}, 2, {"a", "b", "c"}, 0},
        {"later duplicate goes to the kept one", {"x", "Y", "y"}, 2, {"x", "Y"}, 1},
        {"exact text before an equal one", {"Y", "y"}, 1, {"y", "Y"}, 0},
        {"removed blank keeps the line", {"a", "", "b"}, 1, {"a", "b"}, 1},
        {"removed last blank stays inside", {"a", ""}, 1, {"a"}, 0},
        {"caret past the list", {"a"}, 5, {"a"}, 0},
        {"nothing left", {""}, 0, {}, -1},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(LineAfterCleanup(c.before, c.line, c.after), c.expected) << c.name;
}

// In a set with tags, entries compare without them: the first stays with its own tags, and the
// tags that only the dropped ones carry are named first.
TEST_F(ListCleanupTest, TaggedEntriesCompareWithoutTheirTags) {
    struct TagCase {
        const char* name;
        Lines input, duplicatesDeleted, sorted;
        // In the order in which they first turn up in the input, each in its first spelling.
        std::vector<std::string> lost;
    };
    // In the second case "#she" is not lost because the kept entry carries it, and "#Noble" is the
    // "#noble" already named. In the last case "Room #12" is the text "Room" with a tag, so it
    // differs from "Room#12".
    const TagCase cases[] = {
        {"tags only differ",
         {"Mara #she #noble", "mara #she", "Mara", "Bo #he"},
         {"Mara #she #noble", "Bo #he"},
         {"Bo #he", "Mara #she #noble"},
         {}},
        {"dropped tags are named once",
         {"Mara #she", "Mara #noble #she", "MARA #Noble #ghost", "Bo"},
         {"Mara #she", "Bo"},
         {"Bo", "Mara #she"},
         {"#noble", "#ghost"}},
        {"a tag written in another case is the same tag",
         {"Mara #Noble", "Mara #noble"},
         {"Mara #Noble"},
         {"Mara #Noble"},
         {}},
        {"no tags: as without them", {"b", "A", "a", ""}, {"b", "A", ""}, {"", "A", "b"}, {}},
        {"a hash inside the text is no tag",
         {"Room#12", "Room #12"},
         {"Room#12", "Room #12"},
         {"Room #12", "Room#12"},
         {}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeleteTaggedDuplicates(c.input), c.duplicatesDeleted);
        EXPECT_EQ(SortTaggedEntries(c.input), c.sorted);
        // Works on the list before the clean-up, since the result no longer holds the dropped
        // entries whose tags are asked for.
        EXPECT_EQ(TagsLostByCleanup(c.input), c.lost);
    }
}
