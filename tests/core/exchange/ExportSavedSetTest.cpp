// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSavedSet.h"
#include "core/exchange/ExportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetContentsLoad.h"
#include "support/TempDir.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

using namespace quorvane;
using quorvane::test::TempDir;

namespace {

// Checks that exporting a saved set straight from its files gives the same bytes as loading the
// whole set and exporting that. Sets() holds the cases, built with the text helpers above it, and
// the parameterized test writes each one to a temporary folder, runs the loaded export first to
// learn the expected bytes or message, and then compares the streamed export with it. The last
// test removes or replaces single lists and checks the message and that nothing changed. Sizes
// near kMiB place line ends at the edges of the pieces read from a file.
constexpr size_t kMiB = size_t{1} << 20;

// A set folder "Sets/S/" written byte for byte: the definition file's text and each list file's
// bytes, so line ends, odd names and clashing names are exactly as given.
struct SavedSet {
    // The label also becomes the test's name, with other characters than letters and digits turned
    // into '_', so labels have to stay distinct after that change.
    const char* Label;
    std::string Name; // of the set and its folder
    std::string Definition;
    std::map<std::string, std::string> Files;
    bool Refused = false; // the export refuses the set
};

// GoogleTest finds this through the parameter's type and prints the label; without it, it would
// fall back to its generic output for the whole struct.
void PrintTo(const SavedSet& set, std::ostream* os) {
    *os << set.Label;
}

// numberOfSets is the highest section index, so two sections go with 1. It is passed separately so
// that a case can give an unusual number, such as -5 with no sections. extra follows a blank line
// and can therefore open a section of its own, such as [Options].
std::string Definition(const std::string& setName, int numberOfSets,
                       const std::vector<std::pair<std::string, std::string>>& sections,
                       const std::string& extra = "") {
    std::string d =
        "[Main]\r\nSetName=" + setName + "\r\nNumberOfSets=" + std::to_string(numberOfSets) +
        "\r\nMaleFilename=m.txt\r\nSexFilename=s.txt\r\nSituationFilename=p.txt\r\n\r\n[Sections]\r\n";
    for (size_t i = 0; i < sections.size(); ++i)
        d += "Item" + std::to_string(i) + "=" + sections[i].first + "\r\nFilename" + std::to_string(i) + "=" +
             sections[i].second + "\r\n";
    return d + "\r\n" + extra;
}

std::map<std::string, std::string> WithDetails(std::map<std::string, std::string> files) {
    // try_emplace keeps an entry that is already there, so a case that brings its own m.txt or
    // s.txt overrides the default.
    files.try_emplace("m.txt", "Sam\r\nVera\r\n");
    files.try_emplace("s.txt", "kiss\r\n");
    files.try_emplace("p.txt", "bar\r\ndock\r\n");
    return files;
}

// Entries numbered so that any shift, loss or doubling shows, with line ends of every kind.
std::string ManyEntries(size_t bytes, const std::string& lineEnd) {
    std::string s;
    // The loop stops only once the size is reached, so the last entry can run past bytes; the 64
    // spare bytes leave room for it without another allocation.
    s.reserve(bytes + 64);
    for (size_t i = 0; s.size() < bytes; ++i)
        s += "entry " + std::to_string(i) + (i % 7 == 0 ? "=x" : "") + lineEnd;
    return s;
}

// A text of at - 1 bytes and then around: a CR LF opening around is split between two pieces
// read from a file.
std::string SplitAt(size_t at, const std::string& around) {
    // With at = kMiB and around = "\r\nnext\r\n", the CR is the last byte of the first MiB and the
    // LF the first byte of the second. at has to be at least 1, since 0 would wrap around to a
    // huge length.
    std::string s(at - 1, 'a');
    // A line end at every hundredth byte keeps the filler from being one huge entry; that is
    // tested separately with longEntry.
    for (size_t i = 100; i < s.size(); i += 100)
        s[i] = '\n';
    return s + around;
}

// SplitAt(kMiB, "x") is exactly one MiB long, so the three parts of pieces.txt end in CR, LF and
// CR right at 1, 2 and 3 MiB, and the first CR is followed by a letter in the next piece, not by
// an LF. The name "options" is there both with and without an [Options] section, because only the
// set that has one is refused.
std::vector<SavedSet> Sets() {
    // At three MiB and 17 bytes, a single entry has to be put together from several pieces.
    const std::string longEntry = std::string(3 * kMiB + 17, 'L');
    return {
        {"plain", "Noir", Definition("Noir", 1, {{"Cops", "cops.txt"}, {"Crooks", "crooks.txt"}}),
         WithDetails({{"cops.txt", "Joe\r\nAnn\r\n"}, {"crooks.txt", "Vic\r\n"}})},
        {"no sections", "Empty", Definition("Empty", -1, {}), WithDetails({})},
        {"a number of sections below -1", "Odd", Definition("Odd", -5, {}), WithDetails({})},
        {"empty lists and empty lines",
         "Blank",
         Definition("Blank", 1, {{"", "a.txt"}, {"Two", "b.txt"}}),
         {{"m.txt", ""},
          {"s.txt", "\r\n"},
          {"p.txt", "\r\n\r\n\r\n"},
          {"a.txt", ""},
          {"b.txt", "\n\r\r\n\n"}}},
        {"every kind of line end", "Ends", Definition("Ends", 0, {{"Mixed", "x.txt"}}),
         WithDetails({{"x.txt", "a\rb\nc\r\nd\n\re\r\r\nf"}, {"m.txt", "no end"}, {"s.txt", "cr end\r"}})},
        {"keys, headers and comments in entries", "Tricky", Definition("Tricky", 0, {{"T", "t.txt"}}),
         WithDetails({{"t.txt", "a=b=c\r\n[x]\r\n[Male]\r\n;c\r\n=\r\n Count=9 \r\n1=2\r\n\x1A tail\r\n"}})},
        {"odd names", "Odd [name] =",
         Definition("Odd [name] =", 2,
                    {{"Ünïcödé [x]", "sp ace.txt"}, {"=", "w\\in.txt"}, {"c", "dir:x.txt"}}),
         WithDetails({{"sp ace.txt", "1\r\n"}, {"w\\in.txt", "2\r\n"}, {"dir:x.txt", "3\r\n"}})},
        {"two sections in one list file", "Same",
         Definition("Same", 2, {{"A", "a.txt"}, {"B", "b.txt"}, {"C", "a.txt"}}),
         WithDetails({{"a.txt", "first\r\n"}, {"b.txt", "second\r\n"}})},
        {"list files named alike ignoring case", "Case",
         Definition("Case", 2, {{"A", "list.txt"}, {"B", "LIST.TXT"}, {"C", "List.Txt"}}),
         WithDetails({{"list.txt", "lower\r\nlower 2\r\n"}, {"LIST.TXT", "UPPER\r\n"}, {"List.Txt", ""}})},
        {"list files named like the fixed sections", "Fixed",
         Definition("Fixed", 5,
                    {{"A", "import file"},
                     {"B", "FILENAMES"},
                     {"C", "SectionNames"},
                     {"D", "male"},
                     {"E", "SEX"},
                     {"F", "Situation"}}),
         WithDetails({{"import file", "i1\r\ni2\r\n"},
                      {"FILENAMES", "f1\r\n"},
                      {"SectionNames", ""},
                      {"male", "overwritten by the main leads\r\n"},
                      {"SEX", "s1\r\ns2\r\ns3\r\n"},
                      {"Situation", "p\r\n"}})},
        {"a list named like a fixed section twice", "Twice",
         Definition("Twice", 1, {{"A", "Import File"}, {"B", "IMPORT FILE"}}),
         WithDetails({{"Import File", "a1\r\na2\r\na3\r\n"}, {"IMPORT FILE", "b1\r\n"}})},
        {"options", "Opts",
         Definition("Opts", 1, {{"A", "a.txt"}, {"B", "b.txt"}},
                    "[Options]\r\nWeights=1\r\nLeadLabel=Hero=x\r\nNotPeople=1\r\n\r\n"),
         WithDetails({{"a.txt", "a ^2\r\n"}, {"b.txt", "b\r\n"}})},
        {"a list named like the options without options", "NoOpts",
         Definition("NoOpts", 0, {{"A", "options"}}), WithDetails({{"options", "o\r\n"}})},
        {"a list named like the options", "Clash",
         Definition("Clash", 0, {{"A", "OPTIONS"}}, "[Options]\r\nLeadLabel=Hero\r\n"),
         WithDetails({{"OPTIONS", "o\r\n"}}), true},
        {"lists larger than a piece read at once", "Big",
         Definition("Big", 6,
                    {{"crlf", "crlf.txt"},
                     {"lf", "lf.txt"},
                     {"cr", "cr.txt"},
                     {"long", "long.txt"},
                     {"cr lf split", "split.txt"},
                     {"exactly one piece", "piece.txt"},
                     {"pieces ending in line ends", "pieces.txt"}}),
         WithDetails({{"crlf.txt", ManyEntries(3 * kMiB, "\r\n")},
                      {"lf.txt", ManyEntries(2 * kMiB + 5, "\n")},
                      {"cr.txt", ManyEntries(2 * kMiB, "\r")},
                      {"long.txt", "short\r\n" + longEntry + "\r\n" + longEntry},
                      {"split.txt", SplitAt(kMiB, "\r\nnext\r\n") + SplitAt(kMiB, "\r")},
                      {"piece.txt", SplitAt(kMiB, "x")},
                      {"pieces.txt", SplitAt(kMiB, "\r") + SplitAt(kMiB, "\n") + SplitAt(kMiB, "\r")}})},
    };
}

class ExportSavedSetTest : public testing::TestWithParam<SavedSet> {};

// The streamed export writes what the export of the whole set read into memory writes, or
// fails with its message and leaves the destination as it was.
TEST_P(ExportSavedSetTest, WritesWhatTheExportOfTheLoadedSetWrites) {
    const SavedSet& c = GetParam();
    TempDir dir;
    const std::string folder = "Sets/" + c.Name + "/";
    dir.Write(folder + c.Name + ".set", c.Definition);
    for (const auto& [name, bytes] : c.Files)
        dir.Write(folder + name, bytes);
    const std::string setsDir = dir / "Sets/";
    const std::string definition = dir / (folder + c.Name + ".set");
    const std::string destination = dir / "out.qimpf";

    std::string expected, expectedError;
    // This run supplies the reference: either the expected bytes or the expected message. An empty
    // expectedError stands for success from here on.
    try {
        ExportSet(destination, LoadWholeSet(setsDir, definition));
        expected = dir.Read("out.qimpf");
    } catch (const QuorvaneError& e) {
        expectedError = e.what();
    }
    // This checks the table itself: a set marked Refused has to fail and every other one has to
    // succeed, or the comparison below would test something else than the case describes.
    ASSERT_EQ(expectedError.empty(), !c.Refused) << expectedError;
    // The reference export wrote to the same path. Replacing its result ensures that a streamed
    // export which writes nothing cannot pass by leaving the expected bytes in place.
    dir.Write("out.qimpf", "old file");
    const auto before = dir.Files();
    try {
        ExportSavedSet(destination, setsDir, definition);
        // Getting here means the streamed export went through, so this fails if the loaded one was
        // refused.
        EXPECT_EQ(expectedError, "");
        // EXPECT_TRUE on a comparison keeps texts of several megabytes out of the failure message,
        // where EXPECT_EQ would print both.
        EXPECT_TRUE(dir.Read("out.qimpf") == expected) << "differs from the export of the loaded set";
    } catch (const QuorvaneError& e) {
        // If only the streamed export failed, expectedError is empty and this reports the
        // unexpected message.
        EXPECT_EQ(e.what(), expectedError);
        EXPECT_EQ(dir.Read("out.qimpf"), "old file");
    }
    EXPECT_EQ(dir.Files(), before); // no temporary file left behind
}

// GoogleTest does not accept spaces or punctuation in parameter names, so "no sections" becomes
// "no_sections".
INSTANTIATE_TEST_SUITE_P(Sets, ExportSavedSetTest, testing::ValuesIn(Sets()), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.Label; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Every list is opened before anything is written: a list that is missing or is not a file
// fails naming it, as reading the whole set does, and the destination keeps its old bytes.
TEST(ExportSavedSet, FailsNamingAListItCannotReadAndWritesNothing) {
    struct Case {
        const char* Label;
        const char* Unreadable; // the list file removed or replaced by a folder
        bool Folder;
    };
    const Case cases[] = {
        {"missing main leads", "m.txt", false},
        {"missing situations", "p.txt", false},
        {"missing last section", "b.txt", false},
        {"a folder for the first section", "a.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        dir.Write("Sets/S/S.set", Definition("S", 1, {{"A", "a.txt"}, {"B", "b.txt"}}));
        // The list under test is never written, so without Folder its name does not exist at all.
        for (const auto& [name, bytes] : WithDetails({{"a.txt", "a\r\n"}, {"b.txt", "b\r\n"}}))
            if (name != c.Unreadable)
                dir.Write("Sets/S/" + name, bytes);
        if (c.Folder)
            dir.MakeDir(std::string("Sets/S/") + c.Unreadable);
        dir.Write("out.qimpf", "old file");
        // Contents are compared here, not just file names, so a destination whose old bytes were
        // changed would show too.
        const auto before = dir.Contents();
        try {
            ExportSavedSet(dir / "out.qimpf", dir / "Sets/", dir / "Sets/S/S.set");
            ADD_FAILURE() << "exported";
        } catch (const QuorvaneError& e) {
            // The operator / binds tighter than +, so dir / "Sets/S/" is joined into a path first
            // and the quotes and the file name are added around it.
            EXPECT_EQ(std::string(e.what()),
                      "Unable to open file \"" + dir / "Sets/S/" + c.Unreadable + "\"");
        }
        EXPECT_EQ(dir.Contents(), before);
    }
}

} // namespace
