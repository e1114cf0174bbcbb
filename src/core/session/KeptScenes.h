// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/setstore/SetFiles.h"

#include <string>

namespace quorvane {

// The file name of the kept scenes, beside the set index.
inline constexpr char kKeptScenesFileName[] = "Kept scenes.md";

std::string KeptScenesPath(const Installation& installation);

// Appends the scene as Markdown, headed by its set's name and when (a local time given by the
// caller), with its code. The file is replaced atomically: on any failure it stays as it was.
// An existing file that cannot be read is an error, so it is never replaced by a shorter one.
void AppendKeptScene(const std::string& path, const Scene& scene, const std::string& when);

} // namespace quorvane
