// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/RandomSource.h"
#include "core/scene/Scene.h"
#include "core/scene/SceneOptions.h"
#include "core/setstore/SetLoading.h"

#include <string>
#include <vector>

namespace quorvane {

// The participant text of a drawn empty entry in harem mode.
inline constexpr char kUnknownParticipant[] = "Unknown";

// A set as loaded for drawing: what the main window holds after loading it.
struct SceneSet {
    std::string Name; // as in the set index: the name of the set's folder
    TSetsRecord Record;
    std::vector<std::string> MainLeads;
};

// Loads the set named name under setsDir as the main window loads a picked set. QuorvaneError
// "Unable to open file" when its definition file or main-lead file is missing or unreadable.
SceneSet LoadSceneSet(const std::string& setsDir, const std::string& name);

// Draws one scene from its own seed. The section, sexual and situation lists are read from
// disk during the call (each file at most once). Throws QuorvaneError, returning nothing,
// when a list file cannot be read ("Unable to open file"), when an entry must be taken from an
// empty list or no main lead is chosen ("List index (%d) out of bounds"). The recipe holds
// the set's name, the options, the seed and the hash of the content read.
Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed);
// The same draw with the locked rows' texts put in place of what was drawn (a row the scene
// does not have is left out); the recipe records the locks, so its code makes it again. In a
// set with tags, locks that hold their tags stand in the draw itself: pronoun references and
// Exclude rules follow the locked rows, and nothing is drawn for them.
Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed,
                const std::vector<SceneLock>& locks);
// Where a session's decks stand before a scene: the seed their rounds are shuffled from, and
// how far each has dealt (a deck not named has dealt nothing).
struct DeckStart {
    uint32_t Seed = 0;
    std::vector<DeckPosition> Positions;
};
// The same draw in a set with decks, whose sections (and helper lists of DeckLists) deal the
// next cards of their decks: each entry once a round (as many times as its weight), every round
// shuffled anew; the scene's notes say when a deck ran out. A draw without a start deals from
// fresh decks shuffled from the scene's seed. Sets without decks draw as without a start.
Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed,
                const std::vector<SceneLock>& locks, const DeckStart& decks);
// The deck seed of a session's shuffle-th shuffle (from 0) of the run of runSeed.
uint32_t DeckSeed(uint32_t runSeed, uint64_t shuffle);
// Locks holding the scene's present texts of rows, and their tags in a set with tags; a whole
// harem section is each of its participants.
std::vector<SceneLock> LocksOf(const Scene& scene, const std::vector<SceneRowId>& rows);

// One scene drawn from the caller's random source, whose sequence continues from one draw to
// the next; the same draws as DrawScene from that state. The recipe holds the options only:
// no set name, seed or content hash.
Scene DrawSceneFrom(const SceneOptions& options, const TSetsRecord& set,
                    const std::vector<std::string>& mainLeads, RandomSource& random);

// Scene n (from 0) of a run: the first uses the run's seed itself, so a run of one scene
// draws exactly what the run's seed draws.
uint32_t SceneSeed(uint32_t runSeed, uint64_t n);
// The seed of the r-th re-roll (from 1) of the scene drawn from sceneSeed.
uint32_t ReRollSeed(uint32_t sceneSeed, uint64_t r);

// The rows of the scene that can be drawn again, in report order: the main lead, each section
// followed by each of its participants, the Scene row, the situation row when there is one.
std::vector<SceneRowId> SceneRows(const Scene& scene);
bool HasRow(const Scene& scene, const SceneRowId& row);

// The scene with one row drawn again and every other row kept; the count row follows. A row
// gets another text whenever its list can give one; a harem participant still never repeats
// a text of its section, and a drawn empty entry still reads "Unknown". The lists are read
// from disk; failures as for DrawScene. QuorvaneError when the scene has no such row.
Scene ReRollScene(const SceneSet& set, const Scene& scene, const SceneRowId& row);

// The scene of a recipe: drawn from its seed, then its re-rolls applied in order (a re-roll
// naming a row the scene no longer has, on a changed set, is kept in the recipe but changes
// nothing). Options.SetDirectory and SearchHost are taken from the recipe as given; ticks
// past the set's last section are dropped. Compare the result's ContentHash with the
// recipe's to know whether the set changed.
Scene ReplayScene(const SceneSet& set, const SceneRecipe& recipe);

} // namespace quorvane
