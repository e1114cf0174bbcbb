// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateSet.h"
#include "core/authoring/CheckSet.h"
#include "core/authoring/EntryChance.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/scene/TemplatePreview.h"
#include "core/setstore/EntryTags.h"
#include "core/setstore/SetContentsLoad.h"

#include <gtest/gtest.h>

#include <set>

using namespace quorvane;
using quorvane::test::TempDir;
using quorvane::test::TemplateSet;

namespace {

constexpr char kTagged[] = "Templates=1\r\nTags=1";

struct SplitCase {
    const char* entry;
    const char* text; // as shown
    const char* tags;
    uint32_t weight;
};

class EntryTagsSplit : public ::testing::TestWithParam<SplitCase> {};

// Tags are the run of "#name" words at the very end, after the weight.
TEST_P(EntryTagsSplit, TakeTheTagsOffTheEndThenTheWeight) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(SplitTags(c.entry).Tags, c.tags) << c.entry;
    const WeightedEntry e = SplitEntry(c.entry, true, true);
    EXPECT_EQ(e.Text, c.text) << c.entry;
    EXPECT_EQ(e.Weight, c.weight) << c.entry;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTagsSplit,
    ::testing::Values(SplitCase{"Mara Quell #she #noble", "Mara Quell", "#she #noble", 1},
                      SplitCase{"Mara Quell ^3 #she", "Mara Quell", "#she", 3},
                      SplitCase{"Mara\t#she\t#x-1_y  ", "Mara", "#she\t#x-1_y", 1},
                      SplitCase{"#she", "#she", "", 1}, SplitCase{"  #she", "  #she", "", 1},
                      SplitCase{"Mara#she", "Mara#she", "", 1}, SplitCase{"Mara # she", "Mara # she", "", 1},
                      SplitCase{"Mara #she! #he", "Mara #she!", "#he", 1},
                      SplitCase{"Mara #she ^3", "Mara #she", "", 3}, SplitCase{"", "", "", 1},
                      SplitCase{"Room #12", "Room", "#12", 1}));

// The forms of a pronoun reference, the capitalised ones too.
TEST(PronounForms, AreTheFiveWordsLowerOrCapitalised) {
    const Pronoun& she = *FindPronoun({}, "SHE");
    const std::pair<const char*, const char*> cases[] = {
        {"they", "she"},         {"them", "her"},  {"their", "her"},       {"theirs", "hers"},
        {"themself", "herself"}, {"Their", "Her"}, {"Themself", "Herself"}};
    for (const auto& [word, text] : cases) {
        const auto form = PronounForm(word);
        ASSERT_TRUE(form) << word;
        EXPECT_EQ(PronounText(she, form->first, form->second), text) << word;
    }
    for (const char* word : {"THEY", "tHem", "themselves", ""})
        EXPECT_FALSE(PronounForm(word)) << word;
}

// No output shows a tag: not the rows, the report, the text or Markdown, nor the links.
TEST(Tags, AreNeverShown) {
    const TemplateSet set({"Mara Quell ^2 #she #noble"}, "Weights=1\r\nTags=1", {"A dock #wet"},
                          {"Canal Row"}, {"Ada #she", "Bo #he"});
    for (uint32_t seed = 0; seed < 20; ++seed) {
        const Scene scene = DrawScene(set.Load(), set.Options(), seed);
        EXPECT_EQ(scene.MainLead, "Mara Quell");
        EXPECT_EQ(scene.MainLeadTags, "#she #noble");
        EXPECT_EQ(scene.Setting, "A dock");
        for (const SceneFormat f : {SceneFormat::Text, SceneFormat::Markdown}) {
            const std::string text = DocumentText(f, RenderScenes(f, {scene}));
            for (const char* tag : {"#she", "#noble", "#wet", "#he"})
                EXPECT_EQ(text.find(tag), std::string::npos) << text;
        }
        const SceneDocument report = RenderReport(scene);
        EXPECT_EQ(DocumentText(SceneFormat::Text, report).find("#she"), std::string::npos);
    }
    // The chance preview weighs the entry by the weight before its tags.
    const std::vector<std::string> list = {"Mara ^3 #she", "Bo #he"};
    EXPECT_EQ(EntryChanceText(list, 0, true, true), "75.0%, more often than not");
}

