// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/RandomSource.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneOptions.h"
#include "core/setstore/SetLoading.h"

#include <string>
#include <vector>

namespace quorvane {

// The report of one scene drawn from the caller's random source, whose sequence continues
// from one generation to the next: what the window shows for a Generate from that state.
SceneDocument GenerateScene(const SceneOptions& options, const TSetsRecord& set,
                            const std::vector<std::string>& mainLeads, RandomSource& random);

} // namespace quorvane
