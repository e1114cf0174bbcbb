// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/scene/SceneGenerator.h"

#include <string>
#include <string_view>

namespace quorvane {

// The scene of a code, made again from the set it names in setsDir, with the installation's
// search host; Set is that set as loaded, for re-rolls. SetChanged: the set's content
// differs from the one the code was made on, so the scene may differ (show
// kSetChangedWarning). QuorvaneError when the code does not decode or names a set that does
// not exist; generation errors as for DrawScene.
struct SceneFromCode {
    quorvane::Scene Scene;
    SceneSet Set;
    bool SetChanged = false;
};
SceneFromCode MakeSceneFromCode(std::string_view code, const std::string& setsDir,
                                const std::string& searchHost);

} // namespace quorvane
