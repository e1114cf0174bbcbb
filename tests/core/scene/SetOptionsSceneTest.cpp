// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoSet.h"

#include "core/exchange/ExportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "core/setstore/SetContentsLoad.h"
#include "support/GenerateScene.h"

#include <gtest/gtest.h>

#include <map>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::DemoSet;

namespace {

// The order of [Sections] matters to the tests below: Heroes is section 0, Villains 1 and Places
// 2. NotPeople names sections by these numbers, and SectionChecked ticks them by the same
// positions. The text ends with a line break, so more sections can be appended to it.
const char kDemoDefinition[] =
    "[Main]\r\nSetName=Demo\r\nNumberOfSets=2\r\nMaleFilename=male.txt\r\n"
    "SexFilename=sex.txt\r\nSituationFilename=situations.txt\r\n\r\n"
    "[Sections]\r\nItem0=Heroes\r\nFilename0=heroes.txt\r\n"
    "Item1=Villains\r\nFilename1=villains.txt\r\nItem2=Places\r\nFilename2=places.txt\r\n";

// Writes the whole definition again with the given options behind it, so one demo can be given
// different options in turn. A caller must load the set after this call for the options to count,
// and it ends each option line with \r\n itself.
void WriteOptions(const DemoSet& demo, const std::string& options) {
    demo.dir_.Write("Sets/Demo/Demo.set", std::string(kDemoDefinition) + "\r\n[Options]\r\n" + options);
}

// The option combinations of the main window that change what is drawn or shown.
std::vector<SceneOptions> OptionCombinations(const DemoSet& demo) {
    std::vector<SceneOptions> all;
    // Five bits give 32 combinations. Bit 1 switches InTotal and also raises HaremCount from 3 to
    // 5, and bit 4 turns both colour options off together. For example, mask 18 (16 + 2) is a
    // single-mode scene with InTotal, a count of 5 and no colours.
    for (int mask = 0; mask < 32; ++mask) {
        SceneOptions o = demo.Options();
        o.SetDirectory = "/installation/Sets/Demo/"; // picture links must not name the scratch folder
        o.Harem = mask & 1;
        o.InTotal = mask & 2;
        o.HaremCount = (mask & 2) ? 5 : 3;
        o.RandomMainLead = mask & 4;
        o.SexualForEach = mask & 8;
        o.UseItemColors = o.UseTableColors = !(mask & 16);
        all.push_back(o);
    }
    return all;
}

// Every byte a set without options produces: reports, text and Markdown with codes, re-rolls,
// and its exchange file, over many seeds.
uint64_t EverythingDrawn(const DemoSet& demo) {
    // One hasher takes in all output in a fixed order. Changing the order of the loops, the number
    // of seeds or the combinations changes the value even when the drawing itself stays the same,
    // and the stored constant then no longer matches.
    ContentHasher hasher;
    const SceneSet set = demo.Load();
    for (const SceneOptions& options : OptionCombinations(demo)) {
        // Restarted for each combination but shared by its twelve GenerateScene calls, so those
        // calls continue one random stream while DrawScene gets its seed directly.
        RandomSource random(7);
        for (uint32_t seed = 0; seed < 12; ++seed) {
            const Scene scene = DrawScene(set, options, seed);
            for (const std::string& line : RenderReport(scene).Lines)
                hasher.Add(line);
            for (const std::string& line : RenderScenes(SceneFormat::Text, {scene}).Lines)
                hasher.Add(line);
            // The scene is passed twice so that a document of more than one scene is hashed too.
            for (const std::string& line : RenderScenes(SceneFormat::Markdown, {scene, scene}).Lines)
                hasher.Add(line);
            // Re-rolling each row of a scene multiplies the work, so two seeds per combination
            // have to do. Each re-roll starts from the scene as first drawn, not from the re-roll
            // before it.
            if (seed < 2)
                for (const SceneRowId& row : SceneRows(scene))
                    for (const std::string& line :
                         RenderScenes(SceneFormat::Text, {ReRollScene(set, scene, row)}).Lines)
                        hasher.Add(line);
            for (const std::string& line : GenerateScene(options, set.Record, set.MainLeads, random).Lines)
                hasher.Add(line);
        }
    }
    // The export takes no scene options, so once after the loops is enough. It is hashed as the
    // file's content read back from the scratch folder.
    ExportSet(demo.dir_ / "demo.qimpf", LoadSetContents(demo.SetsDir(), demo.SetsDir() + "Demo/Demo.set"));
    hasher.Add(demo.dir_.Read("demo.qimpf"));
    return hasher.Value();
}

// Taken from the program before sets had options: a set without them must still give it. The
// text and Markdown in it are as of their headings by set and code and pictures as images.
constexpr uint64_t kEverythingDrawnBefore = 0xb4b112a21d4c9cc1ull;

TEST(SetWithoutOptions, DrawsRendersAndExportsByteForByteAsBefore) {
    DemoSet plain;
    const uint64_t before = EverythingDrawn(plain);
    // On a mismatch the new value is printed in hexadecimal, the form in which the constant is
    // written.
    EXPECT_EQ(before, kEverythingDrawnBefore) << std::hex << before;
    // An empty [Options] section, or every option at its default, is no option at all.
    for (const char* options : {"", "Weights=0\r\nLeadLabel=\r\nNotPeople=\r\n"}) {
        DemoSet empty;
        WriteOptions(empty, options);
        // Compared with the value computed in this run, not with the constant, so this check still
        // tells whether empty options change anything when the constant itself no longer matches.
        EXPECT_EQ(EverythingDrawn(empty), before) << options;
    }
}

// Weights=1 on entries without a suffix: one output per draw, the same index as before.
TEST(WeightedSet, PlainEntriesDrawAsTheSetWithoutWeightsInSingleMode) {
    DemoSet plain, weighted;
    WriteOptions(weighted, "Weights=1\r\n");
    // Both sets get the same six names, so the Weights option is the one difference between them.
    // Each name weighs 1, and a weighted pick must then land on the same entry as a plain pick for
    // the same seed.
    plain.dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "Cara", "Dora", "Emil", "Finn"}));
    weighted.dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "Cara", "Dora", "Emil", "Finn"}));
    SceneOptions o = plain.Options();
    o.RandomMainLead = true;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const Scene a = DrawScene(plain.Load(), o, seed);
        const Scene b = DrawScene(weighted.Load(), o, seed);
        EXPECT_EQ(RenderReport(a).Lines, RenderReport(b).Lines) << seed;
    }
}

