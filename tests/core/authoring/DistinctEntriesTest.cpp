// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomLists.h"
#include "core/authoring/ListCleanup.h"
#include "core/platform/CompareEntries.h"
#include "core/setstore/ListFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace quorvane;
using namespace std::string_literals;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// The clean-ups as they were before entries were gathered in one buffer: one whole collation
// key per entry, the first entry of each key kept.
Lines KeyedDeleteDuplicates(const Lines& lines) {
    std::set<std::string> seen;
    Lines result;
    for (const std::string& s : lines)
        if (seen.insert(CollationKey(s)).second)
            result.push_back(s);
    return result;
}

Lines KeyedSortEntries(const Lines& lines) {
    std::map<std::string, std::string> firstByKey;
    for (const std::string& s : lines)
        firstByKey.emplace(CollationKey(s), s);
    Lines result;
    for (const auto& [key, s] : firstByKey)
        result.push_back(s);
    return result;
}

class DistinctEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { SetCollationLocale(""); }
    void TearDown() override { SetCollationLocale(""); }
};

// Pieces of entries that tie in every way the collation knows: case and width variants,
// accents precomposed and combined, the same text in UTF-8 and Windows-1252, bytes that are
// not UTF-8, characters the collator ignores, folds that differ from the collator, locale
// contractions, digits, blanks, and a long start shared by many entries, so that keys tie far
// beyond their first bytes.
const Lines pieces = {"a",
                      "A",
                      "b",
                      "B",
                      "e",
                      "E",
                      "z",
                      "aa",
                      "ch",
                      "C",
                      "h",
                      "i",
                      "I",
                      "\xC4\xB1",
                      "\xC4\xB0",
                      "ss",
                      "SS",
                      "\xC3\x9F",
                      "\xE1\xBA\x9E",
                      "\xEF\xAC\x81",
                      "fi",
                      "\xC3\xA9",
                      "e\xCC\x81",
                      "\xC3\x89",
                      "\xE9",
                      "\xC9",
                      "\xE4",
                      "\xC3\xA4",
                      "\xC3\xA5",
                      "\x80",
                      "\x81",
                      "\xFF",
                      "\xC3",
                      "\xE2\x82",
                      "\xE2\x82\xAC",
                      "\xEF\xBC\xA1",
                      "\xEF\xBD\x81",
                      "\xCF\x82",
                      "\xCF\x83",
                      "\xCE\xA3",
                      "\xCD\x85",
                      "\xCE\xB9",
                      "1",
                      "10",
                      "9",
                      " ",
                      "\t",
                      "-",
                      "\x01",
                      "\x00"s,
                      "Tell of the long road to the northern sea, and of the way back "};

Lines MakeList(std::mt19937& rng, size_t count) {
    return test::RandomCleanupList(rng, pieces, count, 5, pieces.back());
}

} // namespace

TEST_F(DistinctEntriesTest, SameResultsAsWholeKeys) {
    std::mt19937 rng(20261216);
    for (const char* locale : {"", "de", "sv", "da", "cs", "tr", "el", "ja"}) {
        SetCollationLocale(locale);
        for (size_t count : {size_t{0}, size_t{1}, size_t{40}, size_t{3000}}) {
            const Lines lines = MakeList(rng, count);
            SCOPED_TRACE(std::string("locale \"") + locale + "\", " + std::to_string(count) + " entries");
            const Lines unique = KeyedDeleteDuplicates(lines);
            if (count >= 3000) {
                ASSERT_LT(unique.size(), lines.size() * 3 / 4);
            }
            EXPECT_EQ(DeleteDuplicates(lines), unique);
            EXPECT_EQ(SortEntries(lines), KeyedSortEntries(lines));
        }
    }
}

// Many entries sharing the first bytes of their keys, as numbered or titled entries do: the
// sort goes past the first parts of their keys, or to their whole keys.
TEST_F(DistinctEntriesTest, SharedStartsSortAsWholeKeys) {
    Lines lines;
    for (int i = 997; i >= 0; i -= 3) {
        lines.push_back("Item " + std::to_string(i));
        lines.push_back("item " + std::to_string(i % 50));
        lines.push_back("Chapter twelve of the book, the part where it rains: " + std::to_string(i % 97));
        lines.push_back("chapter twelve of the book, the part where it rains: " + std::to_string(i % 89) +
                        "\x01");
    }
    EXPECT_EQ(SortEntries(lines), KeyedSortEntries(lines));
    EXPECT_EQ(DeleteDuplicates(lines), KeyedDeleteDuplicates(lines));
}

TEST_F(DistinctEntriesTest, KeepsGatheringAfterSorting) {
    DistinctEntries distinct;
    for (const char* s : {"b", "A", "a", "", "B"})
        distinct.Add(s);
    ASSERT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.SortedOrder(), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_FALSE(distinct.Add("a"));
    EXPECT_FALSE(distinct.Add("B"));
    EXPECT_TRUE(distinct.Add("c"));
    EXPECT_EQ(distinct[0], "b");
    EXPECT_EQ(distinct[1], "A");
    EXPECT_EQ(distinct[2], "");
    EXPECT_EQ(distinct[3], "c");
    EXPECT_EQ(distinct.SortedOrder(), (std::vector<uint32_t>{2, 1, 0, 3}));
}

// A list file sorted while read in pieces, as a whole-file tool does, is the file that Sort
// gives for the loaded list; its entries cross the pieces' ends, a CR LF among them.
TEST_F(DistinctEntriesTest, ListFileSortedInPiecesAsLoaded) {
    TempDir dir;
    std::mt19937 rng(7);
    const Lines lines = MakeList(rng, 30000);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i % 5 == 0 ? "\n" : i % 7 == 0 ? "\r" : "\r\n");
    // A CR LF split between two pieces of the read, and a last line without a line end.
    const size_t piece = size_t{256} << 10;
    ASSERT_GT(text.size(), piece + 100);
    text.insert(piece - 1, "\r\n");
    text += "last entry";
    dir.Write("in.txt", text);

    DistinctEntries distinct;
    ReadListFileEntries(dir / "in.txt", [&](std::string_view entry) { distinct.Add(entry); });
    const std::vector<uint32_t> order = distinct.SortedOrder();
    SaveListFile(dir / "out.txt", order.size(), [&](size_t i) { return distinct[order[i]]; });

    SaveListFile(dir / "expected.txt", SortEntries(LoadListFile(dir / "in.txt")));
    EXPECT_EQ(dir.Read("out.txt"), dir.Read("expected.txt"));
}
