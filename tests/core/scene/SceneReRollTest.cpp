// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoSet.h"
#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"

#include <gtest/gtest.h>

#include <set>

using namespace quorvane;
using quorvane::test::DemoSet;

namespace {

// Draws scenes from a demo set, re-rolls one row at a time and compares each result with the scene
// before it. SameParticipant and ExpectOnlyRowChanged do the row-by-row comparison, and Describe
// labels the failures. Re-rolled scenes are also turned into a code, rebuilt from it with
// MakeSceneFromCode and compared through their rendered reports, so drawing, code and rendering
// have to agree. Tests that replace set files write them before demo.Load(), because both the
// loaded set and the rebuilt scene depend on them.
bool SameParticipant(const SceneParticipant& a, const SceneParticipant& b) {
    return a.Text == b.Text && a.Picture == b.Picture && a.Situation == b.Situation;
}

// The rows of after that the re-roll of row may change, and every other row unchanged.
void ExpectOnlyRowChanged(const Scene& before, const Scene& after, const SceneRowId& row,
                          const std::string& what) {
    using Kind = SceneRowId::Kind;
    // The re-rolled row must come out different, not merely be drawn again, so this helper suits
    // only sets where that row has an alternative.
    if (row.Row != Kind::Lead)
        EXPECT_EQ(after.MainLead, before.MainLead) << what;
    else
        EXPECT_NE(after.MainLead, before.MainLead) << what;
    if (row.Row != Kind::Scene)
        EXPECT_EQ(after.Setting, before.Setting) << what;
    else
        EXPECT_NE(after.Setting, before.Setting) << what;
    if (row.Row != Kind::Situation)
        EXPECT_EQ(after.Situation, before.Situation) << what;
    else
        EXPECT_NE(after.Situation, before.Situation) << what;
    // Has to stop the helper on a mismatch, since the loop below uses one index for both section
    // lists.
    ASSERT_EQ(after.Sections.size(), before.Sections.size()) << what;
    long long participants = 0;
    for (size_t i = 0; i < after.Sections.size(); ++i) {
        const SceneSection &a = after.Sections[i], &b = before.Sections[i];
        EXPECT_EQ(a.Name, b.Name);
        participants += static_cast<long long>(a.Participants.size());
        // Sections are matched by their own number and not by their place i: if sections 0 and 1
        // are unchecked, section 2 stands at index 0.
        const bool mine =
            (row.Row == Kind::Section || row.Row == Kind::Participant) && row.Section == a.Number;
        // Comes after the participants were added to the total and before the size check, because
        // a section drawn again may hold another number of them.
        if (mine && row.Row == Kind::Section)
            continue; // the whole section is drawn again
        ASSERT_EQ(a.Participants.size(), b.Participants.size()) << what;
        for (size_t j = 0; j < a.Participants.size(); ++j) {
            // Turns the expected result round for one participant: when participant 1 is
            // re-rolled, 0 and 2 must be the same as before and 1 must differ in text, picture or
            // situation.
            const bool changes = mine && static_cast<int32_t>(j) == row.Participant;
            EXPECT_EQ(SameParticipant(a.Participants[j], b.Participants[j]), !changes) << what << " " << j;
        }
    }
    // The count includes the main lead, so sections holding 3 participants in all give 4.
    EXPECT_EQ(after.Count, participants + 1) << what;
    // No repeated text within a harem section, except "Unknown" for empty entries.
    if (after.Harem())
        for (const SceneSection& s : after.Sections)
            for (size_t x = 0; x < s.Participants.size(); ++x)
                for (size_t y = x + 1; y < s.Participants.size(); ++y)
                    if (s.Participants[x].Text != "Unknown") {
                        EXPECT_NE(CompareEntries(s.Participants[x].Text, s.Participants[y].Text), 0) << what;
                    }
    for (const SceneSection& s : after.Sections)
        for (const SceneParticipant& p : s.Participants)
            EXPECT_FALSE(p.Text.empty()) << what;
}

std::string Describe(const SceneRowId& row) {
    return std::to_string(static_cast<int>(row.Row)) + "/" + std::to_string(row.Section) + "/" +
           std::to_string(row.Participant);
}

} // namespace

// Four modes with eight seeds give 32 scenes. Each row is re-rolled from the scene as first drawn,
// so the re-rolls here do not build on one another.
TEST(SceneReRoll, EveryRowKindKeepsEveryOtherRow) {
    DemoSet demo;
    const SceneSet set = demo.Load();
    struct Case {
        std::string what;
        bool harem;
        bool inTotal;
        bool forEach;
    };
    const Case cases[] = {
        {"single", false, false, false},
        {"harem", true, false, false},
        {"harem with own situations", true, false, true},
        {"in total", true, true, false},
    };
    for (const Case& c : cases) {
        SceneOptions options = demo.Options();
        options.Harem = c.harem;
        options.InTotal = c.inTotal;
        options.HaremCount = c.inTotal ? 7 : 3;
        options.SexualForEach = c.forEach;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            const Scene scene = DrawScene(set, options, seed);
            const std::vector<SceneRowId> rows = SceneRows(scene);
            // Without this floor a scene that offered no rows would pass, as the loop below would
            // check nothing.
            ASSERT_GE(rows.size(), 6u);
            for (const SceneRowId& row : rows) {
                const std::string what = c.what + " seed " + std::to_string(seed) + " row " + Describe(row);
                const Scene after = ReRollScene(set, scene, row);
                ExpectOnlyRowChanged(scene, after, row, what);
                // The re-rolled scene has its own code, which makes it again.
                EXPECT_NE(SceneCodeOf(after), SceneCodeOf(scene)) << what;
                // Gets the code but neither the loaded set nor the scene, so the re-roll must be
                // recorded in the code itself.
                const SceneFromCode made =
                    MakeSceneFromCode(SceneCodeOf(after), demo.SetsDir(), "search.example");
                // The set files were not touched after loading, so the code must still match them.
                EXPECT_FALSE(made.SetChanged);
                EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(after).Text()) << what;
            }
        }
    }
}

