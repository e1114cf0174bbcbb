// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <map>

using namespace quorvane;
using quorvane::test::ErrorOf;
using quorvane::test::TemplateSet;

namespace {

// A run of scenes of one session, as the window's Generate or one --count run draws them.
std::vector<Scene> SessionRun(const TemplateSet& set, uint32_t runSeed, size_t count, SceneOptions options) {
    SceneSession session(InstallationOfSetsDir(set.dir_ / "Sets/"), runSeed);
    const SceneSet loaded = set.Load();
    std::vector<Scene> scenes;
    for (size_t n = 0; n < count; ++n)
        scenes.push_back(session.DrawNext(loaded, options));
    return scenes;
}

// Every entry once a round, an entry of weight w w times, over many run seeds; a note where a
// round ends and the next is shuffled; and every scene's code makes it again byte for byte.
TEST(Decks, DealEveryCardOnceARoundAcrossARun) {
    struct Case {
        const char* options;
        std::vector<std::string> crew;
        std::map<std::string, int> cards; // per round
    };
    const Case cases[] = {
        {"Decks=0",
         {"Ada", "Bo", "Cy", "Dee", "Eve"},
         {{"Ada", 1}, {"Bo", 1}, {"Cy", 1}, {"Dee", 1}, {"Eve", 1}}},
        {"Weights=1\r\nDecks=all",
         {"Ada ^2", "Bo", "", "Cy ^3", "Nil ^0"},
         {{"Ada", 2}, {"Bo", 1}, {"Cy", 3}}},
    };
    for (const Case& c : cases) {
        const TemplateSet set({"Max"}, c.options, {"A dock"}, {"Canal Row"}, c.crew);
        const SceneSet loaded = set.Load();
        size_t round = 0;
        for (const auto& [text, n] : c.cards)
            round += static_cast<size_t>(n);
        for (uint32_t runSeed = 0; runSeed < 40; ++runSeed) {
            SCOPED_TRACE(std::string(c.options) + " run " + std::to_string(runSeed));
            const std::vector<Scene> scenes = SessionRun(set, runSeed, 3 * round, set.Options({true, false}));
            std::map<std::string, int> dealt;
            for (size_t n = 0; n < scenes.size(); ++n) {
                ASSERT_EQ(scenes[n].Sections.at(0).Participants.size(), 1u);
                ++dealt[scenes[n].Sections[0].Participants[0].Text];
                const bool shuffled = n > 0 && n % round == 0;
                EXPECT_EQ(scenes[n].Notes.size(), shuffled ? 1u : 0u) << n;
                if (shuffled) {
                    EXPECT_EQ(scenes[n].Notes[0],
                              "The deck of section \"Crew\" ran out and was shuffled again.");
                }
                if ((n + 1) % round == 0) {
                    EXPECT_EQ(dealt, c.cards) << "round ending at scene " << n;
                    dealt.clear();
                }
                if (runSeed % 8 == 0) {
                    const std::string code = SceneCodeOf(scenes[n]);
                    EXPECT_EQ(ParseSceneCodeBytes(code).at(0), 3);
                    const SceneFromCode made = MakeSceneFromCode(code, set.dir_ / "Sets/", "search.example");
                    EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(scenes[n]).Text()) << n;
                    EXPECT_FALSE(made.SetChanged);
                }
            }
        }
    }
}

// A harem section deals its participants from the deck, never one text twice in a scene; a
// re-roll deals the next card; codes make both again.
TEST(Decks, HaremScenesAndReRollsDealOnAndCodesMakeThemAgain) {
    const TemplateSet set({"Max"}, "Decks=0,1", {"A dock"}, {"Canal Row"},
                          {"Ada", "Bo", "Cy", "Dee", "Eve", "Fay"});
    SceneOptions options = set.Options({true, true});
    options.Harem = true;
    options.HaremCount = 2;
    const SceneSet loaded = set.Load();
    for (uint32_t runSeed = 0; runSeed < 20; ++runSeed) {
        std::vector<Scene> scenes = SessionRun(set, runSeed, 3, options);
        std::map<std::string, int> dealt;
        for (Scene& scene : scenes) {
            const std::vector<SceneParticipant>& crew = scene.Sections.at(0).Participants;
            ASSERT_EQ(crew.size(), 2u);
            EXPECT_NE(crew[0].Text, crew[1].Text);
            for (const SceneParticipant& p : crew)
                ++dealt[p.Text];
            scene = ReRollScene(loaded, scene, SceneRowId::OneParticipant(0, 1));
            const std::string rolled = scene.Sections[0].Participants[1].Text;
            EXPECT_NE(rolled, scene.Sections[0].Participants[0].Text);
            const SceneFromCode made =
                MakeSceneFromCode(SceneCodeOf(scene), set.dir_ / "Sets/", "search.example");
            EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(scene).Text());
        }
        // The first round of six: every one of them in the three scenes.
        EXPECT_EQ(dealt.size(), 6u) << runSeed;
    }
}