struct WeightCase {
    const char* name;
    const char* file; // the list that gets the weighted entries
    bool harem;       // heroes drawn as one harem participant
};

class WeightedDraws : public ::testing::TestWithParam<WeightCase> {};

// What a scene shows from the weighted list.
std::string Drawn(const Scene& scene, const std::string& file) {
    if (file == "male.txt")
        return scene.MainLead;
    if (file == "situations.txt")
        return scene.Setting;
    // A scene without a situation is counted as empty text. That is a fifth key in the counts and
    // fails the size check of the test.
    if (file == "sex.txt")
        return scene.Situation.value_or("");
    // Any other file name means the first participant of the first drawn section. The caller
    // therefore has to tick Heroes as the first section, and at() throws if no participant was
    // placed.
    return scene.Sections.at(0).Participants.at(0).Text;
}

TEST_P(WeightedDraws, FollowTheWeightsNeverDrawWeightZeroAndNeverShowTheSuffix) {
    const WeightCase& c = GetParam();
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write(std::string("Sets/Demo/") + c.file,
                    CrLf({"Rare", "Common ^3", "Never ^0", "Usual ^6", "Plain ^1"}));
    // "Never" is left out because its expected count of 0 would be a divisor below. An entry
    // without a suffix weighs 1, so "Rare" and "Plain ^1" must come up equally often. The weights
    // add up to 11.
    const std::map<std::string, double> weights = {{"Rare", 1}, {"Common", 3}, {"Usual", 6}, {"Plain", 1}};
    SceneOptions o = demo.Options();
    o.RandomMainLead = true;
    o.Harem = c.harem;
    o.HaremCount = 1;
    o.SectionChecked = {true, false, false};
    const SceneSet set = demo.Load();
    // The fixed seed makes the 5500 scene seeds the same in each run, so the statistical check
    // below gives the same verdict until the drawing changes.
    RandomSource random(20);
    std::map<std::string, int> counts;
    const int draws = 5500;
    for (int i = 0; i < draws; ++i) {
        const Scene scene = DrawScene(set, o, random.Next());
        ++counts[Drawn(scene, c.file)];
        for (const std::string& line : RenderReport(scene).Lines)
            ASSERT_EQ(line.find('^'), std::string::npos) << line;
    }
    // Checked by count(), which adds no key to the map, unlike the operator[] used in the sum
    // below.
    EXPECT_EQ(counts.count("Never"), 0u);
    double chiSquare = 0;
    for (const auto& [text, weight] : weights) {
        // 5500 draws over a total weight of 11 make 500 per unit of weight: 500 for Rare and
        // Plain, 1500 for Common and 3000 for Usual. If Rare came up 530 times, it would add 30 *
        // 30 / 500 = 1.8 to the sum.
        const double expected = draws * weight / 11;
        chiSquare += (counts[text] - expected) * (counts[text] - expected) / expected;
    }
    // The loop has already added a zero count for a weighted text that was not drawn, so a larger
    // size means an unexpected text came up. A text that is missing shows in the sum instead: Rare
    // at 0 adds 500 and breaks the limit.
    EXPECT_EQ(counts.size(), weights.size());
    // Three degrees of freedom: above 16.3 happens once in a thousand fair runs.
    EXPECT_LT(chiSquare, 16.3) << c.name;
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryList, WeightedDraws,
                         ::testing::Values(WeightCase{"section", "heroes.txt", false},
                                           WeightCase{"harem", "heroes.txt", true},
                                           WeightCase{"lead", "male.txt", false},
                                           WeightCase{"setting", "situations.txt", false},
                                           WeightCase{"situation", "sex.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two harem participants from weights 1, 3, 6: the second is drawn from what the first left.
TEST(WeightedDraws, HaremSectionsDrawWithoutReplacement) {
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write("Sets/Demo/heroes.txt", CrLf({"A ^1", "B ^3", "C ^6", "Z ^0"}));
    SceneOptions o = demo.Options();
    o.Harem = true;
    o.HaremCount = 3;
    o.SectionChecked = {true, false, false};
    const std::map<std::string, double> w = {{"A", 1}, {"B", 3}, {"C", 6}};
    std::map<std::pair<std::string, std::string>, double> expected;
    // The second pick is weighed against what the first leaves of the total of 10. B then C is
    // 3/10 * 6/7, about 0.257 or 1543 of 6000 draws. The rarest pair, A then B, is 1/10 * 3/9 and
    // still expects 200.
    for (const auto& [first, wf] : w)
        for (const auto& [second, ws] : w)
            if (first != second)
                expected[{first, second}] = wf / 10 * ws / (10 - wf);
    const SceneSet set = demo.Load();
    std::map<std::pair<std::string, std::string>, int> counts;
    const int draws = 6000;
    for (uint32_t seed = 0; seed < draws; ++seed) {
        // The product wraps modulo 2^32. As the factor is odd, different loop values still give
        // different seeds, spread over the whole range instead of running 0, 1, 2.
        const Scene scene = DrawScene(set, o, seed * 2654435761u);
        const auto& p = scene.Sections.at(0).Participants;
        ASSERT_EQ(p.size(), 3u) << "A, B and C; the weight 0 entry is never placed";
        ++counts[{p[0].Text, p[1].Text}];
        // The lead and the three heroes; the other two sections are not ticked.
        EXPECT_EQ(scene.Count, 4);
    }
    double chiSquare = 0;
    for (const auto& [pair, probability] : expected) {
        const double e = draws * probability;
        chiSquare += (counts[pair] - e) * (counts[pair] - e) / e;
    }
    EXPECT_EQ(counts.size(), expected.size());
    // Five degrees of freedom: above 20.5 once in a thousand fair runs.
    EXPECT_LT(chiSquare, 20.5);
}

TEST(WeightedDraws, NoRepeatComparesTheTextWithoutTheSuffix) {
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna ^5", "anna ^2", "Anna", "Bert ^1"}));
    SceneOptions o = demo.Options();
    o.Harem = true;
    o.HaremCount = 4;
    o.SectionChecked = {true, false, false};
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const Scene scene = DrawScene(demo.Load(), o, seed);
        const auto& p = scene.Sections.at(0).Participants;
        // Four are asked for, but "Anna", "anna" and "Anna" are one text once the suffix is gone
        // and case is ignored. That leaves one of them and Bert.
        ASSERT_EQ(p.size(), 2u) << seed;
        // Comparing the two truth values with NE demands that exactly one of the participants is
        // Bert.
        EXPECT_NE(p[0].Text == "Bert", p[1].Text == "Bert") << seed;
    }
}

TEST(WeightedDraws, ReRollsKeepTheWeightsAndTheSuffixOut) {
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach ^2", "Castle ^0", "Tavern ^1"}));
    demo.dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna ^4", "Bert ^0", "Cara ^1"}));
    SceneOptions o = demo.Options();
    o.SectionChecked = {true, false, false};
    const SceneSet set = demo.Load();
    for (uint32_t seed = 0; seed < 100; ++seed) {
        Scene scene = DrawScene(set, o, seed);
        for (int r = 0; r < 3; ++r) {
            // Each re-roll works on the result of the one before, so weights lost or a suffix
            // brought back on the way through a re-rolled scene would show in a later round.
            scene = ReRollScene(set, scene, SceneRowId::SceneRow());
            scene = ReRollScene(set, scene, SceneRowId::WholeSection(0));
            EXPECT_TRUE(scene.Setting == "Beach" || scene.Setting == "Tavern") << scene.Setting;
            const std::string& hero = scene.Sections[0].Participants.at(0).Text;
            EXPECT_TRUE(hero == "Anna" || hero == "Cara") << hero;
        }
    }
}

TEST(WeightedDraws, ARowWhoseEntriesAllWeighZeroNamesItsList) {
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach ^0", "Castle ^0"}));
    try {
        // The second list line has a weight of zero as well, so the total is zero and there is
        // nothing to pick. The draw has to end in an error whose message holds the full path of
        // the list, so the user can find the file.
        DrawScene(demo.Load(), demo.Options(), 1);
        FAIL() << "drawn";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find(demo.SetsDir() + "Demo/situations.txt"), std::string::npos)
            << e.what();
    }
}

// The picture file keys an entry by its text; one given with the weight still shows.
TEST(WeightedDraws, PicturesBelongToTheTextWithOrWithoutTheWeight) {
    DemoSet demo;
    WriteOptions(demo, "Weights=1\r\n");
    demo.dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna ^2", "Bert ^3"}));
    // Anna is keyed without her weight and Bert with his. Two participants from a list of two
    // place both, so both kinds of key are checked whatever the seed.
    demo.dir_.Write("Sets/Demo/heroes.txt.pic", "[Images]\r\nAnna=anna.jpg\r\nBert ^3=bert.jpg\r\n");
    SceneOptions o = demo.Options();
    o.Harem = true;
    o.HaremCount = 2;
    o.SectionChecked = {true, false, false};
    const Scene scene = DrawScene(demo.Load(), o, 3);
    for (const SceneParticipant& p : scene.Sections.at(0).Participants)
        EXPECT_EQ(p.Picture, p.Text == "Anna" ? "anna.jpg" : "bert.jpg") << p.Text;
}

TEST(WithoutTheWeightsOption, ASuffixIsOrdinaryText) {
    DemoSet demo;
    demo.dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach ^3"}));
    // The list has this one entry, so the seed has no influence on the result.
    EXPECT_EQ(DrawScene(demo.Load(), demo.Options(), 1).Setting, "Beach ^3");
}

struct LabelCase {
    SceneFormat format;
    // Whole lines, or for HTML pieces of lines; "{scene}" and "{situation}" stand for the drawn
    // texts, so that each label is seen on its own row.
    std::vector<std::string> wanted;
};

class OwnLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(OwnLabels, ReplaceTheFixedTextsAndNotPeopleStayOutOfTheCount) {
    DemoSet demo;
    // The section numbers are given out of order and with a space after the comma, and both must
    // be accepted.
    WriteOptions(demo, "LeadLabel=Lead\r\nSituationLabel=Tension\r\nSceneLabel=Where\r\n"
                       "CountLabel=People\r\nNotPeople=2, 0\r\n");
    SceneOptions o = demo.Options();
    o.Harem = true;
    o.HaremCount = 2;
    const Scene scene = DrawScene(demo.Load(), o, 5);
    EXPECT_EQ(scene.Count, 3) << "the lead and the two villains; heroes and places are not people";
    ASSERT_TRUE(scene.Situation);
    // With equal texts, a label standing on the other's row would still match, and the test would
    // prove nothing.
    ASSERT_NE(scene.Setting, *scene.Situation);
    // The leading line break lets a wanted piece that starts with "\n" match the first line of the
    // output too.
    std::string all = "\n";
    for (const std::string& line : RenderScenes(GetParam().format, {scene}).Lines)
        all += line + "\n";
    // Taken by value because the placeholders are replaced in it, while the parameter is const.
    for (std::string piece : GetParam().wanted) {
        for (const auto& [name, text] : {std::pair{std::string("{scene}"), scene.Setting},
                                         std::pair{std::string("{situation}"), *scene.Situation}})
            if (const size_t at = piece.find(name); at != std::string::npos)
                piece.replace(at, name.size(), text);
        EXPECT_NE(all.find(piece), std::string::npos) << piece << "\n" << all;
    }
    // Finding the new labels does not show that the old ones are gone, so the built-in texts are
    // searched for separately, Scene in both its text and its HTML form.
    for (const char* fixed : {"Main Lead", "Sexual Act", "Scene:", "<B>Scene<", "Number Of"})
        EXPECT_EQ(all.find(fixed), std::string::npos) << fixed;
}

// The text and Markdown pieces are enclosed in line breaks and so match whole lines. The HTML
// piece for the situation stops at the opening of its link, as the drawn text does not follow the
// label directly there.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, OwnLabels,
    ::testing::Values(
        LabelCase{SceneFormat::Html,
                  {"<TD width=30%><B>Lead</B></TD><TD width=70% bgcolor=\"silver\"><font color=\"navy\">Max<",
                   "<TR><TD><B>People</B></TD><TD bgcolor=\"silver\"><font color=\"blue\">3</font>",
                   "<B>Where</B></td><td width=70% bgcolor=\"silver\"><font color=\"navy\">{scene}<",
                   "<B>Tension</B></td><td width=70% bgcolor=\"silver\"><font color=\"purple\"><a href="}},
        LabelCase{SceneFormat::Text,
                  {"\nLead: Max\n", "\nPeople: 3\n", "\nWhere: {scene}\n", "\nTension: {situation}\n"}},
        LabelCase{SceneFormat::Markdown,
                  {"\n| Lead | Max |\n", "\n| People | 3 |\n", "\n| Where | {scene} |\n",
                   "\n| Tension | {situation} |\n"}}),
    [](const auto& info) {
        return std::string(info.param.format == SceneFormat::Html   ? "Html"
                           : info.param.format == SceneFormat::Text ? "Text"
                                                                    : "Markdown");
    });