TEST(SceneReRoll, ParticipantsStayUniqueAndEmptyEntriesReadUnknown) {
    DemoSet demo;
    // Four different participants to show three of: Anna or anna, Bert, and two empty entries.
    demo.dir_.Write("Sets/Demo/heroes.txt", quorvane::test::CrLf({"", "Anna", "", "anna", "Bert"}));
    const SceneSet set = demo.Load();
    SceneOptions options = demo.Options();
    options.SectionChecked = {true, false, false};
    options.Harem = true;
    options.HaremCount = 3;
    Scene scene = DrawScene(set, options, 3);
    ASSERT_EQ(scene.Sections[0].Participants.size(), 3u);
    std::set<std::string> shown;
    for (int round = 0; round < 30; ++round) {
        // Cycles through 0, 1, 2, so each position is re-rolled ten times in 30 rounds, each time
        // starting from the previous result.
        const auto j = static_cast<int32_t>(round % 3);
        const Scene before = scene;
        scene = ReRollScene(set, scene, SceneRowId::OneParticipant(0, j));
        for (size_t k = 0; k < 3; ++k)
            if (static_cast<int32_t>(k) != j) {
                EXPECT_TRUE(
                    SameParticipant(before.Sections[0].Participants[k], scene.Sections[0].Participants[k]));
            }
        for (const SceneParticipant& p : scene.Sections[0].Participants) {
            shown.insert(p.Text);
            // Either spelling of Anna has the same picture, Bert has none, and an empty entry
            // shows as Unknown with a picture of its own.
            EXPECT_EQ(p.Picture, p.Text == "Unknown" ? "ghost.jpg" : (p.Text == "Bert" ? "" : "anna.jpg"));
        }
        // The list has two empty lines, so a third Unknown would mean that one of them was drawn
        // twice.
        EXPECT_LE(std::count_if(scene.Sections[0].Participants.begin(), scene.Sections[0].Participants.end(),
                                [](const SceneParticipant& p) { return p.Text == "Unknown"; }),
                  2);
    }
    EXPECT_TRUE(shown.contains("Unknown") && shown.contains("Bert")) << shown.size();
    // Each call adds one entry to the recipe, and the code made from it below has to replay the
    // whole chain.
    EXPECT_EQ(scene.Recipe.ReRolls.size(), 30u);
    const SceneFromCode made = MakeSceneFromCode(SceneCodeOf(scene), demo.SetsDir(), "search.example");
    EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(scene).Text());
}

TEST(SceneReRoll, RowsWithoutAlternativeStayAndMissingRowsAreErrors) {
    DemoSet demo;
    demo.dir_.Write("Sets/Demo/situations.txt", "Beach\r\nBeach\r\n");
    demo.dir_.Write("Sets/Demo/places.txt", "\r\nInn\r\n");
    const SceneSet set = demo.Load();
    SceneOptions options = demo.Options();
    options.SectionChecked = {false, false, true};
    options.GenerateSexual = false;
    const Scene scene = DrawScene(set, options, 1);
    // Two equal lines count as no alternative: a list holding Beach twice can only give Beach
    // again. Such a re-roll returns the same report and does not throw.
    for (const SceneRowId& row : {SceneRowId::SceneRow(), SceneRowId::WholeSection(2)}) {
        const Scene after = ReRollScene(set, scene, row);
        EXPECT_EQ(RenderReport(after).Text(), RenderReport(scene).Text());
    }
    // The situation row is switched off, sections 0 and 1 are unchecked, and index 1 is past the
    // last participant of section 2.
    for (const SceneRowId& row : {SceneRowId::Situation(), SceneRowId::WholeSection(0),
                                  SceneRowId::OneParticipant(2, 1), SceneRowId::OneParticipant(1, 0)})
        EXPECT_THROW(ReRollScene(set, scene, row), QuorvaneError) << Describe(row);
}

// All 150 seeds must differ across the three runs too. Plain addition would fail here: run 0 with
// scene 1 and run 1 with scene 0 would both give 1, and the largest run seed would wrap round to
// 0.
TEST(SceneSeeds, TheFirstSceneUsesTheRunSeedAndTheOthersDiffer) {
    std::set<uint32_t> seen;
    for (uint32_t run : {0u, 1u, 4294967295u}) {
        EXPECT_EQ(SceneSeed(run, 0), run);
        for (uint64_t n = 0; n < 50; ++n)
            seen.insert(SceneSeed(run, n));
    }
    EXPECT_EQ(seen.size(), 150u);
    // Re-roll seeds differ by their second number and also from the scene seed made of the same
    // two numbers, so a re-roll does not repeat the draws of another scene.
    EXPECT_NE(ReRollSeed(5, 1), ReRollSeed(5, 2));
    EXPECT_NE(ReRollSeed(5, 1), SceneSeed(5, 1));
}
