// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateSet.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "core/setstore/EntryTags.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TemplateSet;

namespace {

// Leads and crew of both pronouns on both sides of the rule; the Scene row names every
// pronoun of the lead and of both crew rows.
TemplateSet LockSet(const std::string& extra = "") {
    return TemplateSet({"Mara Quell #she #noble", "Tom Rusk #he #gutter", "Ash"},
                       "Templates=1\r\nTags=1\r\nExclude=noble:gutter" + extra,
                       {"{{Lead.they}}/{{Lead.them}}/{{Lead.Their}}|{{Crew:1.they}}|{{Crew:2.themself}}"},
                       {"Canal Row"}, {"Ada #she #noble", "Bo #he #gutter", "Cy", "Dov #he"});
}

SceneOptions HaremOptions(const TemplateSet& set) {
    SceneOptions o = set.Options({true, false});
    o.Harem = true;
    o.HaremCount = 2;
    return o;
}

std::string Form(const std::string& tags, size_t form, bool capital = false) {
    const Pronoun* p = PronounOfTags({}, tags);
    return PronounText(p ? *p : *FindPronoun({}, "they"), form, capital);
}

// What the Scene row must read for the scene's own rows and tags.
std::string WantedSetting(const Scene& scene) {
    const std::vector<SceneParticipant>& crew = scene.Sections.at(0).Participants;
    return Form(scene.MainLeadTags, 0) + "/" + Form(scene.MainLeadTags, 1) + "/" +
           Form(scene.MainLeadTags, 2, true) + "|" + Form(crew.at(0).Tags, 0) + "|" +
           Form(crew.at(1).Tags, 4);
}

bool NobleMeetsGutter(const Scene& scene) {
    std::vector<std::string> tags = {scene.MainLeadTags};
    for (const SceneParticipant& p : scene.Sections.at(0).Participants)
        tags.push_back(p.Tags);
    bool noble = false, gutter = false;
    for (const std::string& t : tags) {
        noble = noble || HasTag(t, "noble");
        gutter = gutter || HasTag(t, "gutter");
    }
    return noble && gutter;
}

std::string Text(const Scene& scene) {
    return DocumentText(SceneFormat::Text, RenderScenes(SceneFormat::Text, {scene}));
}

} // namespace

// A locked row is the character kept: in every new scene its pronoun is read in each
// reference, the Exclude rules hold with its tags (never with those of an entry drawn under
// it), and the scene's code makes the same scene again.
TEST(LockedRows, KeepTheirTagsForPronounsAndRulesAndInTheCode) {
    struct Case {
        const char* what;
        std::string lead;             // the text the first scene's lead must have
        std::string crew1;            // and its first crew row ("" for any)
        std::vector<SceneRowId> rows; // locked
    };
    const Case cases[] = {
        {"a noble she as lead", "Mara Quell", "", {SceneRowId::Lead()}},
        {"a gutter he as first crew", "", "Bo", {SceneRowId::OneParticipant(0, 0)}},
        {"a gutter he as lead", "Tom Rusk", "", {SceneRowId::Lead()}},
        {"the lead and both crew", "Ash", "", {SceneRowId::Lead(), SceneRowId::WholeSection(0)}},
    };
    const TemplateSet set = LockSet();
    const SceneSet loaded = set.Load();
    const SceneOptions options = HaremOptions(set);
    for (const Case& c : cases) {
        Scene first;
        for (uint32_t seed = 0;; ++seed) {
            ASSERT_LT(seed, 500u) << c.what;
            first = DrawScene(loaded, options, seed);
            if ((c.lead.empty() || first.MainLead == c.lead) &&
                (c.crew1.empty() || first.Sections.at(0).Participants.at(0).Text == c.crew1))
                break;
        }
        const std::vector<SceneLock> locks = LocksOf(first, c.rows);
        for (const SceneLock& lock : locks)
            ASSERT_TRUE(lock.Tags) << c.what;
        size_t seen = 0;
        for (uint32_t seed = 0; seed < 100; ++seed) {
            const Scene scene = DrawScene(loaded, options, seed, locks);
            const std::string at = std::string(c.what) + ", seed " + std::to_string(seed);
            for (const SceneLock& lock : locks) {
                if (lock.Row == SceneRowId::Lead()) {
                    EXPECT_EQ(scene.MainLead, lock.Text) << at;
                    EXPECT_EQ(scene.MainLeadTags, *lock.Tags) << at;
                } else {
                    const SceneParticipant& p =
                        scene.Sections.at(0).Participants.at(static_cast<size_t>(lock.Row.Participant));
                    EXPECT_EQ(p.Text, lock.Text) << at;
                    EXPECT_EQ(p.Tags, *lock.Tags) << at;
                }
            }
            ASSERT_EQ(scene.Sections.at(0).Participants.size(), 2u) << at;
            EXPECT_NE(scene.Sections[0].Participants[0].Text, scene.Sections[0].Participants[1].Text) << at;
            EXPECT_EQ(scene.Setting, WantedSetting(scene)) << at;
            EXPECT_FALSE(NobleMeetsGutter(scene)) << at;
            EXPECT_TRUE(scene.Notes.empty()) << at;

            const std::string code = SceneCodeOf(scene);
            EXPECT_EQ(ParseSceneCodeBytes(code).at(0), 4) << at;
            EXPECT_EQ(DecodeSceneCode(code).Locks, locks) << at;
            const SceneFromCode made = MakeSceneFromCode(code, set.dir_ / "Sets/", "search.example");
            EXPECT_FALSE(made.SetChanged) << at;
            EXPECT_EQ(Text(made.Scene), Text(scene)) << at;
            EXPECT_EQ(SceneCodeOf(made.Scene), code) << at;
            // A re-roll after the locks keeps the rules with the locked rows too.
            const Scene rolled = ReRollScene(loaded, scene, SceneRowId::Lead());
            if (locks.front().Row != SceneRowId::Lead()) {
                EXPECT_FALSE(NobleMeetsGutter(rolled)) << at;
            }
            EXPECT_EQ(Text(ReplayScene(loaded, DecodeSceneCode(SceneCodeOf(rolled)))), Text(rolled)) << at;
            seen += scene.MainLead != first.MainLead ||
                    scene.Sections[0].Participants[0].Text != first.Sections[0].Participants[0].Text;
        }
        if (c.rows.size() == 1) {
            EXPECT_GT(seen, 0u) << c.what << ": the locks left nothing to draw";
        }
    }
}

