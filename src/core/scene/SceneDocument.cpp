// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneDocument.h"

namespace quorvane {

// Adds up the exact length first, so that appending never reallocates: "ab" and "c" with CR LF
// reserve 4 + 3 = 7; no lines give an empty text.
std::string SceneDocument::Text(std::string_view lineEnd) const {
    size_t size = 0;
    for (const std::string& line : Lines)
        size += line.size() + lineEnd.size();
    std::string text;
    text.reserve(size);
    for (const std::string& line : Lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

} // namespace quorvane
