// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListCleanup.h"

#include "core/platform/CompareEntries.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {

// The first entry of each group of equal entries, in input order, with its collation key.
// The keys sit one after another in one buffer: a separate string per key would cost a header
// and an allocation each, more than the short keys of typical entries themselves.
struct FirstOccurrences {
    std::vector<size_t> indexes;
    std::string keyBytes;
    std::vector<size_t> keyEnds; // key k is keyBytes[keyEnds[k - 1], keyEnds[k])

    std::string_view Key(size_t k) const {
        const size_t begin = k == 0 ? 0 : keyEnds[k - 1];
        return std::string_view(keyBytes).substr(begin, keyEnds[k] - begin);
    }
};

// Equal entries have equal keys, so one hash look-up per entry replaces the search through
// everything kept so far. The open-addressing table is probed while the new key is still hot in
// the cache, keys of later equals are dropped at once, and the table grows with the entries kept
// rather than with the list, so lists full of repeats stay small.
FirstOccurrences FindFirstOccurrences(const std::vector<std::string>& lines) {
    struct Slot {
        size_t hash = 0;
        size_t kept = SIZE_MAX; // position in the result, SIZE_MAX when the slot is free
    };
    std::vector<Slot> slots(1024);
    auto place = [&](size_t hash, size_t kept) {
        const size_t mask = slots.size() - 1;
        size_t s = hash & mask;
        while (slots[s].kept != SIZE_MAX)
            s = (s + 1) & mask;
        slots[s] = {hash, kept};
    };

    FirstOccurrences result;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string key = CollationKey(lines[i]);
        const size_t hash = std::hash<std::string_view>{}(key);
        const size_t mask = slots.size() - 1;
        size_t s = hash & mask;
        for (; slots[s].kept != SIZE_MAX; s = (s + 1) & mask)
            if (slots[s].hash == hash && result.Key(slots[s].kept) == key)
                break;
        if (slots[s].kept != SIZE_MAX)
            continue;
        slots[s] = {hash, result.indexes.size()};
        result.indexes.push_back(i);
        result.keyBytes += key;
        result.keyEnds.push_back(result.keyBytes.size());
        if (result.indexes.size() * 2 > slots.size()) {
            std::vector<Slot> previous = std::exchange(slots, std::vector<Slot>(slots.size() * 2));
            for (const Slot& slot : previous)
                if (slot.kept != SIZE_MAX)
                    place(slot.hash, slot.kept);
        }
    }
    return result;
}

// The first eight bytes of a key as a number that orders like the bytes, so that most
// comparisons of the sort stay inside its own array instead of reaching into the key buffer.
uint64_t KeyPrefix(std::string_view key) {
    uint64_t prefix = 0;
    for (size_t b = 0; b < 8; ++b)
        prefix = (prefix << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
    return prefix;
}

} // namespace

std::vector<std::string> DeleteDuplicates(const std::vector<std::string>& lines) {
    FirstOccurrences first = FindFirstOccurrences(lines);
    std::vector<std::string> result;
    result.reserve(first.indexes.size());
    for (size_t i : first.indexes)
        result.push_back(lines[i]);
    return result;
}

std::vector<std::string> RemoveBlankLines(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(result),
                 [](const std::string& line) { return !line.empty(); });
    return result;
}

std::vector<std::string> SortEntries(const std::vector<std::string>& lines) {
    FirstOccurrences first = FindFirstOccurrences(lines);
    // No two kept keys are equal, so any sort gives the one ascending order.
    struct Ranked {
        uint64_t prefix;
        size_t kept;
    };
    std::vector<Ranked> order(first.indexes.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = {KeyPrefix(first.Key(k)), k};
    std::sort(order.begin(), order.end(), [&](const Ranked& a, const Ranked& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return first.Key(a.kept) < first.Key(b.kept);
    });
    std::vector<std::string> result;
    result.reserve(order.size());
    for (const Ranked& r : order)
        result.push_back(lines[first.indexes[r.kept]]);
    return result;
}

int LineAfterCleanup(const std::vector<std::string>& before, int line,
                     const std::vector<std::string>& after) {
    if (after.empty())
        return -1;
    const int last = static_cast<int>(after.size()) - 1;
    if (line < 0 || static_cast<size_t>(line) >= before.size())
        return std::clamp(line, 0, last);
    const std::string& entry = before[static_cast<size_t>(line)];
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] == entry)
            return static_cast<int>(i);
    for (size_t i = 0; i < after.size(); ++i)
        if (CompareEntries(after[i], entry) == 0)
            return static_cast<int>(i);
    return std::min(line, last);
}

} // namespace quorvane
