// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane {

// The highest weight an entry can carry.
inline constexpr uint32_t kMaxEntryWeight = 1000;

// An entry of a weighted set: its text as shown and how often it is drawn, relative to 1.
struct WeightedEntry {
    std::string_view Text;
    uint32_t Weight = 1;
    bool HasSuffix = false;
};

// Splits " ^N" (a blank or TAB, "^", a whole number from 0 to 1000) off the end of an entry.
// Anything else, "^1001" or "x^2" included, is ordinary text of weight 1.
WeightedEntry SplitWeight(std::string_view entry);

} // namespace quorvane
