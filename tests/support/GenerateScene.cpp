// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GenerateScene.h"

#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"

namespace quorvane {

// Draws a scene and renders it as a report in one step. random is taken by reference, so each call
// advances the caller's sequence.
SceneDocument GenerateScene(const SceneOptions& options, const TSetsRecord& set,
                            const std::vector<std::string>& mainLeads, RandomSource& random) {
    return RenderReport(DrawSceneFrom(options, set, mainLeads, random));
}

} // namespace quorvane
