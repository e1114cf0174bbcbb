// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/EntryWeight.h"

namespace quorvane {

WeightedEntry SplitWeight(std::string_view entry) {
    size_t digits = 0;
    while (digits < entry.size() && entry[entry.size() - 1 - digits] >= '0' &&
           entry[entry.size() - 1 - digits] <= '9')
        ++digits;
    // Digits, "^", and a blank before them; more than four digits cannot be 1000 or less.
    if (digits == 0 || digits > 4 || entry.size() < digits + 2)
        return {entry, 1, false};
    const size_t caret = entry.size() - digits - 1;
    const char blank = entry[caret - 1];
    if (entry[caret] != '^' || (blank != ' ' && blank != '\t'))
        return {entry, 1, false};
    uint32_t weight = 0;
    for (const char c : entry.substr(caret + 1))
        weight = weight * 10 + static_cast<uint32_t>(c - '0');
    if (weight > kMaxEntryWeight)
        return {entry, 1, false};
    return {entry.substr(0, caret - 1), weight, true};
}

} // namespace quorvane
