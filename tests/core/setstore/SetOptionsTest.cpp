// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetOptions.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/EntryWeight.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/SetLoading.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

namespace {

// A set of three sections whose [Options] section holds the given lines.
std::string Definition(const std::vector<std::string>& options) {
    std::vector<std::string> lines = {"[Main]",
                                      "SetName=S",
                                      "NumberOfSets=2",
                                      "MaleFilename=m.txt",
                                      "SexFilename=m.txt",
                                      "SituationFilename=m.txt",
                                      "",
                                      "[Sections]",
                                      "Item0=A",
                                      "Filename0=a.txt",
                                      "Item1=B",
                                      "Filename1=b.txt",
                                      "Item2=C",
                                      "Filename2=c.txt",
                                      "",
                                      "[Options]"};
    // The options come last in the file, so a case can close [Options] by including a further
    // header such as [Pronouns] among its lines.
    lines.insert(lines.end(), options.begin(), options.end());
    return CrLf(lines);
}

// The lines to place under [Options] and the complete options they must produce. An empty wanted
// value stands for the defaults, so every field that a case does not mention is checked as well.
struct GoodCase {
    std::vector<std::string> lines;
    SetOptions wanted;
};

class SetOptionsRead : public ::testing::TestWithParam<GoodCase> {};

// LoadSet and LoadSetContents are separate ways into the same definition file, and both must
// arrive at equal options.
TEST_P(SetOptionsRead, EveryKeyReadsAsWritten) {
    TempDir dir;
    dir.Write("Sets/S/S.set", Definition(GetParam().lines));
    // One list serves the male, sex and situation keys. The section lists a.txt, b.txt and c.txt
    // are not created, and neither load may fail because of that.
    dir.Write("Sets/S/m.txt", "Max\r\n");
    TSetsRecord record;
    LoadSet(dir / "Sets/", dir / "Sets/S/S.set", record);
    EXPECT_EQ(record.Options, GetParam().wanted);
    EXPECT_EQ(LoadSetContents(dir / "Sets/", dir / "Sets/S/S.set").Options, GetParam().wanted);
}

// Starts from the defaults and applies one change, so that a case states only what differs. The
// parameter is a plain function pointer, which a lambda converts to only if it captures nothing.
SetOptions With(void (*change)(SetOptions&)) {
    SetOptions o;
    change(o);
    return o;
}

// Weights=0 and empty label or list values must equal the defaults, just as if the keys were
// absent. Key names ignore letter case, blanks around the equals sign are dropped and comment
// lines are skipped.
INSTANTIATE_TEST_SUITE_P(
    Keys, SetOptionsRead,
    ::testing::Values(GoodCase{{}, {}}, GoodCase{{"Weights=0", "LeadLabel=", "NotPeople="}, {}},
                      GoodCase{{"Weights=1"}, With([](SetOptions& o) { o.Weights = true; })},
                      GoodCase{{"weights = 1", "; a comment"}, With([](SetOptions& o) { o.Weights = true; })},
                      GoodCase{{"Templates=1", "Chance=2:30, 0:100,1:0"}, With([](SetOptions& o) {
                                   o.Templates = true;
                                   // The pairs may stand in any order and have blanks after the
                                   // commas: the line gives 2, 0, 1 and the result holds 0 at 100,
                                   // 1 at 0 and 2 at 30.
                                   o.Chance = {{0, 100}, {1, 0}, {2, 30}};
                               })},
                      GoodCase{{"LeadLabel=Lead", "SituationLabel=Tension", "SceneLabel=Where",
                                "CountLabel=Heads", "LeadPage=The Lead"},
                               With([](SetOptions& o) {
                                   o.LeadLabel = "Lead";
                                   o.SituationLabel = "Tension";
                                   o.SceneLabel = "Where";
                                   o.CountLabel = "Heads";
                                   o.LeadPage = "The Lead";
                               })},
                      GoodCase{{"NotPeople=2, 0,2"}, With([](SetOptions& o) {
                                   // A repeated index is accepted here and kept once, so 2, 0, 2
                                   // becomes 0 and 2.
                                   o.NotPeople = {0, 2};
                               })},
                      GoodCase{{"NotPeople=1"}, With([](SetOptions& o) { o.NotPeople = {1}; })},
                      GoodCase{{"Tags=1", "DefaultPronoun=xe", "", "[Pronouns]",
                                "xe = xe, xem,xyr,xyrs,xemself", "; a comment"},
                               With([](SetOptions& o) {
                                   o.Tags = true;
                                   o.DefaultPronoun = "xe";
                                   // The key is followed by exactly five forms separated by
                                   // commas, and blanks around a form are dropped.
                                   o.Pronouns = {{"xe", {"xe", "xem", "xyr", "xyrs", "xemself"}}};
                               })},
                      GoodCase{{"Tags=1", "DefaultPronoun=She"}, With([](SetOptions& o) {
                                   o.Tags = true;
                                   // Accepted although this file has no [Pronouns] section, and
                                   // stored in the letter case in which it was written.
                                   o.DefaultPronoun = "She";
                               })},
                      GoodCase{{"Tags=1", "Exclude=noble:gutter, ghost : living", "Decks=2, 0,2",
                                "DeckLists=Street, Weather"},
                               With([](SetOptions& o) {
                                   o.Tags = true;
                                   // Each pair is split at its colon and both halves lose their
                                   // surrounding blanks, so "ghost : living" gives ghost and
                                   // living.
                                   o.Exclude = {{"noble", "gutter"}, {"ghost", "living"}};
                                   o.Decks = {0, 2};
                                   o.DeckLists = {"Street", "Weather"};
                               })},
                      GoodCase{{"Decks=ALL"}, With([](SetOptions& o) { o.AllDecks = true; })}));

// The text to place under [Options], which may carry its own line ends to open [Pronouns], and the
// key the message must quote. For a bad pronoun entry that key is the entry's own name, such as
// xe, and not a key of [Options].
struct BadCase {
    const char* line;
    const char* key;
};

class SetOptionsRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(SetOptionsRefused, NameTheFileAndTheKeyAndLeaveTheLoadedSetAlone) {
    TempDir dir;
    dir.Write("Sets/S/S.set", Definition({GetParam().line}));
    dir.Write("Sets/S/m.txt", "Max\r\n");
    TSetsRecord record;
    // A marker value: the options have to be checked before anything is stored in the record, or
    // this name would be lost when the load throws.
    record.SetName = "Loaded before";
    // The first pass goes through LoadSet and the second through LoadSetContents, so both must
    // refuse the line.
    for (int editor = 0; editor < 2; ++editor) {
        try {
            if (editor)
                LoadSetContents(dir / "Sets/", dir / "Sets/S/S.set");
            else
                LoadSet(dir / "Sets/", dir / "Sets/S/S.set", record);
            // ADD_FAILURE does not leave the test, so the second way of loading is still tried
            // after the first wrongly succeeds.
            ADD_FAILURE() << GetParam().line << " was read";
        } catch (const QuorvaneError& e) {
            const std::string m = e.what();
            // The slash binds tighter than the plus, so the path is joined first with the closing
            // quote already at its end, and the opening quote is put in front afterwards.
            EXPECT_NE(m.find("\"" + dir / "Sets/S/S.set\""), std::string::npos) << m;
            EXPECT_NE(m.find(std::string("\"") + GetParam().key + "="), std::string::npos) << m;
        }
    }
    EXPECT_EQ(record.SetName, "Loaded before");
}

// Several cases sit just past a limit. With sections 0 to 2, index 3 is refused, and so is a
// chance of 101. Naming section 1 twice is an error for Chance, though NotPeople and Decks accept
// repeats. Empty items fail wherever they stand, as in "1,,2" or the trailing comma of "Street,".
// A pronoun entry fails with four forms, with an empty form, or with a blank in its name.
INSTANTIATE_TEST_SUITE_P(
    Values, SetOptionsRefused,
    ::testing::Values(BadCase{"Weights=yes", "Weights"}, BadCase{"Weights=2", "Weights"},
                      BadCase{"NotPeople=3", "NotPeople"}, BadCase{"NotPeople=-1", "NotPeople"},
                      BadCase{"NotPeople=Clues", "NotPeople"}, BadCase{"NotPeople=1,,2", "NotPeople"},
                      BadCase{"NotPeople=1;2", "NotPeople"}, BadCase{"Templates=yes", "Templates"},
                      BadCase{"Chance=3:50", "Chance"}, BadCase{"Chance=1:101", "Chance"},
                      BadCase{"Chance=1", "Chance"}, BadCase{"Chance=1:50,1:20", "Chance"},
                      BadCase{"Chance=1:-5", "Chance"}, BadCase{"Tags=yes", "Tags"},
                      BadCase{"DefaultPronoun=xe", "DefaultPronoun"},
                      BadCase{"Tags=1\r\n[Pronouns]\r\nxe=xe,xem,xyr,xyrs", "xe"},
                      BadCase{"Tags=1\r\n[Pronouns]\r\nx e=a,b,c,d,e", "x e"},
                      BadCase{"Tags=1\r\n[Pronouns]\r\nxe=xe,,xyr,xyrs,xemself", "xe"},
                      BadCase{"Exclude=noble", "Exclude"}, BadCase{"Exclude=noble:", "Exclude"},
                      BadCase{"Exclude=#noble:gutter", "Exclude"}, BadCase{"Exclude=a:b,,c:d", "Exclude"},
                      BadCase{"Decks=3", "Decks"}, BadCase{"Decks=all,1", "Decks"},
                      BadCase{"Decks=1,", "Decks"}, BadCase{"DeckLists=Street,", "DeckLists"}));

// A key this version does not know is refused, naming the file and the key: a set made for a
// later version, or a misspelt key, would otherwise be misread.
TEST(SetOptionsUnknownKey, IsRefusedOnLoadAndInTheEditor) {
    // Templates2 shows that beginning with a known key is not enough, and the last line shows that
    // blanks around a key are no part of it.
    for (const char* line : {"Weigths=1", "Shuffle=2", "Templates2=1", " Future = x"}) {
        TempDir dir;
        // The valid Weights line comes first, so the unknown key is the only reason for a refusal.
        dir.Write("Sets/S/S.set", Definition({"Weights=1", line}));
        dir.Write("Sets/S/m.txt", "Max\r\n");
        // Works out the key as the message should quote it: " Future = x" is cut at the equals
        // sign to " Future " and then trimmed to "Future".
        const std::string key = [&] {
            std::string k = std::string(line).substr(0, std::string(line).find('='));
            while (!k.empty() && k.back() == ' ')
                k.pop_back();
            while (!k.empty() && k.front() == ' ')
                k.erase(0, 1);
            return k;
        }();
        for (int editor = 0; editor < 2; ++editor) {
            TSetsRecord record;
            try {
                if (editor)
                    LoadSetContents(dir / "Sets/", dir / "Sets/S/S.set");
                else
                    LoadSet(dir / "Sets/", dir / "Sets/S/S.set", record);
                ADD_FAILURE() << line << " was read";
            } catch (const QuorvaneError& e) {
                const std::string m = e.what();
                EXPECT_NE(m.find("\"" + dir / "Sets/S/S.set\""), std::string::npos) << m;
                // The closing quote follows the key directly. A message about a bad value has an
                // equals sign there instead.
                EXPECT_NE(m.find("\"" + key + "\""), std::string::npos) << m;
                EXPECT_NE(m.find("newer Quorvane"), std::string::npos) << m;
            }
        }
    }
}

// An entry as it stands in a list, and the two parts it should split into. Where text repeats
// entry in full and weight is 1, no suffix was recognised.
struct WeightCase {
    const char* entry;
    const char* text;
    uint32_t weight;
};

class EntryWeights : public ::testing::TestWithParam<WeightCase> {};

// A suffix is a space or tab, a caret and then digits up to the very end, with a value from 0 to
// 1000. Anything else stays part of the text, and the weight is 1.
TEST_P(EntryWeights, OnlyABlankCaretAndZeroToAThousandAreASuffix) {
    const WeightedEntry e = SplitWeight(GetParam().entry);
    EXPECT_EQ(e.Text, GetParam().text);
    EXPECT_EQ(e.Weight, GetParam().weight);
}

// Leading zeros are allowed, so ^0007 weighs 7. At 1001 the whole entry stays text instead of
// being cut to the limit. " ^5" leaves an empty text of weight 5, but "^3" has no blank before the
// caret and is plain text. A blank after the digits also makes the suffix ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Suffixes, EntryWeights,
    ::testing::Values(WeightCase{"A rival ^3", "A rival", 3}, WeightCase{"A rival\t^0", "A rival", 0},
                      WeightCase{"A rival ^1000", "A rival", 1000}, WeightCase{"A rival ^0007", "A rival", 7},
                      WeightCase{" ^5", "", 5}, WeightCase{"A rival ^1001", "A rival ^1001", 1},
                      WeightCase{"A rival ^99999", "A rival ^99999", 1},
                      WeightCase{"A rival^3", "A rival^3", 1}, WeightCase{"A rival ^", "A rival ^", 1},
                      WeightCase{"A rival ^-3", "A rival ^-3", 1},
                      WeightCase{"A rival ^3 ", "A rival ^3 ", 1}, WeightCase{"^3", "^3", 1},
                      WeightCase{"", "", 1}, WeightCase{"2 ^ 3", "2 ^ 3", 1}));

} // namespace

// Where a new set's definition file gets its options section; a file that has one, in any
// letter case and with or without keys, stays as it is.
TEST(WithOptionsSection, AddsAnEmptySectionOnlyWhereThereIsNone) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::string main = CrLf({"[Main]", "SetName=S"});
    // The third input equals the first expected output, so applying the function twice adds only
    // one section. A header inside a comment does not count as a section. The blank line before
    // the new header is left out when the file is empty.
    const Case cases[] = {
        {"none", main, CrLf({"[Main]", "SetName=S", "", "[Options]"})},
        {"empty file", "", CrLf({"[Options]"})},
        {"empty section", CrLf({"[Main]", "SetName=S", "", "[Options]"}),
         CrLf({"[Main]", "SetName=S", "", "[Options]"})},
        {"keys, other case, not last", CrLf({"[options]", "Weights=1", "", "[Main]", "SetName=S"}),
         CrLf({"[options]", "Weights=1", "", "[Main]", "SetName=S"})},
        {"a comment that names it", CrLf({"; [Options]", "[Main]", "SetName=S"}),
         CrLf({"; [Options]", "[Main]", "SetName=S", "", "[Options]"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithOptionsSection(c.text), c.expected) << c.what;
}