// Without Tags=1 a "#" is text, as it always was, and {{#x}} names a list.
TEST(Tags, OffKeepsEntriesAsTheyAre) {
    const TemplateSet set({"Mara #she"}, "Templates=1");
    const Scene scene = DrawScene(set.Load(), set.Options(), 1);
    EXPECT_EQ(scene.MainLead, "Mara #she");
    const TemplateSet tagDraw({"{{#noble}}"});
    EXPECT_THROW(tagDraw.Lead(1), QuorvaneError);
}

// A pronoun reference follows the tag of the entry drawn for its row, in every scene; an
// entry without one takes the set's default, or "they" without a default.
TEST(Pronouns, AgreeWithTheTaggedEntryOfTheRowInEveryScene) {
    struct Case {
        const char* options;
        const char* untagged; // what Ash, who has no pronoun tag, reads as
    };
    const std::string pronouns = "\r\n\r\n[Pronouns]\r\nxe=xe,xem,xyr,xyrs,xemself";
    for (const Case c :
         {Case{"", "they/them/their/theirs/themself"}, Case{"\r\nDefaultPronoun=it", "it/it/its/its/itself"},
          Case{"\r\nDefaultPronoun=xe", "xe/xem/xyr/xyrs/xemself"}}) {
        const TemplateSet set({"Mara #noble #she", "Tom #he", "Ash", "Vel #xe"},
                              std::string(kTagged) + c.options + pronouns,
                              {"{{Lead.they}}/{{Lead.them}}/{{Lead.their}}/{{Lead.theirs}}/{{Lead.themself}}|"
                               "{{Crew:1.They}} {{Crew:1}}"},
                              {"Canal Row"}, {"Ada #she", "Bo #he", "Cy"});
        const std::map<std::string, std::string> wanted = {{"Mara", "she/her/her/hers/herself"},
                                                           {"Tom", "he/him/his/his/himself"},
                                                           {"Ash", c.untagged},
                                                           {"Vel", "xe/xem/xyr/xyrs/xemself"}};
        const std::string cy = std::string(c.untagged).substr(0, std::string(c.untagged).find('/'));
        const std::map<std::string, std::string> crew = {{"Ada", "She"}, {"Bo", "He"}, {"Cy", ""}};
        std::set<std::string> leads;
        for (uint32_t seed = 0; seed < 300; ++seed) {
            const Scene scene = DrawScene(set.Load(), set.Options(), seed);
            leads.insert(scene.MainLead);
            const std::string& ada = scene.Sections[0].Participants[0].Text;
            std::string capital = ada == "Cy" ? cy : crew.at(ada);
            capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
            EXPECT_EQ(scene.Setting, wanted.at(scene.MainLead) + "|" + capital + " " + ada) << c.options;
        }
        EXPECT_EQ(leads.size(), 4u);
    }
}

// {{#tag}} draws from every entry that carries the tag, in sections and helper lists alike;
// the row takes the pronoun of what it drew when its own entry has none.
TEST(TagDraws, ReachEveryCarrierAcrossTheSetsLists) {
    const TemplateSet set({"{{#Noble}}"}, kTagged, {"{{Lead.they}}"},
                          {"Canal Row", "Lady Vess #noble #she", "Lord Ibb #he #noble"},
                          {"Ada #noble", "Bo"});
    std::map<std::string, std::string> seen;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const Scene scene = DrawScene(set.Load(), set.Options(), seed);
        seen[scene.MainLead] = scene.Setting;
    }
    const std::map<std::string, std::string> wanted = {
        {"Ada", "they"}, {"Lady Vess", "she"}, {"Lord Ibb", "he"}};
    EXPECT_EQ(seen, wanted);

    // The same scenes again from their recipes, after a re-roll too.
    const SceneSet loaded = set.Load();
    const Scene first = DrawScene(loaded, set.Options(), 7);
    const Scene rolled = ReRollScene(loaded, first, SceneRowId::Lead());
    EXPECT_EQ(ReplayScene(loaded, rolled.Recipe).Setting, rolled.Setting);
    EXPECT_EQ(DocumentText(SceneFormat::Text,
                           RenderScenes(SceneFormat::Text, {ReplayScene(loaded, rolled.Recipe)})),
              DocumentText(SceneFormat::Text, RenderScenes(SceneFormat::Text, {rolled})));

    const TemplateSet none({"{{#ghost}}"}, kTagged);
    try {
        none.Lead(1);
        ADD_FAILURE() << "a tag no entry carries was drawn";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find("#ghost"), std::string::npos) << e.what();
    }
}

