// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/RandomSource.h"
#include "core/scene/SceneDocument.h"
#include "core/scene/SceneOptions.h"
#include "core/setstore/SetLoading.h"

#include <string>
#include <vector>

namespace quorvane {

// The participant text of a drawn empty entry in harem mode.
inline constexpr char kUnknownParticipant[] = "Unknown";

// Draws one scene from the loaded set and returns its report. The section, sexual and
// situation lists are read from disk during the call (each file at most once). Throws
// QuorvaneError, returning nothing, when a list file cannot be read ("Unable to open file"),
// when an entry must be taken from an empty list or no main lead is chosen ("List index (%d)
// out of bounds"). The random source advances by the draws made, also on failure.
SceneDocument GenerateScene(const SceneOptions& options, const TSetsRecord& set,
                            const std::vector<std::string>& mainLeads, RandomSource& random);

} // namespace quorvane
