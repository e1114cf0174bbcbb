// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/EntryChance.h"

#include "core/setstore/EntryWeight.h"

#include <cmath>
#include <cstdio>

namespace quorvane {

namespace {

WeightedEntry Split(const std::string& entry, bool weighted) {
    return weighted ? SplitWeight(entry) : WeightedEntry{entry, 1, false};
}

} // namespace

std::string EntryChanceText(const std::vector<std::string>& entries, size_t line, bool weighted) {
    if (line >= entries.size())
        return {};
    const WeightedEntry own = Split(entries[line], weighted);
    if (own.Text.empty())
        return {};
    if (own.Weight == 0)
        return "0%, never drawn";
    uint64_t total = 0;
    for (const std::string& entry : entries) {
        const WeightedEntry e = Split(entry, weighted);
        if (!e.Text.empty())
            total += e.Weight;
    }
    if (total == own.Weight)
        return "100%, every time";
    const double chance = static_cast<double>(own.Weight) / static_cast<double>(total);
    char percent[32];
    // One decimal, more for the rare entries of long lists so that none reads as 0.
    std::snprintf(percent, sizeof percent, chance >= 0.001 ? "%.1f%%" : "%.2g%%", chance * 100);
    if (chance > 0.5)
        return std::string(percent) + ", more often than not";
    const double oneIn = std::round(1 / chance);
    char text[96];
    std::snprintf(text, sizeof text, "%s, about 1 in %.0f", percent, oneIn);
    return text;
}

} // namespace quorvane
