// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListFile.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/ListView.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace quorvane;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// Holds several ways of splitting a text into entries to one set of rules. The table here fixes
// the whole-text parser by literal cases, and that parser then serves as the reference for the
// view over bytes in memory or in a mapped file and for the splitter fed in pieces. Loading and
// saving are checked through real files, including names in another letter case and the messages
// of failures. A change to the line end rules therefore starts with this table.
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
    // CR LF is one line end, any other CR or LF is one by itself: "\n\r" gives two empty entries,
    // and "x\r\r\ny" gives x, an empty entry and y. A line end closes an entry rather than opening
    // one, so "a\r\n" holds a single entry.
    for (const Case& c : cases)
        EXPECT_EQ(ParseListText(c.text), c.entries) << testing::PrintToString(c.text);
}

// The view finds exactly the entries the parser makes, line ends at the very start and end,
// a long entry and bytes that are no UTF-8 included.
TEST(ListFile, ViewHoldsTheEntriesOfTheParser) {
    const std::string texts[] = {"",
                                 "\r\n",
                                 "a",
                                 "a\r\n\r\nb",
                                 "\r\r",
                                 "\n\r",
                                 "\r\n\n",
                                 "x\r\r\ny",
                                 "a\rb\nc\r\nd\n\r",
                                 "\xff\xfe\r\n\xc3\r\n\xe2\x82",
                                 "a ^3\r\nb\t^0",
                                 std::string("a\0b\r\n", 5),
                                 "short\r\n" + std::string(size_t{3} << 20, 'w') + "\r\nend"};
    TempDir dir;
    for (const std::string& text : texts) {
        dir.Write("list.txt", text);
        // The braces matter: with parentheses this line would declare a function with a parameter
        // named text.
        const ListView held{std::string(text)};
        // The mapping ends with this pass of the loop, before the next text is written to the same
        // file.
        const ListView mapped(MappedFile(ReadOnlyFile(dir / "list.txt")), ListStorage());
        const Lines parsed = ParseListText(text);
        for (const ListView* view : {&held, &mapped}) {
            Lines viewed;
            for (size_t i = 0; i < view->Size(); ++i)
                viewed.emplace_back((*view)[i]);
            // Compared as a bool so that a failure does not print the entry of 3 MiB.
            EXPECT_TRUE(viewed == parsed) << testing::PrintToString(text.substr(0, 40));
        }
    }
}

// The view reads many bytes at a time: line ends at every place of its steps, a CR LF cut
// by one of them, and storage reused from a longer list with other bytes past the end.
TEST(ListFile, ViewFindsLineEndsWhereverTheyFall) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    ListStorage storage;
    // The sizes lie at or just beside powers of two and other round block sizes, and the last is
    // small, so it runs in storage far longer than its text.
    for (size_t size : {size_t{63}, size_t{64}, size_t{65}, size_t{129}, size_t{4099},
                        (size_t{256} << 10) + 1, (size_t{600} << 10) + 3, size_t{100}}) {
        for (int round = 0; round < 3; ++round) {
            std::string text(size, 'a');
            // Few line ends or many: runs of text between them, or next to each other.
            const unsigned every = round == 0 ? 2u : (round == 1 ? 9u : 200u);
            for (char& c : text) {
                // In round 0 r is 0 or 1, so the text is all line ends; in round 1 two characters
                // in nine are, in round 2 one in a hundred.
                const unsigned r = random() % every;
                c = r == 0 ? '\r' : (r == 1 ? '\n' : static_cast<char>('a' + random() % 3));
            }
            // Past the list's end the storage holds line ends of an earlier list.
            std::fill(storage.Bytes.begin(), storage.Bytes.end(), '\n');
            // Room for one byte past the text is needed, since the view may be given storage with
            // a byte there that is not its own.
            if (storage.Bytes.size() < text.size() + 1)
                storage.Bytes.resize(text.size() + 1, '\n');
            std::copy(text.begin(), text.end(), storage.Bytes.begin());
            // In the other rounds the byte past the end is LF, which must not join a CR that ends
            // the text; here it is CR, which must not add an entry.
            if (round == 2)
                storage.Bytes[text.size()] = '\r';
            ListView view(std::move(storage), text.size());
            const Lines parsed = ParseListText(text);
            // The sizes must agree before the loop below may index the view by the parser's count.
            ASSERT_EQ(view.Size(), parsed.size()) << "size " << size << ", round " << round;
            for (size_t i = 0; i < parsed.size(); ++i)
                ASSERT_EQ(view[i], parsed[i]) << "size " << size << ", round " << round << ", entry " << i;
            EXPECT_EQ(view.Bytes(), text);
            // The storage was moved into the view, so it has to be taken back for the next round,
            // which leaves the view empty.
            storage = view.TakeStorage();
            EXPECT_TRUE(view.Empty());
        }
    }
}