// The sections named by NotPeople are numbers in the set, not places among the ticked ones.
TEST(NotPeople, CountBySectionNumberWhateverIsTicked) {
    struct Case {
        std::vector<bool> ticked;
        const char* notPeople;
        long long count; // the lead, and up to 5 of each counted section: heroes 5, villains 5, places 4
    };
    // Five are asked for, but Places has four entries. With Villains and Places ticked, "1" leaves
    // out Villains and gives 1 + 4 = 5; read as a place among the ticked sections it would leave
    // out Places and give 6. With Places alone ticked, "0" names a section that is not drawn and
    // takes nothing off.
    const Case cases[] = {
        {{true, true, true}, "2, 0", 1 + 5}, {{true, false, true}, "2", 1 + 5},
        {{false, true, true}, "1", 1 + 4},   {{false, true, true}, "2", 1 + 5},
        {{false, false, true}, "0", 1 + 4},  {{true, false, true}, "1", 1 + 5 + 4},
    };
    for (const Case& c : cases) {
        DemoSet demo;
        WriteOptions(demo, std::string("NotPeople=") + c.notPeople + "\r\n");
        SceneOptions o = demo.Options();
        o.Harem = true;
        o.HaremCount = 5;
        o.SectionChecked = c.ticked;
        const SceneSet set = demo.Load();
        const Scene scene = DrawScene(set, o, 11);
        EXPECT_EQ(scene.Count, c.count) << c.notPeople << " of " << scene.Sections.size() << " sections";
        // A re-roll counts again by the same rule.
        EXPECT_EQ(ReRollScene(set, scene, SceneRows(scene).back()).Count, c.count) << c.notPeople;
    }
}

TEST(SetOptionsAndCodes, AChangedOptionWarnsAndAnUnchangedSetDoesNot) {
    DemoSet demo;
    WriteOptions(demo, "LeadLabel=Lead\r\n");
    const std::string code = SceneCodeOf(DrawScene(demo.Load(), demo.Options(), 9));
    EXPECT_FALSE(MakeSceneFromCode(code, demo.SetsDir(), "h").SetChanged);
    // The four cases are another value for the same option, two different options added beside the
    // unchanged label, and the label removed. Each is compared with the code made at the start,
    // not with the case before it.
    for (const char* changed :
         {"LeadLabel=Boss\r\n", "LeadLabel=Lead\r\nWeights=1\r\n", "LeadLabel=Lead\r\nNotPeople=1\r\n", ""}) {
        WriteOptions(demo, changed);
        const SceneFromCode made = MakeSceneFromCode(code, demo.SetsDir(), "h");
        EXPECT_TRUE(made.SetChanged) << changed;
    }
}

} // namespace
