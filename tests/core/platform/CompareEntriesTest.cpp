// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CompareEntries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quorvane;
using namespace std::string_literals;

namespace {

// Reduces an int to -1, 0 or 1: for -7 it gives 0 - 1 = -1. The tests need this because
// string::compare promises no more than the sign, so raw results can't be matched against a table.
// Negating a sign also can't overflow, as negating the smallest int would.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// SetCollationLocale acts on state that outlives a test, so the fixture resets it on both sides. A
// test may switch locale as often as it likes and needn't restore it.
class CompareEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { SetCollationLocale(""); }
    // GoogleTest runs this even after a failed ASSERT has left the test early, so a locale set
    // inside a loop doesn't reach the next test.
    void TearDown() override { SetCollationLocale(""); }
};

// One pair and its order seen from a. The loops get the reverse order by negating expected, so a
// pair needs one row.
struct Case {
    std::string a, b;
    int expected; // sign of CompareEntries(a, b)
};

} // namespace

TEST_F(CompareEntriesTest, WholeTextsIgnoringCaseOnly) {
    // The s suffix keeps embedded NULs. Without it "a\0" would turn into "a" and its row would
    // compare "a" with itself.
    const std::vector<Case> cases = {
        {"apple", "APPLE", 0},
        {"Émile", "éMILE", 0},
        {"Straße", "STRAẞE", 0},
        {"", "", 0},
        {"", " ", -1},
        {"", "a", -1},
        {"a", "B", -1},
        {"b", "A", 1},
        {"Apple", "Apple ", -1},
        {"Apple", "Apple\t", -1},
        {"e", "é", -1},
        {"é", "f", -1},
        // The collator alone ignores these differences; entries that differ in more than case stay apart.
        {"a", "a\x01", -1},
        {"a", "a\0"s, -1},
        {"a\0b"s, "ab", -1},
        {"\xC3\xA9", "e\xCC\x81", 1},        // precomposed and combined e acute
        {"A", "\xEF\xBC\xA1", -1},           // fullwidth A
        {"\xEF\xBC\xA1", "\xEF\xBD\x81", 0}, // fullwidth A and a
    };
    for (const Case& c : cases) {
        // The checks below share their source lines across all rows, so the trace is what tells
        // which pair failed.
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(Sign(CompareEntries(c.a, c.b)), c.expected);
        // Swapping the arguments must flip the sign, and 0 stays 0. A sort relies on this.
        EXPECT_EQ(Sign(CompareEntries(c.b, c.a)), -c.expected);
        // std::string compares its chars as unsigned bytes, so key bytes from 0x80 up sort after
        // the lower ones. Comparing two keys must give the same order as comparing the entries
        // directly.
        EXPECT_EQ(Sign(CollationKey(c.a).compare(CollationKey(c.b))), c.expected);
    }
}

TEST_F(CompareEntriesTest, InvalidUtf8IsReadAsWindows1252) {
    // In "a\xC3" the last byte opens a two-byte UTF-8 sequence that never ends, so the text is
    // invalid and C3 is read as A tilde. When adding rows, don't put a hex digit right after an
    // escape: "\xE9a" would be taken as one escape that is too large.
    const std::vector<Case> cases = {
        {"caf\xE9", "CAF\xC9", 0},     // e acute in both cases
        {"caf\xE9", "caf\xE8", -1},    // e acute and e grave differ
        {"\x80", "\x81", 1},           // euro sign and an unassigned code: both invalid, not equal
        {"\x81", "\x8D", -1},          // two unassigned codes
        {"caf\xE9", "caf\xC3\xA9", 0}, // the same text in both encodings
        {"\xE9t\xE9", "\xC3\x89T\xC3\x89", 0},
        {"a\xFF", "a\xC3", 1}, // y diaeresis after A tilde
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(Sign(CompareEntries(c.a, c.b)), c.expected);
        EXPECT_EQ(Sign(CompareEntries(c.b, c.a)), -c.expected);
        // The fallback has to apply to keys as well: "caf\xE9" and its UTF-8 spelling must give
        // the same key.
        EXPECT_EQ(Sign(CollationKey(c.a).compare(CollationKey(c.b))), c.expected);
    }
}

TEST_F(CompareEntriesTest, OrderFollowsTheLocale) {
    const std::string aUmlaut = "\xC3\xA4"; // a diaeresis
    SetCollationLocale("de_DE.UTF-8");
    // German sorts a diaeresis with a, hence before b.
    EXPECT_LT(CompareEntries(aUmlaut, "b"), 0);
    EXPECT_EQ(CompareEntries(aUmlaut, "\xC3\x84"), 0);
    // Swedish treats a diaeresis as a letter of its own after z. The name carries an encoding and
    // a modifier, and the next check holds only if Swedish is still found behind them.
    SetCollationLocale("sv_SE.UTF-8@euro");
    EXPECT_GT(CompareEntries(aUmlaut, "z"), 0);
    // Both keys are made after the switch, under one locale. Keys made under different locales
    // have no common order.
    EXPECT_GT(CollationKey(aUmlaut), CollationKey("Z"));
    EXPECT_EQ(CompareEntries(aUmlaut, "\xC3\x84"), 0);
    // The C and POSIX locales collate as the root order, where case is still ignored.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8", ""}) {
        SetCollationLocale(name);
        EXPECT_EQ(CompareEntries("A", "a"), 0) << name;
        // Swedish was set just before this loop, and there a diaeresis sorts after b. The first
        // pass would therefore fail here if "C" left the earlier locale in place.
        EXPECT_LT(CompareEntries(aUmlaut, "b"), 0) << name;
    }
}

