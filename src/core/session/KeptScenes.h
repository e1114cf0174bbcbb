// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/QuorvaneError.h"
#include "core/scene/Scene.h"
#include "core/setstore/SetFiles.h"

#include <string>

namespace quorvane {

// The file name of the kept scenes, beside the set index.
inline constexpr char kKeptScenesFileName[] = "Kept scenes.md";

std::string KeptScenesPath(const Installation& installation);

// Appends the scene as Markdown to the installation's kept scenes, headed by its set's name and
// when (a local time given by the caller), with its code. One transaction under the exclusive
// installation lock, so two programs keeping at once both add their scene, and on any failure
// the file stays as it was. An existing file that cannot be read is an error, so it is never
// replaced by a shorter one.
void AppendKeptScene(const Installation& installation, const Scene& scene, const std::string& when);

// What a failed keep tells the user: the file and the system's reason when there is one, else
// the error's own message.
std::string KeepFailedMessage(const std::string& path, const QuorvaneError& error);

} // namespace quorvane