// No entries and one empty entry must stay apart on disk: the first is an empty file, the second a
// lone CR LF.
TEST(ListFile, WritesCrLfAfterEveryEntry) {
    EXPECT_EQ(FormatListText({}), "");
    EXPECT_EQ(FormatListText({""}), "\r\n");
    EXPECT_EQ(FormatListText({"a", "", " b "}), "a\r\n\r\n b \r\n");
}

TEST(ListFile, SavedFileReadsBackTheSameEntries) {
    TempDir dir;
    // The byte E9 alone is not valid UTF-8, so it would not survive a conversion on the way.
    const Lines entries = {"Knight", "", " spaced ", "caf\xe9"};
    SaveListFile(dir / "list.txt", entries);
    EXPECT_EQ(dir.Read("list.txt"), "Knight\r\n\r\n spaced \r\ncaf\xe9\r\n");
    EXPECT_EQ(LoadListFile(dir / "list.txt"), entries);
    // Found whatever the letter case of the composed name.
    EXPECT_EQ(LoadListFile(dir / "LIST.TXT"), entries);
    // Saving under another letter case replaces list.txt and keeps its spelling; a second file
    // would make later lookups ambiguous.
    SaveListFile(dir / "List.Txt", {"x"});
    EXPECT_EQ(dir.Files(), Lines{"list.txt"});
    EXPECT_EQ(dir.Read("list.txt"), "x\r\n");
}

TEST(ListFile, MissingFileAndFailedWriteNameThePath) {
    TempDir dir;
    dir.Write("keep.txt", "old\r\n");
    try {
        // Unlike an INI file, a missing list is an error, not an empty one.
        LoadListFile(dir / "missing.txt");
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "missing.txt" + "\"");
    }
    try {
        SaveListFile(dir / "keep.txt/under.txt", {"new"});
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to create file \"" + dir / "keep.txt/under.txt" + "\": Not a directory");
    }
    EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
}

} // namespace

namespace {

// Entries of text split into pieces at every boundary that matters: line ends cut between CR
// and LF, empty pieces, and pieces of single bytes.
TEST(ListFile, SplitterInPiecesMatchesTheWholeText) {
    std::mt19937 rng(5);
    // Gives 0 to n - 1, so n must be at least 1: for 0 the upper bound would wrap around.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // CR and LF stand in twice each, so line ends and CR LF pairs come up often.
    const std::string alphabet = std::string("ab \t\r\n\r\n\x01\xE9", 11) + std::string(1, '\0');
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (size_t n = pick(40); n > 0; --n)
            text += alphabet[pick(alphabet.size())];
        Lines entries;
        ListTextSplitter splitter;
        auto take = [&](std::string_view entry) { entries.emplace_back(entry); };
        for (size_t pos = 0; pos < text.size();) {
            // A size of 0 feeds an empty piece and leaves pos in place, which must not disturb a
            // CR still waiting for its LF.
            const size_t size = std::min(text.size() - pos, pick(5));
            splitter.Feed(std::string_view(text).substr(pos, size), take);
            pos += size;
        }
        // Hands over the text after the last line end: for "ab\r\nb" the final b arrives here.
        splitter.Finish(take);
        ASSERT_EQ(entries, ParseListText(text)) << testing::PrintToString(text);
    }
}

TEST(ListFile, EntriesReadInPiecesAndSavedFromViews) {
    TempDir dir;
    std::string text;
    // Each third entry ends in a bare LF and the rest in CR LF, so both kinds meet the borders
    // between the pieces read.
    for (int i = 0; i < 40000; ++i)
        text += "entry number " + std::to_string(i) + (i % 3 == 0 ? "\n" : "\r\n");
    text += "no line end";
    dir.Write("big.txt", text);
    Lines entries;
    ReadListFileEntries(dir / "BIG.TXT", [&](std::string_view entry) { entries.emplace_back(entry); });
    EXPECT_EQ(entries, LoadListFile(dir / "big.txt"));

    // The views point into entries, which must stay unchanged until the save returns.
    SaveListFile(dir / "views.txt", entries.size(), [&](size_t i) { return std::string_view(entries[i]); });
    SaveListFile(dir / "strings.txt", entries);
    EXPECT_EQ(dir.Read("views.txt"), dir.Read("strings.txt"));

    try {
        ReadListFileEntries(dir / "missing.txt", [](std::string_view) {});
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "missing.txt" + "\"");
    }
}

} // namespace
