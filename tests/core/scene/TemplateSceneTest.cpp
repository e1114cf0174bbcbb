// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateSet.h"
#include "core/authoring/CheckSet.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/Template.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <regex>
#include <set>

using namespace quorvane;
using quorvane::test::TempDir;
using quorvane::test::TemplateSet;

namespace {

// Every form of {{...}}: what each seed's lead must look like.
struct FormCase {
    const char* entry;
    const char* pattern; // a regular expression the expansion matches whole
    const char* options = "Templates=1";
};

class TemplateForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(TemplateForms, ExpandToWhatTheFormAllows) {
    const TemplateSet set({GetParam().entry}, GetParam().options);
    std::set<std::string> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const std::string lead = set.Lead(seed);
        EXPECT_TRUE(std::regex_match(lead, std::regex(GetParam().pattern))) << lead;
        seen.insert(lead);
    }
    // Every form with more than one outcome shows more than one over many seeds.
    if (std::string(GetParam().pattern).find_first_of("|-") != std::string::npos) {
        EXPECT_GT(seen.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TemplateForms,
    ::testing::Values(FormCase{"A {{Street}} smuggler", "A (Canal Row|Mercer Lane) smuggler"},
                      FormCase{"A {{street}} smuggler", "A (Canal Row|Mercer Lane) smuggler"},
                      FormCase{"{{Crew}} again", "(Ada|Bo|Cy) again"},
                      FormCase{"{{storm|fog|heat}}", "storm|fog|heat"},
                      FormCase{"{{storm^3|fog^0}}", "storm", "Weights=1\r\nTemplates=1"},
                      FormCase{"{{storm^3|fog}}", "storm\\^3|fog"}, FormCase{"{{d6}}", "[1-6]"},
                      FormCase{"{{2d6}}", "([2-9]|1[0-2])"}, FormCase{"{{3d6+2}}", "([5-9]|1[0-9]|20)"},
                      FormCase{"{{1d4-1}}", "[0-3]"}, FormCase{"{{1-3}}", "[1-3]"}, FormCase{"{{7-7}}", "7"},
                      FormCase{"\\{{Street}} and \\}}", "\\{\\{Street\\}\\} and \\}\\}"},
                      FormCase{"{{Ships}}", "The (Canal Row|Mercer Lane) ferry"},
                      FormCase{"{{Scene}} at noon", "A dock at noon"},
                      FormCase{"[{{Situation}}]", "\\[A glance\\]"},
                      FormCase{"{{Street}} ^5", "(Canal Row|Mercer Lane)", "Weights=1\r\nTemplates=1"}));

// Without Templates=1 braces are plain text, exactly as drawn before.
TEST(TemplatesOff, BracesArePlainText) {
    for (const char* options : {"Weights=0", "Templates=0", "Weights=1"}) {
        const TemplateSet set({"A {{Street}} smuggler {{2d6}} \\{{"}, options);
        EXPECT_EQ(set.Lead(3), "A {{Street}} smuggler {{2d6}} \\{{") << options;
    }
}

// A dice roll covers its whole range, each end included, and nothing outside it.
TEST(TemplateDice, ReachBothEndsOfTheirRange) {
    struct Case {
        const char* entry;
        int low, high;
    };
    for (const Case c : {Case{"{{d20}}", 1, 20}, Case{"{{2d3+10}}", 12, 16}, Case{"{{1-100}}", 1, 100}}) {
        const TemplateSet set({c.entry});
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 3000; ++seed)
            seen.insert(std::stoi(set.Lead(seed)));
        EXPECT_EQ(*seen.begin(), c.low) << c.entry;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.entry;
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.entry;
    }
}

// Weights inside choices and helper lists follow the ratio in a weighted set.
TEST(TemplateWeights, ApplyInChoicesAndHelperLists) {
    const TemplateSet choices({"{{storm^3|fog}}"}, "Weights=1\r\nTemplates=1");
    const TemplateSet helper({"{{Street}}"}, "Weights=1\r\nTemplates=1", {"A dock"},
                             {"Canal Row ^3", "Mercer Lane"});
    int storms = 0, canals = 0;
    const int n = 4000;
    for (uint32_t seed = 0; seed < n; ++seed) {
        storms += choices.Lead(seed) == "storm";
        canals += helper.Lead(seed) == "Canal Row";
    }
    EXPECT_NEAR(storms, n * 3 / 4, n / 20);
    EXPECT_NEAR(canals, n * 3 / 4, n / 20);
}

// Loops, the nesting limit, unknown names and bad tags are errors naming the lists on the way.
TEST(TemplateErrors, NameTheListsOnTheWay) {
    struct Case {
        std::vector<std::string> leads;
        std::vector<std::string> street;
        std::vector<std::string> settings;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {{"{{Street}}"}, {"{{Ships}}"}, {"A dock"}, {"loop", "Street -> Ships -> Street"}},
        {{"{{Street}}"}, {"{{Street}} Jr."}, {"A dock"}, {"loop", "Street -> Street"}},
        {{"{{Scene}}"}, {"x"}, {"{{Lead}}"}, {"loop", "Lead -> Scene -> Lead"}},
        {{"{{Nowhere}}"}, {"x"}, {"A dock"}, {"Main Lead File", "Nowhere"}},
        {{"{{0d6}}"}, {"x"}, {"A dock"}, {"Main Lead File", "bad dice"}},
        {{"{{9-3}}"}, {"x"}, {"A dock"}, {"bad dice"}},
        {{"{{Street"}, {"x"}, {"A dock"}, {"Main Lead File", "without"}},
        {{"{{Crew:0}}"}, {"x"}, {"A dock"}, {"Crew:0"}},
    };
    for (const Case& c : cases) {
        const TemplateSet set(c.leads, "Templates=1", c.settings, c.street);
        // A ferry that draws its street: the first case's loop.
        try {
            set.Lead(1);
            ADD_FAILURE() << c.leads[0] << " was drawn";
        } catch (const QuorvaneError& e) {
            for (const char* s : c.said)
                EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
        }
    }
    // Deeper than the limit: a chain of helper lists with no loop.
    TemplateSet chain({"{{L0}}"});
    std::string definition = chain.dir_.Read("Sets/T/T.set");
    for (int k = 0; k <= kTemplateDepthLimit; ++k) {
        definition += "L" + std::to_string(k) + "=l" + std::to_string(k) + ".txt\r\n";
        chain.Write("l" + std::to_string(k) + ".txt", {"{{L" + std::to_string(k + 1) + "}}"});
    }
    chain.dir_.Write("Sets/T/T.set", definition);
    try {
        chain.Lead(1);
        ADD_FAILURE() << "the chain was drawn";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than 20"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("L0 -> L1"), std::string::npos) << e.what();
    }
}

// A reference reads the row's shown text; a row not in the scene reads as empty text.
TEST(TemplateReferences, ReadTheRowsOfTheSameScene) {
    const TemplateSet set({"{{Crew:1}} owes {{Ships:1}} money, {{Crew:2}}."});
    const Scene scene = DrawScene(set.Load(), set.Options(), 5);
    EXPECT_EQ(scene.MainLead, scene.Sections[0].Participants[0].Text + " owes " +
                                  scene.Sections[1].Participants[0].Text + " money, .");
    const Scene noShips = DrawScene(set.Load(), set.Options({true, false}), 5);
    EXPECT_EQ(noShips.MainLead, noShips.Sections[0].Participants[0].Text + " owes  money, .");
}

// A re-roll redraws the row's expansions and keeps every other row's text, also a row whose
// expansion refers to the re-rolled one; codes make the same scene again.
TEST(TemplateReRoll, RedrawsTheRowOnlyAndCodesHold) {
    const TemplateSet set({"{{Street}} #{{1-1000000}}", "{{Street}} #{{1-1000000}}"}, "Templates=1",
                          {"Near {{Lead}}, {{1-1000}}"});
    const SceneSet loaded = set.Load();
    const Scene scene = DrawScene(loaded, set.Options(), 11);
    const Scene lead = ReRollScene(loaded, scene, SceneRowId::Lead());
    EXPECT_NE(lead.MainLead, scene.MainLead);
    EXPECT_EQ(lead.Setting, scene.Setting);
    EXPECT_EQ(lead.Sections[1].Participants[0].Text, scene.Sections[1].Participants[0].Text);
    const Scene setting = ReRollScene(loaded, lead, SceneRowId::SceneRow());
    EXPECT_EQ(setting.MainLead, lead.MainLead);
    EXPECT_EQ(setting.Setting.rfind("Near " + lead.MainLead + ", ", 0), 0u) << setting.Setting;
    const Scene ship = ReRollScene(loaded, setting, SceneRowId::WholeSection(1));
    EXPECT_EQ(ship.MainLead, setting.MainLead);
    EXPECT_EQ(ship.Setting, setting.Setting);
    // The pieces of the scene drawn again from its recipe.
    const Scene again = ReplayScene(loaded, ship.Recipe);
    EXPECT_EQ(RenderScenes(SceneFormat::Text, {again}).Lines, RenderScenes(SceneFormat::Text, {ship}).Lines);
}

// A section by chance appears in about its share of scenes; others always.
TEST(SectionChance, AppearsInItsShareOfScenes) {
    const TemplateSet set({"Max"}, "Chance=1:30");
    int ships = 0, crews = 0;
    const int n = 2000;
    for (uint32_t seed = 0; seed < n; ++seed) {
        const Scene s = DrawScene(set.Load(), set.Options(), seed);
        for (const SceneSection& section : s.Sections)
            (section.Number == 1 ? ships : crews) += 1;
    }
    EXPECT_EQ(crews, n);
    EXPECT_NEAR(ships, n * 30 / 100, n / 25);
}

// A section's picture stays with its template line; the shown text is the expansion.
TEST(TemplatePictures, StayWithTheTemplateLine) {
    const TemplateSet set({"Max"});
    set.dir_.Write("Sets/T/ships.txt.pic", "[Images]\r\nThe {{Street}} ferry=ferry.jpg\r\n");
    const Scene scene = DrawScene(set.Load(), set.Options(), 2);
    EXPECT_EQ(scene.Sections[1].Participants[0].Picture, "ferry.jpg");
    EXPECT_EQ(scene.Sections[1].Participants[0].Text.find("{{"), std::string::npos);
}

// Exported and imported, a template set holds its helper lists and options and draws the
// same scene from a code byte for byte.
TEST(TemplateExchange, RoundTripDrawsTheSameSceneFromItsCode) {
    const TemplateSet set({"{{Street}} {{d100}}"}, "Weights=1\r\nTemplates=1\r\nChance=1:50");
    const std::string file = set.dir_ / "t.qimpf";
    ExportSet(file, LoadSetContents(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set"));
    const Scene before = DrawScene(set.Load(), set.Options(), 9);

    TempDir other;
    other.Write("sets_info.sets", "");
    Installation installation{other / ""};
    ImportSet(file, installation, [](const std::string&) { return true; });
    const SceneSet imported = LoadSceneSet(installation.SetsDir(), "T");
    ASSERT_EQ(imported.Record.HelperLists.size(), 1u);
    EXPECT_EQ(imported.Record.HelperLists[0].Name, "Street");
    SceneRecipe recipe = before.Recipe;
    const Scene after = ReplayScene(imported, recipe);
    EXPECT_EQ(after.Recipe.ContentHash, before.Recipe.ContentHash);
    EXPECT_EQ(RenderScenes(SceneFormat::Text, {after}).Lines,
              RenderScenes(SceneFormat::Text, {before}).Lines);
}

// The content hash covers the helper lists.
TEST(TemplateHash, CoversHelperLists) {
    const TemplateSet set({"Max"});
    const uint32_t before = DrawScene(set.Load(), set.Options(), 1).Recipe.ContentHash;
    set.Write("street.txt", {"Canal Row", "Mercer Lane", "Harbor Avenue"});
    EXPECT_NE(DrawScene(set.Load(), set.Options(), 1).Recipe.ContentHash, before);
}

// The set check: every problem with its list and line, nothing for a sound set or one
// without templates.
TEST(CheckSet, NamesEveryProblemWithItsListAndLine) {
    const TemplateSet set({"{{Street}}", "{{Nowhere}}", "{{Crew:2}}", "{{0d6}}", "{{Lead"});
    set.Write("street.txt", {"Canal Row", "{{Ships}}"});
    set.dir_.Write("Sets/T/T.set", set.dir_.Read("Sets/T/T.set") + "Gone=gone.txt\r\n");
    std::vector<std::string> got;
    for (const SetProblem& p : CheckSavedSet(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set"))
        got.push_back(FormatSetProblem(p));
    const std::vector<std::string> wanted = {
        "Gone:0: cannot read \"" + set.dir_ / "Sets/T/gone.txt\"",
        "Main Lead File:2: unknown list \"Nowhere\"",
        "Main Lead File:3: \"{{Crew:2}}\" reads as empty text in a scene without section \"Crew\" or with "
        "fewer "
        "than 2 of its participants",
        "Main Lead File:4: bad dice \"{{0d6}}\": use 1 to 100 dice of 1 to 1000000 sides, or a range "
        "low-high",
        "Main Lead File:5: \"{{\" without \"}}\" (write \\{{ for the braces themselves)",
        "Ships:1: loop: Street -> Ships -> Street",
    };
    EXPECT_EQ(got, wanted);

    const TemplateSet sound({"{{Street}} {{storm|fog}} {{2d6}} {{Scene}}"});
    EXPECT_TRUE(CheckSavedSet(sound.dir_ / "Sets/", sound.dir_ / "Sets/T/T.set").empty());
    const TemplateSet off({"{{Nowhere}}"}, "Templates=0");
    EXPECT_TRUE(CheckSavedSet(off.dir_ / "Sets/", off.dir_ / "Sets/T/T.set").empty());
}

// Helper list names the store keeps, or that clash, are refused naming the file.
TEST(HelperLists, BadNamesAreRefusedNamingTheFile) {
    for (const char* line :
         {".quorvane.lock=a.txt", "Crew=a.txt", "A=.qvtx1", "A=a.txt\r\na=b.txt", "A{=a.txt"}) {
        const TemplateSet set({"Max"});
        set.dir_.Write("Sets/T/T.set", set.dir_.Read("Sets/T/T.set") + line + "\r\n");
        try {
            set.Load();
            ADD_FAILURE() << line << " was loaded";
        } catch (const QuorvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(set.dir_ / "Sets/T/T.set"), std::string::npos) << e.what();
        }
    }
}

// The bytes a sample set gives: reports, Markdown and re-rolls, over option combinations and seeds.
uint64_t SampleDigest(const std::string& setsDir, const std::string& name) {
    ContentHasher hasher;
    const SceneSet set = LoadSceneSet(setsDir, name);
    const size_t sections = static_cast<size_t>(set.Record.NumberOfSets + 1);
    for (int mask = 0; mask < 16; ++mask) {
        SceneOptions o;
        o.SetDirectory = "/installation/Sets/" + name + "/";
        o.SearchHost = "search.example";
        o.SectionChecked.assign(sections, true);
        if (mask & 8)
            o.SectionChecked[0] = false;
        o.Harem = mask & 1;
        o.InTotal = mask & 2;
        o.HaremCount = (mask & 2) ? 5 : 3;
        o.RandomMainLead = true;
        o.SexualForEach = mask & 4;
        for (uint32_t seed = 0; seed < 10; ++seed) {
            const Scene scene = DrawScene(set, o, seed);
            for (const std::string& line : RenderReport(scene).Lines)
                hasher.Add(line);
            for (const std::string& line : RenderScenes(SceneFormat::Markdown, {scene}).Lines)
                hasher.Add(line);
            for (const SceneRowId& row : SceneRows(scene))
                for (const std::string& line :
                     RenderScenes(SceneFormat::Text, {ReRollScene(set, scene, row)}).Lines)
                    hasher.Add(line);
        }
    }
    return hasher.Value();
}

// Taken from the program before templates: the Fantasy sample, which has none, still gives it
// once its one option, the deck of Relics, is taken out again.
constexpr uint64_t kFantasyBefore = 0xa95a5dbaa5212d2cull;
constexpr char kFantasyDeck[] = "\r\n[Options]\r\nDecks=3\r\n";

TEST(SampleSets, FantasyDrawsByteForByteAsBeforeTemplates) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Sets");
    std::filesystem::copy(std::string(QUORVANE_SOURCE_DIR) + "/data/Sets/Fantasy", dir / "Sets/Fantasy",
                          std::filesystem::copy_options::recursive);
    const std::string definition = dir.Read("Sets/Fantasy/Fantasy.set");
    ASSERT_TRUE(definition.ends_with(kFantasyDeck));
    dir.Write("Sets/Fantasy/Fantasy.set",
              definition.substr(0, definition.size() - std::strlen(kFantasyDeck)));
    EXPECT_EQ(SampleDigest(dir / "Sets/", "Fantasy"), kFantasyBefore);
}

// The sample as installed deals its relics: a run of as many scenes as there are relics shows
// each of them once.
TEST(SampleSets, FantasyDealsItsRelicsAsADeck) {
    const std::string setsDir = std::string(QUORVANE_SOURCE_DIR) + "/data/Sets/";
    const SceneSet set = LoadSceneSet(setsDir, "Fantasy");
    ASSERT_TRUE(set.Record.Options.Deck(3));
    SceneOptions o;
    o.SetDirectory = setsDir + "Fantasy/";
    o.SectionChecked = {false, false, false, true, false};
    o.RandomMainLead = true;
    std::set<std::string> relics;
    std::vector<DeckPosition> decks;
    const size_t count = 21; // the relics of relics.txt
    for (uint32_t n = 0; n < count; ++n) {
        const Scene scene = DrawScene(set, o, SceneSeed(4, n), {}, DeckStart{77, decks});
        decks = scene.DeckEnds;
        relics.insert(scene.Sections.at(0).Participants.at(0).Text);
    }
    EXPECT_EQ(relics.size(), count);
}

} // namespace
