// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

// How likely the entry on line (from 0) of a list is to be drawn for one participant: its
// weight (1 in a set without weights) over the weights of all non-empty entries. Texts such
// as "8.3%, about 1 in 12", "75.0%, more often than not", "100%, every time", "0%, never drawn"; empty for an
// empty line or a line past the end, which the draw never shows.
std::string EntryChanceText(const std::vector<std::string>& entries, size_t line, bool weighted);

} // namespace quorvane