// A helper list of DeckLists deals its entries to the templates that draw from it.
TEST(Decks, AHelperListDealsToTemplates) {
    const TemplateSet set({"Max"}, "Templates=1\r\nDeckLists=street", {"A dock"},
                          {"Canal Row", "Mercer Lane", "Dock Street"});
    for (uint32_t runSeed = 0; runSeed < 20; ++runSeed) {
        const std::vector<Scene> scenes = SessionRun(set, runSeed, 6, set.Options({false, true}));
        std::map<std::string, int> ships;
        for (const Scene& scene : scenes)
            ++ships[scene.Sections.at(0).Participants.at(0).Text];
        EXPECT_EQ(ships, (std::map<std::string, int>{{"The Canal Row ferry", 2},
                                                     {"The Mercer Lane ferry", 2},
                                                     {"The Dock Street ferry", 2}}))
            << runSeed;
        EXPECT_EQ(scenes[3].Notes, std::vector<std::string>{
                                       "The deck of the list \"Street\" ran out and was shuffled again."});
    }
}

// Reshuffle Decks starts full decks: the next scene is no repeat of a shuffled-out round.
TEST(Decks, ReshuffleStartsFullDecksFromANewSeed) {
    const TemplateSet set({"Max"}, "Decks=0", {"A dock"}, {"Canal Row"}, {"Ada", "Bo", "Cy"});
    SceneSession session(InstallationOfSetsDir(set.dir_ / "Sets/"), 11);
    const SceneSet loaded = set.Load();
    const Scene first = session.DrawNext(loaded, set.Options({true, false}));
    session.DrawNext(loaded, set.Options({true, false}));
    session.ReshuffleDecks();
    const Scene fresh = session.DrawNext(loaded, set.Options({true, false}));
    EXPECT_NE(fresh.Recipe.DeckSeed, first.Recipe.DeckSeed);
    EXPECT_TRUE(fresh.Recipe.Decks.empty());
    EXPECT_EQ(fresh.DeckEnds, (std::vector<DeckPosition>{{0, 1}}));
    EXPECT_TRUE(fresh.Notes.empty());
}

// Codes of a set with decks take a layout of their own; a set without keeps its codes.
TEST(Decks, CodesOfTheirOwnLayoutAreCheckedAndOtherCodesStay) {
    SceneRecipe r;
    r.SetName = "T";
    EXPECT_EQ(ParseSceneCodeBytes(EncodeSceneCode(r)).at(0), 1);
    r.Dealt = true;
    r.DeckSeed = 0xDEADBEEF;
    r.Decks = {{0, 3}, {kDeckOfHelperList + 2, uint64_t{1} << 40}};
    const SceneRecipe back = DecodeSceneCode(EncodeSceneCode(r));
    EXPECT_TRUE(back.Dealt);
    EXPECT_EQ(back.DeckSeed, r.DeckSeed);
    EXPECT_EQ(back.Decks, r.Decks);
    for (const std::vector<DeckPosition>& bad :
         {std::vector<DeckPosition>{{1, 2}, {0, 2}}, std::vector<DeckPosition>{{0, 2}, {0, 3}},
          std::vector<DeckPosition>{{0, 0}}}) {
        r.Decks = bad;
        const std::string code = EncodeSceneCode(r);
        EXPECT_EQ(ErrorOf([&] { DecodeSceneCode(code); }),
                  "\"" + code + "\" is not a scene code: a character is wrong or missing.");
    }
    const TemplateSet plain({"Max", "Mia"}, "Templates=1");
    const Scene scene = DrawScene(plain.Load(), plain.Options(), 5);
    EXPECT_FALSE(scene.Recipe.Dealt);
    EXPECT_EQ(ParseSceneCodeBytes(SceneCodeOf(scene)).at(0), 1);
}

} // namespace
