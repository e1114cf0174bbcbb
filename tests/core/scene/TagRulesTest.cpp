// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateSet.h"
#include "core/authoring/CheckSet.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "core/setstore/EntryTags.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TemplateSet;

namespace {

// The tags of every row of a scene, in report order.
std::vector<std::string> RowTags(const Scene& scene) {
    std::vector<std::string> tags = {scene.MainLeadTags};
    for (const SceneSection& s : scene.Sections)
        for (const SceneParticipant& p : s.Participants) {
            tags.push_back(p.Tags);
            tags.push_back(p.SituationTags);
        }
    tags.push_back(scene.SettingTags);
    tags.push_back(scene.SituationTags);
    return tags;
}

// Whether two rows of the scene carry the tags of an excluded pair.
bool Breaks(const Scene& scene, const std::vector<std::pair<std::string, std::string>>& pairs) {
    const std::vector<std::string> tags = RowTags(scene);
    for (size_t i = 0; i < tags.size(); ++i)
        for (size_t j = 0; j < tags.size(); ++j)
            for (const auto& [a, b] : pairs)
                if (i != j && HasTag(tags[i], a) && HasTag(tags[j], b))
                    return true;
    return false;
}

std::string Text(const Scene& scene) {
    return DocumentText(SceneFormat::Text, RenderScenes(SceneFormat::Text, {scene}));
}

// The rows' texts, without the code that names the set's options.
std::string Rows(const Scene& scene) {
    const std::string text = Text(scene);
    return text.substr(0, text.find("Code:"));
}

const std::vector<std::pair<std::string, std::string>> kPairs = {{"noble", "gutter"}, {"ghost", "living"}};

// Every entry list leaves room to keep the rules, so no scene breaks them, in either mode and
// after re-rolls, and a scene's code makes it again.
TEST(ExcludeRules, AreNeverBrokenWhenTheyCanBeKept) {
    const std::vector<std::string> leads = {"Mara #noble", "Rat #gutter", "Wisp #ghost", "Bo"};
    const std::vector<std::string> settings = {"A dock #gutter", "A palace #noble", "A crypt #living",
                                               "A field"};
    const std::vector<std::string> crew = {"Ada #gutter", "Bo #noble", "Cy", "Dee #gutter #living", "Eve"};
    const TemplateSet ruled(leads, "Tags=1\r\nExclude=noble:gutter,ghost:living", settings, {"Canal Row"},
                            crew);
    const TemplateSet free(leads, "Tags=1", settings, {"Canal Row"}, crew);
    const SceneSet loaded = ruled.Load();
    int brokenWithout = 0;
    for (const bool harem : {false, true}) {
        SceneOptions options = ruled.Options({true, false});
        options.Harem = harem;
        options.HaremCount = 2;
        for (uint32_t seed = 0; seed < 400; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (harem ? " harem" : ""));
            Scene scene = DrawScene(loaded, options, seed);
            ASSERT_FALSE(Breaks(scene, kPairs)) << Text(scene);
            EXPECT_TRUE(scene.Notes.empty());
            brokenWithout += Breaks(DrawScene(free.Load(), options, seed), kPairs);
            if (seed % 8 == 0) {
                for (const SceneRowId& row : SceneRows(scene)) {
                    scene = ReRollScene(loaded, scene, row);
                    ASSERT_FALSE(Breaks(scene, kPairs)) << Text(scene);
                }
                EXPECT_EQ(Text(ReplayScene(loaded, scene.Recipe)), Text(scene));
            }
        }
    }
    EXPECT_GT(brokenWithout, 100); // the rules had something to do
}

// A deck passes over the cards that would break a rule: over a run, no scene breaks one, and
// each scene's code makes it again.
TEST(ExcludeRules, HoldForDecksAcrossARun) {
    const TemplateSet set({"Mara #noble", "Rat #gutter", "Bo"}, "Tags=1\r\nExclude=noble:gutter\r\nDecks=0",
                          {"A field"}, {"Canal Row"},
                          {"Ada #gutter", "Bo #noble", "Cy", "Dee #gutter", "Eve"});
    for (uint32_t runSeed = 0; runSeed < 30; ++runSeed) {
        SceneSession session(InstallationOfSetsDir(set.dir_ / "Sets/"), runSeed);
        const SceneSet loaded = set.Load();
        for (int n = 0; n < 12; ++n) {
            const Scene scene = session.DrawNext(loaded, set.Options({true, false}));
            ASSERT_FALSE(Breaks(scene, kPairs)) << Text(scene);
            EXPECT_EQ(Text(MakeSceneFromCode(SceneCodeOf(scene), set.dir_ / "Sets/", "search.example").Scene),
                      Text(scene));
        }
    }
}

