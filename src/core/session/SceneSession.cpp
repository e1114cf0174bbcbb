// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/SceneSession.h"

#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneRender.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/SetIndex.h"

#include <algorithm>
#include <utility>

namespace quorvane {

// Makes, replays and re-rolls scenes for one installation and keeps the run's state. Generate,
// ReRollShown and Open all end in Add, which renders the scene and puts it in the history as the
// one shown. The counters drawn_ and shuffles_ combine with runSeed_ into the seeds of scenes and
// decks, while decks_ remembers per set how far its decks were dealt. The free functions take no
// lock themselves; the members that load, draw or replay hold the shared installation lock
// meanwhile.
SceneRecipe RecipeOfCode(std::string_view code, const std::string& setsDir, const std::string& searchHost) {
    SceneRecipe recipe = DecodeSceneCode(code);
    // The set list shows the index's spelling; a code typed with another letter case is the same set.
    const std::string index = InstallationOfSetsDir(setsDir).SetsIndexFile();
    if (FileExists(index)) {
        const std::vector<std::string> names = ReadSetIndex(index);
        // A name missing from the index stays as typed and is left for the file test below to
        // judge.
        if (const std::optional<size_t> at = FindSetName(names, recipe.SetName))
            recipe.SetName = names[*at];
    }
    // Tested after the spelling is settled, since the path is built from the name and a file
    // system may distinguish letter case.
    if (!FileExists(SetDefinitionPath(setsDir, recipe.SetName)))
        throw QuorvaneError("The scene code names the set \"" + recipe.SetName +
                            "\", which does not exist in this installation.");
    recipe.Options.SetDirectory = SetDirectory(setsDir, recipe.SetName);
    recipe.Options.SearchHost = searchHost;
    return recipe;
}

SceneFromCode MakeSceneFromCode(std::string_view code, const std::string& setsDir,
                                const std::string& searchHost) {
    const SceneRecipe recipe = RecipeOfCode(code, setsDir, searchHost);
    SceneFromCode made;
    made.Set = LoadSceneSet(setsDir, recipe.SetName);
    made.Scene = ReplayScene(made.Set, recipe);
    // The code's recipe carries the hash from when it was made, the replayed scene the hash of the
    // set as it is now.
    made.SetChanged = made.Scene.Recipe.ContentHash != recipe.ContentHash;
    return made;
}

SceneSession::SceneSession(Installation installation, uint32_t runSeed)
    : installation_(std::move(installation)), runSeed_(runSeed) {}

SceneSet SceneSession::LoadSet(const std::string& name) const {
    const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
    return LoadSceneSet(installation_.SetsDir(), name);
}

Scene SceneSession::DrawNext(const SceneSet& set, const SceneOptions& options,
                             const std::vector<SceneLock>& locks) {
    const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
    // Counted before the draw: a failed draw still uses up its seed, as the window always did.
    const uint32_t seed = SceneSeed(runSeed_, drawn_++);
    // Creates an empty list for a set not drawn before. The reference stays good because a
    // std::map does not move its elements.
    std::vector<DeckPosition>& decks = decks_[set.Name];
    Scene scene = DrawScene(set, options, seed, locks, DeckStart{DeckSeed(runSeed_, shuffles_), decks});
    // Reached only after a successful draw, so a draw that throws leaves the decks where they
    // stood.
    if (scene.Recipe.Dealt)
        decks = scene.DeckEnds;
    return scene;
}

// Both steps belong together: the new count changes DeckSeed, and old positions would refer to the
// previous order. It also keeps ReRollShown from merging positions of scenes dealt before the
// reshuffle.
void SceneSession::ReshuffleDecks() {
    ++shuffles_;
    decks_.clear();
}

const HistoryEntry& SceneSession::Generate(std::shared_ptr<const SceneSet> set, const SceneOptions& options,
                                           const std::vector<SceneLock>& locks) {
    // Drawn before set is moved from. If the draw throws, the history is unchanged.
    Scene scene = DrawNext(*set, options, locks);
    return Add(std::move(scene), std::move(set));
}

Scene SceneSession::ReRoll(const SceneSet& set, const Scene& scene, const SceneRowId& row) const {
    const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
    return ReRollScene(set, scene, row);
}

const HistoryEntry* SceneSession::ReRollShown(const SceneRowId& row) {
    const HistoryEntry* shown = history_.Current();
    if (!shown)
        return nullptr;
    // Holds the set through its own pointer, since shown leads into the history's vector, which
    // Add may reallocate.
    std::shared_ptr<const SceneSet> set = shown->Set;
    Scene scene = ReRoll(*set, shown->Scene, row);
    // A card dealt by the re-roll is not dealt again by the next scene of this shuffle.
    if (scene.Recipe.Dealt && scene.Recipe.DeckSeed == DeckSeed(runSeed_, shuffles_)) {
        std::vector<DeckPosition>& decks = decks_[set->Name];
        // Takes the further position for each deck, because the scene shown may be an older one.
        // With a deck at 7, a re-roll that ended at 5 leaves 7, and one that ended at 9 moves it
        // to 9.
        for (const DeckPosition& end : scene.DeckEnds) {
            auto it = std::find_if(decks.begin(), decks.end(),
                                   [&](const DeckPosition& d) { return d.Deck == end.Deck; });
            if (it == decks.end())
                decks.push_back(end);
            else
                it->Position = std::max(it->Position, end.Position);
        }
        // Decks appended above can be out of place, so the order by Deck is restored.
        std::sort(decks.begin(), decks.end(),
                  [](const DeckPosition& a, const DeckPosition& b) { return a.Deck < b.Deck; });
    }
    return &Add(std::move(scene), std::move(set));
}

SceneRecipe SceneSession::RecipeOfCode(std::string_view code, const std::string& searchHost) const {
    // Without the qualifier the name would find this member, which takes two arguments, and not
    // the free function.
    return quorvane::RecipeOfCode(code, installation_.SetsDir(), searchHost);
}

SceneFromCode SceneSession::SceneOfCode(std::string_view code, const std::string& searchHost) const {
    // One lock spans reading the index, loading the set and replaying it.
    const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
    return MakeSceneFromCode(code, installation_.SetsDir(), searchHost);
}

bool SceneSession::Open(std::shared_ptr<const SceneSet> set, const SceneRecipe& recipe) {
    // The lambda limits the lock to the replay, so it is released before the report is rendered.
    Scene scene = [&] {
        const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
        return ReplayScene(*set, recipe);
    }();
    // Must be read before scene is moved into Add.
    const bool changed = scene.Recipe.ContentHash != recipe.ContentHash;
    Add(std::move(scene), std::move(set));
    return changed;
}

std::string SceneSession::KeptScenesPath() const {
    return quorvane::KeptScenesPath(installation_);
}

std::optional<KeepResult> SceneSession::Keep(const std::string& when, const std::string& note) const {
    if (const HistoryEntry* shown = history_.Current())
        return KeepScene(installation_, shown->Scene, when, note);
    return std::nullopt;
}

const HistoryEntry& SceneSession::Add(Scene scene, std::shared_ptr<const SceneSet> set) {
    HistoryEntry entry;
    // The report and the code are both made from scene, so they come before the move.
    entry.Lines = RenderReport(scene).Lines;
    entry.Code = SceneCodeOf(scene);
    entry.Scene = std::move(scene);
    entry.Set = std::move(set);
    history_.Add(std::move(entry));
    // The reference points into the history and may not outlast the next Add.
    return *history_.Current();
}

} // namespace quorvane
