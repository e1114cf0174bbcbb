// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The lines of one scene report. A section row is one line, however many participants it
// holds: its inner line breaks are characters of the line.
struct SceneDocument {
    std::vector<std::string> Lines;

    // Every line followed by CR LF: what the report view shows and Save To File writes.
    std::string Text() const { return Text("\r\n"); }
    // Every line followed by lineEnd.
    std::string Text(std::string_view lineEnd) const;
};

} // namespace quorvane
