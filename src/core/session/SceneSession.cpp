// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/SceneSession.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/setstore/SetFiles.h"

namespace quorvane {

SceneFromCode MakeSceneFromCode(std::string_view code, const std::string& setsDir,
                                const std::string& searchHost) {
    SceneRecipe recipe = DecodeSceneCode(code);
    if (!FileExists(SetDefinitionPath(setsDir, recipe.SetName)))
        throw QuorvaneError("The scene code names the set \"" + recipe.SetName +
                            "\", which does not exist in this installation.");
    SceneFromCode made;
    made.Set = LoadSceneSet(setsDir, recipe.SetName);
    recipe.Options.SetDirectory = SetDirectory(setsDir, recipe.SetName);
    recipe.Options.SearchHost = searchHost;
    made.Scene = ReplayScene(made.Set, recipe);
    made.SetChanged = made.Scene.Recipe.ContentHash != recipe.ContentHash;
    return made;
}

} // namespace quorvane
