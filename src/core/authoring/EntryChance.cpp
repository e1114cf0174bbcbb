// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/EntryChance.h"

#include "core/setstore/EntryTags.h"

#include <cmath>
#include <cstdio>

namespace quorvane {

namespace {

// Puts into words how likely a list entry is to be drawn, from its own weight and the sum of the
// list's weights. The overload taking a whole list adds up EntryChanceWeight and hands the sum to
// the one taking a total.
WeightedEntry Split(std::string_view entry, bool weighted, bool tagged) {
    return SplitEntry(entry, weighted, tagged);
}

} // namespace

uint32_t EntryChanceWeight(std::string_view entry, bool weighted, bool tagged) {
    const WeightedEntry e = Split(entry, weighted, tagged);
    return e.Text.empty() ? 0 : e.Weight;
}

std::string EntryChanceText(const std::vector<std::string>& entries, size_t line, bool weighted,
                            bool tagged) {
    if (line >= entries.size())
        return {};
    // Wider than the 32-bit weights, so that a long list cannot overflow the sum.
    uint64_t total = 0;
    for (const std::string& entry : entries)
        total += EntryChanceWeight(entry, weighted, tagged);
    return EntryChanceText(entries[line], total, weighted, tagged);
}

std::string EntryChanceText(std::string_view entry, uint64_t total, bool weighted, bool tagged) {
    const WeightedEntry own = Split(entry, weighted, tagged);
    if (own.Text.empty())
        return {};
    if (own.Weight == 0)
        return "0%, never drawn";
    // The total must include this entry's weight; then it is above zero here and the division
    // below is sound.
    if (total == own.Weight)
        return "100%, every time";
    const double chance = static_cast<double>(own.Weight) / static_cast<double>(total);
    char percent[32];
    // One decimal, more for the rare entries of long lists so that none reads as 0.
    std::snprintf(percent, sizeof percent, chance >= 0.001 ? "%.1f%%" : "%.2g%%", chance * 100);
    if (chance > 0.5)
        return std::string(percent) + ", more often than not";
    // Weight 3 of 10 gives 3.33, so "30.0%, about 1 in 3".
    const double oneIn = std::round(1 / chance);
    char text[96];
    std::snprintf(text, sizeof text, "%s, about 1 in %.0f", percent, oneIn);
    return text;
}

} // namespace quorvane