// Locks of a set with decks hold their tags as well and keep the decks' places in the code;
// a set without tags gives the codes it always gave: layout 2 without tags, or 3 with decks.
TEST(LockedRows, CodeLayoutsOfTaggedAndUntaggedSets) {
    struct Case {
        const char* what;
        const char* options;
        int layout;
    };
    for (const Case c :
         {Case{"tags and decks", "Templates=1\r\nTags=1\r\nDecks=0", 4}, Case{"no tags", "Templates=1", 2},
          Case{"decks, no tags", "Templates=1\r\nDecks=0", 3}}) {
        const TemplateSet set({"Mara Quell #she", "Tom Rusk #he"}, c.options,
                              {c.layout == 4 ? "{{Lead.they}}" : "A dock"}, {"Canal Row"},
                              {"Ada #she", "Bo #he", "Cy"});
        const SceneSet loaded = set.Load();
        const SceneOptions options = HaremOptions(set);
        const Scene first = DrawScene(loaded, options, 3);
        const std::vector<SceneLock> locks = LocksOf(first, {SceneRowId::Lead()});
        for (uint32_t seed = 0; seed < 20; ++seed) {
            const Scene scene = DrawScene(loaded, options, seed, locks, DeckStart{11, {{0, 1}}});
            const std::string code = SceneCodeOf(scene);
            EXPECT_EQ(ParseSceneCodeBytes(code).at(0), c.layout) << c.what;
            EXPECT_EQ(scene.MainLead, first.MainLead) << c.what;
            const SceneRecipe recipe = DecodeSceneCode(code);
            EXPECT_EQ(recipe.Locks, locks) << c.what;
            EXPECT_EQ(recipe.Dealt, scene.Recipe.Dealt) << c.what;
            EXPECT_EQ(recipe.Decks, scene.Recipe.Decks) << c.what;
            const SceneFromCode made = MakeSceneFromCode(code, set.dir_ / "Sets/", "search.example");
            EXPECT_EQ(Text(made.Scene), Text(scene)) << c.what;
            if (c.layout == 4) {
                EXPECT_EQ(scene.Setting, first.MainLead == "Mara Quell" ? "she" : "he") << c.what;
            }
        }
    }
}

// A lead whose entry names no pronoun takes the one its expansion drew; locked, it keeps it.
TEST(LockedRows, KeepThePronounTheirExpansionDrew) {
    const TemplateSet set({"{{#noble}}"}, "Templates=1\r\nTags=1", {"{{Lead.They}} waits"},
                          {"Canal Row", "Lady Vess #noble #she", "Lord Ibb #he #noble"}, {"Ada", "Bo"});
    const SceneSet loaded = set.Load();
    for (const std::string lead : {"Lady Vess", "Lord Ibb"}) {
        Scene first;
        for (uint32_t seed = 0; first.MainLead != lead; ++seed) {
            ASSERT_LT(seed, 200u);
            first = DrawScene(loaded, set.Options(), seed);
        }
        const std::vector<SceneLock> locks = LocksOf(first, {SceneRowId::Lead()});
        for (uint32_t seed = 0; seed < 30; ++seed) {
            const Scene scene = DrawScene(loaded, set.Options(), seed, locks);
            EXPECT_EQ(scene.Setting, first.Setting) << lead << " " << seed;
            const SceneFromCode made =
                MakeSceneFromCode(SceneCodeOf(scene), set.dir_ / "Sets/", "search.example");
            EXPECT_EQ(Text(made.Scene), Text(scene)) << lead << " " << seed;
        }
    }
}
