// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneDocument.h"

namespace quorvane {

std::string SceneDocument::Text() const {
    // Adds up the exact final length first, so the appends never reallocate: lines "ab" and ""
    // give 4 + 2 = 6.
    size_t size = 0;
    for (const std::string& line : Lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace quorvane