TEST_F(CompareEntriesTest, TurkishDotlessIPairsWithCapitalI) {
    const std::string dotless = "\xC4\xB1", dotted = "\xC4\xB0";
    SetCollationLocale("tr_TR.UTF-8");
    EXPECT_EQ(CompareEntries("I", dotless), 0);
    EXPECT_EQ(CompareEntries(dotted, "i"), 0);
    EXPECT_NE(CompareEntries("I", "i"), 0);
    EXPECT_EQ(CollationKey("ISTANBUL"), CollationKey(dotless + "stanbul"));
    // The same pairs now give the opposite results, which shows that a switch in the middle of a
    // test takes effect.
    SetCollationLocale("en");
    EXPECT_EQ(CompareEntries("I", "i"), 0);
    EXPECT_NE(CompareEntries("I", dotless), 0);
}

// The order of the keys is the order of CompareEntries, and equal keys are equal entries.
TEST_F(CompareEntriesTest, KeysAgreeWithComparisonInEveryLocale) {
    // No expected order is written down. The comparison and the keys check each other, so a string
    // can be added here without working out where it sorts.
    const std::vector<std::string> pool = {"",
                                           " ",
                                           "  ",
                                           "\t",
                                           "a",
                                           "A",
                                           "a ",
                                           "ab",
                                           "aB",
                                           "Ab",
                                           "b",
                                           "B",
                                           "\xC3\xA4",
                                           "\xC3\x84",
                                           "\xE4",
                                           "\xC4",
                                           "z",
                                           "Z",
                                           "\x01",
                                           "a\x01",
                                           "\x00"s,
                                           "a\x00"s,
                                           "I",
                                           "i",
                                           "\xC4\xB1",
                                           "\xC4\xB0",
                                           "\xC3\x9F",
                                           "ss",
                                           "SS",
                                           "e\xCC\x81",
                                           "\xC3\xA9",
                                           "\xE9",
                                           "\xC9",
                                           "\x80",
                                           "\x81",
                                           "\xFF",
                                           "-",
                                           "a-b",
                                           "ab-",
                                           "1",
                                           "10",
                                           "9",
                                           "\xEF\xBC\xA1",
                                           "\xEF\xB7\x90",
                                           "\xF0\x9F\x98\x80",
                                           "\xE2\x82\xAC",
                                           "\xCE\xA3",
                                           "\xCF\x82",
                                           "\xCF\x83"};
    for (const char* locale : {"", "de", "sv", "tr", "ja"}) {
        SetCollationLocale(locale);
        // Keys depend on the locale, so they are built anew after each switch. keys[i] belongs to
        // pool[i].
        std::vector<std::string> keys;
        for (const std::string& s : pool)
            keys.push_back(CollationKey(s));
        for (size_t i = 0; i < pool.size(); ++i) {
            // Running over the full square includes i == j, where the keys are equal and
            // CompareEntries must return 0 for an entry against itself.
            for (size_t j = 0; j < pool.size(); ++j) {
                int c = Sign(CompareEntries(pool[i], pool[j]));
                // ASSERT stops at the first mismatch. With thousands of pairs, one broken rule
                // would otherwise flood the output.
                ASSERT_EQ(c, Sign(keys[i].compare(keys[j])))
                    << locale << ": " << testing::PrintToString(pool[i]) << " vs "
                    << testing::PrintToString(pool[j]);
                ASSERT_EQ(c, -Sign(CompareEntries(pool[j], pool[i])));
            }
        }
    }
}

// SameName tells plain ASCII names apart without the collator; what it decides must be what the
// collator would, in every locale, the Turkish dotless i and contractions of two letters included.
TEST_F(CompareEntriesTest, SameNameAgreesWithTheCollator) {
    // Pairs such as "ch", "aa" and "ll" stand beside single letters because some locales sort two
    // letters as one. The non-ASCII entries and the control characters take in names that aren't
    // plain printable ASCII.
    const std::vector<std::string> pool = {
        "",          "a",        "A",        "b",        "ab",       "AB",       "a b",
        "a-b",       "a.b",      "i",        "I",        "ss",       "SS",       "ch",
        "c",         "h",        "aa",       "ll",       "list.txt", "LIST.TXT", "list.txt.pic",
        "List.Txt ", "\xC3\xA5", "\xC4\xB1", "\xC3\x9F", "a\x01",    "\t",       " "};
    // Turkish matters most for "i" and "I", which are one name in the other locales here and two
    // in Turkish.
    for (const char* locale : {"", "de", "tr", "da", "cs", "es"}) {
        SetCollationLocale(locale);
        for (const std::string& a : pool)
            for (const std::string& b : pool)
                ASSERT_EQ(SameName(a, b), CompareEntries(a, b) == 0)
                    << locale << ": " << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
    }
}
