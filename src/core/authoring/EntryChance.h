// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// How likely the entry on line (from 0) of a list is to be drawn for one participant: its
// weight (1 in a set without weights) over the weights of all non-empty entries. Texts such
// as "8.3%, about 1 in 12", "75.0%, more often than not", "100%, every time", "0%, never drawn"; empty for an
// empty line or a line past the end, which the draw never shows.
// tagged: the set's entries may end in tags, which come off before the weight.
std::string EntryChanceText(const std::vector<std::string>& entries, size_t line, bool weighted,
                            bool tagged = false);

// What one entry adds to the total of a list's weights: 0 for an entry the draw never shows.
uint32_t EntryChanceWeight(std::string_view entry, bool weighted, bool tagged = false);
// The text above for entry in a list whose weights add up to total: a caller that keeps the
// total need not look at every entry again when only the caret moves.
std::string EntryChanceText(std::string_view entry, uint64_t total, bool weighted, bool tagged = false);

} // namespace quorvane