// A re-roll gives the pronoun of the entry drawn again, even between entries of one text.
TEST(Pronouns, FollowTheRowDrawnAgain) {
    const TemplateSet set({"Max"}, kTagged, {"{{Crew:1.they}}"}, {"Canal Row"}, {"Ada #she", "Bo #he"});
    const SceneSet loaded = set.Load();
    Scene scene = DrawScene(loaded, set.Options(), 3);
    for (int r = 0; r < 6; ++r) {
        scene = ReRollScene(loaded, scene, SceneRowId::WholeSection(0));
        scene = ReRollScene(loaded, scene, SceneRowId::SceneRow());
        EXPECT_EQ(scene.Setting, scene.Sections[0].Participants[0].Text == "Ada" ? "she" : "he");
    }
}

// The set check names a tag no entry carries and a pronoun reference that can only read "they".
TEST(CheckSet, KnowsTagsAndPronouns) {
    const TemplateSet set({"{{#ghost}} {{#noble}}", "{{Crew:1.them}}"}, kTagged, {"{{Lead.they}}"},
                          {"Vess #noble"});
    std::vector<std::string> got;
    for (const SetProblem& p : CheckSavedSet(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set"))
        got.push_back(FormatSetProblem(p));
    const std::vector<std::string> wanted = {
        "Main Lead File:1: no entry of the set has the tag #ghost that \"{{#ghost}}\" draws from",
        "Main Lead File:2: \"{{Crew:1.them}}\" always reads as \"they\": no entry of its row has a pronoun "
        "tag "
        "and the set has no DefaultPronoun",
    };
    EXPECT_EQ(got, wanted);
    const TemplateSet sound({"{{Crew:1.them}}"}, std::string(kTagged) + "\r\nDefaultPronoun=she");
    EXPECT_TRUE(CheckSavedSet(sound.dir_ / "Sets/", sound.dir_ / "Sets/T/T.set").empty());
}

// Exported and imported, a set keeps its tags, its default and its own pronouns, its rules and
// decks, and draws the same scene from its recipe.
TEST(Tags, SurviveTheExchangeFile) {
    const TemplateSet set({"Vel #xe"},
                          std::string(kTagged) +
                              "\r\nDefaultPronoun=xe\r\nExclude=xe:he\r\nDecks=0\r\nDeckLists=Street\r\n\r\n"
                              "[Pronouns]\r\n"
                              "xe=xe,xem,xyr,xyrs,xemself",
                          {"{{Lead}} and {{Lead.their}} ship"});
    const std::string file = set.dir_ / "t.qimpf";
    ExportSet(file, LoadSetContents(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set"));
    const Scene before = DrawScene(set.Load(), set.Options(), 4);
    EXPECT_EQ(before.Setting, "Vel and xyr ship");

    TempDir other;
    other.Write("sets_info.sets", "");
    const Installation installation{other / ""};
    ImportSet(file, installation, [](const std::string&) { return true; });
    const SceneSet imported = LoadSceneSet(installation.SetsDir(), "T");
    EXPECT_EQ(imported.Record.Options, set.Load().Record.Options);
    const Scene after = ReplayScene(imported, before.Recipe);
    EXPECT_EQ(after.Recipe.ContentHash, before.Recipe.ContentHash);
    EXPECT_EQ(after.Setting, before.Setting);
}

} // namespace

namespace {

// The editor's preview draws tagged entries without their tags and names pronoun references.
TEST(TagPreview, ShowsNoTagsAndNamesPronounReferences) {
    const TemplateSet set({"Max"}, kTagged, {"A dock"}, {"Lady Vess ^2 #noble #she"});
    const SetContents contents = LoadSetContents(set.dir_ / "Sets/", set.dir_ / "Sets/T/T.set");
    const TemplatePreview preview =
        PreviewTemplate(contents, "{{#noble}} and {{Crew:1.Their}} ship #wet", "Main Lead File", 1, 2);
    EXPECT_EQ(preview.Error, "");
    EXPECT_EQ(preview.Samples, (std::vector<std::string>{"Lady Vess ^2 and [Crew:1.Their] ship",
                                                         "Lady Vess ^2 and [Crew:1.Their] ship"}));
}

} // namespace
