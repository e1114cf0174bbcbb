// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/SceneOptions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The fixed row labels of the report; a scene carries its own copy, which a set's options
// may replace, so the renderers never look at the set.
inline constexpr char kMainLeadLabel[] = "Main Lead";
inline constexpr char kCountLabel[] = "Number Of Participants In Scene";
inline constexpr char kSceneLabel[] = "Scene";
inline constexpr char kSituationLabel[] = "Sexual Act/Situation";

struct SceneLabels {
    std::string MainLead = kMainLeadLabel;
    std::string Count = kCountLabel;
    std::string Scene = kSceneLabel;
    std::string Situation = kSituationLabel;
};

// One row of a scene that can be drawn again on its own.
struct SceneRowId {
    enum class Kind : uint8_t { Lead, Scene, Situation, Section, Participant };
    Kind Row = Kind::Lead;
    int32_t Section = -1;     // Section and Participant: the section's number in the set
    int32_t Participant = -1; // Participant: its place in the section, from 0

    static SceneRowId Lead() { return {Kind::Lead, -1, -1}; }
    static SceneRowId SceneRow() { return {Kind::Scene, -1, -1}; }
    static SceneRowId Situation() { return {Kind::Situation, -1, -1}; }
    static SceneRowId WholeSection(int32_t section) { return {Kind::Section, section, -1}; }
    static SceneRowId OneParticipant(int32_t section, int32_t participant) {
        return {Kind::Participant, section, participant};
    }
    bool operator==(const SceneRowId&) const = default;
};

// A row kept from an earlier scene: its text, as shown, stands where the draw put another.
struct SceneLock {
    SceneRowId Row; // the lead, the Scene or situation row, a single-entry section or a participant
    std::string Text;
    // In a set with tags: those of the entry the row was locked from, so that pronouns and
    // Exclude rules follow the character kept rather than the entry drawn under it. None in
    // codes made before locks held them, whose scenes are drawn as they always were.
    std::optional<std::string> Tags;
    bool operator==(const SceneLock&) const = default;
};

// How many cards a deck has dealt since it was first shuffled. Deck: a section's number, or
// kDeckOfHelperList + k for the set's k-th helper list.
struct DeckPosition {
    int32_t Deck = 0;
    uint64_t Position = 0;
    bool operator==(const DeckPosition&) const = default;
};
inline constexpr int32_t kDeckOfHelperList = 256;

// Everything needed to make a scene again; what a scene code holds.
struct SceneRecipe {
    std::string SetName;  // the set's name in the set index, which is also its folder's name
    SceneOptions Options; // SetDirectory and SearchHost belong to the installation: codes leave them out
    uint32_t Seed = 0;    // the scene's own random sequence
    std::vector<SceneRowId> ReRolls; // in the order applied; the r-th draws from ReRollSeed(Seed, r)
    uint32_t ContentHash = 0;        // of the set's content the scene was drawn from (kContentHashBits)
    std::vector<SceneLock> Locks;    // applied after the draw, before the re-rolls
    // A set with decks: the seed their rounds are shuffled from and where each deck stood
    // before the scene (rising by deck; a deck not named had dealt nothing).
    bool Dealt = false;
    uint32_t DeckSeed = 0;
    std::vector<DeckPosition> Decks;
};

struct SceneParticipant {
    std::string Text;                     // as shown: a drawn empty entry reads "Unknown" in harem mode
    std::string Picture;                  // picture file name in the set's folder, or empty
    std::optional<std::string> Situation; // its own sexual situation, when drawn for each
    uint32_t Entry = 0;                   // index of the drawn entry in the section's list
    // In a set with tags: the tags of the drawn entry and of its own situation ("#she #noble"),
    // never shown.
    std::string Tags;
    std::string SituationTags;
};

struct SceneSection {
    int32_t Number = 0; // the section's number in the set
    std::string Name;
    bool InTotalForm = false; // harem rows: the participants share the wanted count
    std::vector<SceneParticipant> Participants;
};

// One drawn scene: its rows, and the recipe that makes it again.
struct Scene {
    SceneRecipe Recipe;
    SceneLabels Labels;
    std::string MainLead;
    std::vector<SceneSection> Sections;   // the ticked sections, in rising number
    long long Count = 1;                  // the count row: the participants plus the main lead,
                                          // sections of things (not people) left out
    std::string Setting;                  // the Scene row
    std::optional<std::string> Situation; // the situation row, when one is drawn for the scene
    // In a set with tags: the tags of the entries drawn for the rows above, never shown.
    bool Tagged = false;
    std::string MainLeadTags;
    std::string SettingTags;
    std::string SituationTags;
    // In a set with templates: the entries as drawn of the texts above that are expansions, by
    // the text's place in the scene, so that a re-roll draws from the entries and keeps every
    // other text's expansion. The texts above are what a user sees, links included; pictures
    // were found by the entries when drawn.
    std::map<uint64_t, std::string> TemplateEntries;
    // In a set with tags: the pronoun a text took from what its expansion drew, its own entry
    // having none, by the text's place; a lock of its row keeps it.
    std::map<uint64_t, std::string> DrawnPronouns;
    // What the writer is told once about how the scene was drawn (a rule that could not be
    // kept, a deck shuffled again): the window's status bar, the command line's standard error.
    // Never part of the report.
    std::vector<std::string> Notes;
    // A set with decks: where each deck stands after the scene and its re-rolls.
    std::vector<DeckPosition> DeckEnds;

    bool Harem() const { return Recipe.Options.Harem; }
};

} // namespace quorvane
