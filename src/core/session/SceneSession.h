// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/scene/SceneGenerator.h"
#include "core/session/KeptScenes.h"
#include "core/session/SceneHistory.h"
#include "core/setstore/SetFiles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The recipe of a code as typed, ready to be made in the installation of setsDir: its set
// named as the set index spells it, Options.SetDirectory and SearchHost filled in.
// QuorvaneError when the code does not decode or names a set that does not exist.
SceneRecipe RecipeOfCode(std::string_view code, const std::string& setsDir, const std::string& searchHost);

// The scene of a code, made again from the set it names in setsDir, with the installation's
// search host; Set is that set as loaded, for re-rolls. SetChanged: the set's content
// differs from the one the code was made on, so the scene may differ (show
// kSetChangedWarning). QuorvaneError as for RecipeOfCode; generation errors as for DrawScene.
struct SceneFromCode {
    quorvane::Scene Scene;
    SceneSet Set;
    bool SetChanged = false;
};
SceneFromCode MakeSceneFromCode(std::string_view code, const std::string& setsDir,
                                const std::string& searchHost);

// One run of scenes, what the window and quorvane-cli share: the run's seed (scene n of the
// run is drawn from SceneSeed(runSeed, n), so its code makes it again), the scenes shown,
// re-rolls from the set a scene was drawn from, scenes of codes, and keeping a scene. Sets are
// read under the shared installation lock; the caller holds no lock of its own.
class SceneSession {
public:
    SceneSession(Installation installation, uint32_t runSeed);

    uint32_t RunSeed() const { return runSeed_; }
    const SceneHistory& History() const { return history_; }
    // Back and Forward through the history; false (and no move) at either end.
    bool GoBack() { return history_.GoBack(); }
    bool GoForward() { return history_.GoForward(); }
    // The scene shown; nullptr while the history is empty.
    const HistoryEntry* Shown() const { return history_.Current(); }

    // The set named name as loaded for drawing.
    SceneSet LoadSet(const std::string& name) const;
    // The run's next scene, with the locked rows' texts kept; the history is left as it is. A set
    // with decks deals on from where the session's last scene of it left them.
    Scene DrawNext(const SceneSet& set, const SceneOptions& options,
                   const std::vector<SceneLock>& locks = {});
    // The run's next scene, added to the history and shown.
    const HistoryEntry& Generate(std::shared_ptr<const SceneSet> set, const SceneOptions& options,
                                 const std::vector<SceneLock>& locks = {});
    // The scene with row drawn again from set; the history is left as it is.
    Scene ReRoll(const SceneSet& set, const Scene& scene, const SceneRowId& row) const;
    // The scene shown with row drawn again from the set it was drawn from, whichever set is
    // loaded now, added to the history and shown; nullptr when no scene is shown.
    const HistoryEntry* ReRollShown(const SceneRowId& row);

    // RecipeOfCode in this installation.
    SceneRecipe RecipeOfCode(std::string_view code, const std::string& searchHost) const;
    // MakeSceneFromCode in this installation; the history is left as it is.
    SceneFromCode SceneOfCode(std::string_view code, const std::string& searchHost) const;
    // The scene of recipe made again from set (the set the recipe names, as loaded), added to
    // the history and shown; true when the set changed since the code was made.
    bool Open(std::shared_ptr<const SceneSet> set, const SceneRecipe& recipe);

    // Every deck of the session is shuffled anew: the next scenes deal from fresh decks.
    void ReshuffleDecks();

    // The file of the kept scenes of this installation.
    std::string KeptScenesPath() const;
    // Keeps the scene shown (KeepScene), when being a local time; nothing while no scene is
    // shown. On failure the file stays as it was.
    std::optional<KeepResult> Keep(const std::string& when, const std::string& note = {}) const;

private:
    const HistoryEntry& Add(Scene scene, std::shared_ptr<const SceneSet> set);

    Installation installation_;
    uint32_t runSeed_ = 0;
    uint64_t drawn_ = 0;
    uint64_t shuffles_ = 0;
    std::map<std::string, std::vector<DeckPosition>> decks_; // by set name: where its decks stand
    SceneHistory history_;
};

} // namespace quorvane