// When every entry left breaks a rule, the row is drawn as without the rules and the scene
// says which row; nothing hangs.
TEST(ExcludeRules, ThatCannotBeKeptDrawAsWithoutThemAndSaySo) {
    const std::vector<std::string> crew = {"Ada #gutter", "Dee #gutter"};
    const TemplateSet ruled({"Mara #noble"}, "Tags=1\r\nExclude=gutter:noble",
                            {"A dock #gutter", "A pier #gutter"}, {"Canal Row"}, crew);
    const TemplateSet free({"Mara #noble"}, "Tags=1", {"A dock #gutter", "A pier #gutter"}, {"Canal Row"},
                           crew);
    SceneOptions options = ruled.Options({true, false});
    options.RandomMainLead = false;
    for (uint32_t seed = 0; seed < 30; ++seed) {
        const Scene scene = DrawScene(ruled.Load(), options, seed);
        const Scene without = DrawScene(free.Load(), options, seed);
        EXPECT_EQ(Rows(scene), Rows(without));
        ASSERT_EQ(scene.Notes.size(), 2u);
        EXPECT_NE(scene.Notes[0].find("section \"Crew\""), std::string::npos) << scene.Notes[0];
        EXPECT_NE(scene.Notes[1].find("the Scene row"), std::string::npos) << scene.Notes[1];
        const Scene rolled = ReRollScene(ruled.Load(), scene, SceneRowId::SceneRow());
        EXPECT_NE(rolled.Setting, scene.Setting);
        EXPECT_EQ(rolled.Notes.size(), 1u);
    }
}

} // namespace

namespace {

std::vector<std::string> Problems(const TemplateSet& set) {
    std::vector<std::string> got;
    for (const SetProblem& p : CheckSavedSet(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set"))
        got.push_back(FormatSetProblem(p));
    return got;
}

// Check Set names an Exclude tag no entry carries, a DeckLists name that is no helper list, and
// a deck with fewer entries than one scene takes, also in a set without templates.
TEST(CheckSet, KnowsRulesAndDecks) {
    struct Case {
        const char* options;
        std::vector<std::string> crew;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {"Tags=1\r\nExclude=noble:gutter,Noble:ghost",
         {"Ada #noble"},
         {"Options:0: Exclude=noble:gutter names the tag #gutter, which no entry of the set carries",
          "Options:0: Exclude=Noble:ghost names the tag #ghost, which no entry of the set carries"}},
        {"Exclude=noble:gutter",
         {"Ada #noble #gutter"},
         {"Options:0: Exclude=noble:gutter names the tag #noble, which no entry of the set can carry without "
          "Tags=1",
          "Options:0: Exclude=noble:gutter names the tag #gutter, which no entry of the set can carry "
          "without "
          "Tags=1"}},
        {"Decks=all\r\nDeckLists=Street,Alleys",
         {"", ""},
         {"Options:0: DeckLists names \"Alleys\", which is no list of [Lists]",
          "Crew:0: its deck has 0 entries to deal, fewer than the 1 one scene takes"}},
        {"Weights=1\r\nDecks=0", {"Ada ^0", "Bo"}, {}},
        {"Templates=1\r\nDecks=0",
         {"Ada", "{{Crew:3}} and Bo"},
         {"Crew:2: \"{{Crew:3}}\" reads as empty text in a scene without section \"Crew\" or with fewer than "
          "3 of "
          "its participants",
          "Crew:0: its deck has 2 entries to deal, fewer than the 3 one scene takes"}},
        {"Tags=1\r\nExclude=noble:gutter\r\nDecks=0", {"Ada #noble", "Rat #gutter"}, {}},
    };
    for (const Case& c : cases) {
        const TemplateSet set({"Max"}, c.options, {"A dock"}, {"Canal Row"}, c.crew);
        EXPECT_EQ(Problems(set), c.wanted) << c.options;
    }
}

} // namespace
