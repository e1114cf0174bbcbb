// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A few expansions of one entry, as the set editor previews it: drawn from the editor's own
// lists (SetContents, helper lists included), each from its own random sequence of seed; a
// reference to a row reads as the row's name in brackets ("[Lead]"), since there is no scene.
struct TemplatePreview {
    std::vector<std::string> Samples;
    std::string Error; // what stopped the expansion; then Samples is empty
};
TemplatePreview PreviewTemplate(const SetContents& set, std::string_view entry, const std::string& list,
                                uint32_t seed, int count);

} // namespace quorvane
