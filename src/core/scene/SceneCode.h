// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The newest layout EncodeSceneCode writes, for a scene whose locked rows hold their tags (3 for
// one of a set with decks, 2 for one with other locked rows, 1 for any other); DecodeSceneCode
// reads this one and every older one.
inline constexpr uint8_t kSceneCodeVersion = 4;

// The warning shown when a code is used on a set whose content differs from the one it was made on.
inline constexpr char kSetChangedWarning[] =
    "The set has changed since this code was made; the scene may differ.";

// The recipe as a short code of letters and digits in groups of four ("7K2M-Q9XD-...").
// SetDirectory and SearchHost are not held.
std::string EncodeSceneCode(const SceneRecipe& recipe);
inline std::string SceneCodeOf(const Scene& scene) {
    return EncodeSceneCode(scene.Recipe);
}

// The recipe of a code as typed: letter case, blanks and hyphens are ignored, and O, I and L
// read as 0, 1 and 1. QuorvaneError naming the code when it is mistyped, cut short, of an
// unknown layout, or does not decode; never a wrong recipe. Options.SetDirectory is empty and
// SearchHost the default: the caller fills them in from its installation.
SceneRecipe DecodeSceneCode(std::string_view code);

// The checked bytes of a code and back, for tests of the layout.
std::string FormatSceneCodeBytes(std::vector<uint8_t> payload);
std::vector<uint8_t> ParseSceneCodeBytes(std::string_view code);

} // namespace quorvane
