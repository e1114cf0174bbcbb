// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListCleanup.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Text.h"
#include "core/setstore/EntryTags.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {

uint32_t Hash32(uint64_t hash) {
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// An entry with twelve bytes of its collation key, which tell most entries of a list apart
// while the record stays as small as one with eight.
struct Ranked {
    uint64_t high;
    uint32_t low;
    uint32_t kept;

    bool operator<(const Ranked& other) const {
        if (high != other.high)
            return high < other.high;
        return low != other.low ? low < other.low : kept < other.kept;
    }
    bool SamePart(const Ranked& other) const { return high == other.high && low == other.low; }
};

constexpr size_t partSize = 12;
// Parts of keys made for a run of tied entries before their whole keys are made instead.
constexpr size_t deepestPart = 3;

void SetPart(Ranked& r, std::string_view entry, size_t depth, EntryCollation& collation) {
    unsigned char bytes[partSize];
    collation.KeyBytes(entry, depth * partSize, partSize, bytes);
    r.high = 0;
    for (size_t b = 0; b < 8; ++b)
        r.high = (r.high << 8) | bytes[b];
    r.low = 0;
    for (size_t b = 8; b < partSize; ++b)
        r.low = (r.low << 8) | bytes[b];
}

bool HasZeroByte(const Ranked& r) {
    for (int b = 0; b < 8; ++b)
        if (((r.high >> (8 * b)) & 0xFF) == 0)
            return true;
    for (int b = 0; b < 4; ++b)
        if (((r.low >> (8 * b)) & 0xFF) == 0)
            return true;
    return false;
}

// Ranks entries by their whole keys, made only for them.
template <class EntryAt> void SortByWholeKeys(Ranked* first, Ranked* last, EntryAt entryAt) {
    std::string keys;
    std::vector<size_t> ends;
    for (Ranked* r = first; r != last; ++r) {
        keys += CollationKey(entryAt(r->kept));
        ends.push_back(keys.size());
    }
    auto key = [&](size_t i) {
        const size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(keys).substr(begin, ends[i] - begin);
    };
    std::vector<uint32_t> byKey(static_cast<size_t>(last - first));
    for (uint32_t i = 0; i < byKey.size(); ++i)
        byKey[i] = i;
    std::sort(byKey.begin(), byKey.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    std::vector<Ranked> run(first, last);
    for (size_t i = 0; i < byKey.size(); ++i)
        first[i] = run[byKey[i]];
}

// Ranks entries whose keys agree before part depth by that part (made here unless depth is
// 0), then each run that ties again by the next part: most entries differ early in their keys,
// and the bytes of a key up to the first difference cost far less than the whole key of a long
// entry. A run whose keys end tied, or that ties too deep, is ranked by its whole keys.
template <class EntryAt>
void RankByKeyParts(Ranked* first, Ranked* last, size_t depth, EntryCollation& collation, EntryAt entryAt) {
    if (depth > 0)
        for (Ranked* r = first; r != last; ++r)
            SetPart(*r, entryAt(r->kept), depth, collation);
    std::sort(first, last);
    for (Ranked* i = first; i != last;) {
        Ranked* j = i + 1;
        while (j != last && j->SamePart(*i))
            ++j;
        if (j - i > 1) {
            if (HasZeroByte(*i) || depth + 1 == deepestPart)
                SortByWholeKeys(i, j, entryAt);
            else
                RankByKeyParts(i, j, depth + 1, collation, entryAt);
        }
        i = j;
    }
}

} // namespace

bool DistinctEntries::Add(std::string_view entry) {
    return Insert(entry).first;
}

std::pair<bool, size_t> DistinctEntries::Insert(std::string_view entry) {
    if (slots_.empty()) {
        size_t count = 1024;
        while (count < 2 * size() + 2)
            count *= 2;
        slots_.assign(count, Slot{});
        for (size_t k = 0; k < size(); ++k)
            Place({Hash32(collation_.Hash((*this)[k])), static_cast<uint32_t>(k + 1)});
    }
    // Equal entries have equal hashes, so one probe sequence replaces a search through
    // everything kept so far; the table grows with the entries kept rather than with the list.
    const uint32_t hash = Hash32(collation_.Hash(entry));
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    for (; slots_[s].kept != 0; s = (s + 1) & mask)
        if (slots_[s].hash == hash && collation_.Equal((*this)[slots_[s].kept - 1], entry))
            return {false, slots_[s].kept - 1};
    if (size() >= UINT32_MAX - 1)
        throw std::length_error("too many distinct entries");
    slots_[s] = {hash, static_cast<uint32_t>(size() + 1)};
    AppendText(entry);
    starts_.push_back(textSize_);
    if (size() * 2 > slots_.size())
        Grow(slots_.size() * 2);
    return {true, size() - 1};
}

void DistinctEntries::AppendText(std::string_view entry) {
    // entry is never a view of the kept text: an entry equal to a kept one is not appended.
    if (entry.size() > textCapacity_ - textSize_) {
        const size_t capacity = std::max({textCapacity_ * 2, textSize_ + entry.size(), size_t{1} << 16});
        char* grown = static_cast<char*>(std::realloc(text_.get(), capacity));
        if (grown == nullptr)
            throw std::bad_alloc();
        static_cast<void>(text_.release());
        text_.reset(grown);
        textCapacity_ = capacity;
    }
    if (!entry.empty())
        std::memcpy(text_.get() + textSize_, entry.data(), entry.size());
    textSize_ += entry.size();
}

void DistinctEntries::Place(Slot slot) {
    const size_t mask = slots_.size() - 1;
    size_t s = slot.hash & mask;
    while (slots_[s].kept != 0)
        s = (s + 1) & mask;
    slots_[s] = slot;
}

void DistinctEntries::Grow(size_t slotCount) {
    std::vector<Slot> previous = std::exchange(slots_, std::vector<Slot>(slotCount));
    for (const Slot& slot : previous)
        if (slot.kept != 0)
            Place(slot);
}

std::vector<uint32_t> DistinctEntries::SortedOrder() {
    std::vector<Slot>().swap(slots_);
    std::vector<Ranked> ranked(size());
    for (uint32_t k = 0; k < ranked.size(); ++k) {
        ranked[k].kept = k;
        SetPart(ranked[k], (*this)[k], 0, collation_);
    }
    RankByKeyParts(ranked.data(), ranked.data() + ranked.size(), 0, collation_,
                   [this](uint32_t k) { return (*this)[k]; });
    std::vector<uint32_t> order(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i)
        order[i] = ranked[i].kept;
    return order;
}

namespace {

// The plain and the tagged clean-ups differ only in the text two entries are compared by.
template <typename Key>
std::vector<std::string> KeepFirstOfEach(const std::vector<std::string>& lines, Key key) {
    DistinctEntries distinct;
    std::vector<std::string> result;
    for (const std::string& line : lines)
        if (distinct.Add(key(line)))
            result.push_back(line);
    return result;
}

template <typename Key>
std::vector<std::string> SortFirstOfEach(const std::vector<std::string>& lines, Key key) {
    DistinctEntries distinct;
    std::vector<size_t> source;
    for (size_t i = 0; i < lines.size(); ++i)
        if (distinct.Add(key(lines[i])))
            source.push_back(i);
    std::vector<std::string> result;
    result.reserve(source.size());
    for (uint32_t k : distinct.SortedOrder())
        result.push_back(lines[source[k]]);
    return result;
}

const std::string& WholeLine(const std::string& line) {
    return line;
}

std::string_view UntaggedText(const std::string& line) {
    return SplitTags(line).Text;
}

} // namespace

std::vector<std::string> DeleteDuplicates(const std::vector<std::string>& lines) {
    return KeepFirstOfEach(lines, WholeLine);
}

std::vector<std::string> RemoveBlankLines(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(result),
                 [](const std::string& line) { return !line.empty(); });
    return result;
}

std::vector<std::string> SortEntries(const std::vector<std::string>& lines) {
    return SortFirstOfEach(lines, WholeLine);
}

std::vector<std::string> DeleteTaggedDuplicates(const std::vector<std::string>& lines) {
    return KeepFirstOfEach(lines, UntaggedText);
}

std::vector<std::string> SortTaggedEntries(const std::vector<std::string>& lines) {
    return SortFirstOfEach(lines, UntaggedText);
}

std::vector<std::string> TagsLostByCleanup(const std::vector<std::string>& lines) {
    DistinctEntries distinct;
    std::vector<size_t> keptLine;
    std::vector<std::string> lost;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto [kept, at] = distinct.Insert(SplitTags(lines[i]).Text);
        if (kept) {
            keptLine.push_back(i);
            continue;
        }
        const std::string_view keeps = SplitTags(lines[keptLine[at]]).Tags;
        for (const std::string_view name : TagNames(SplitTags(lines[i]).Tags)) {
            std::string tag = "#" + std::string(name);
            if (!HasTag(keeps, name) && std::none_of(lost.begin(), lost.end(), [&](const std::string& t) {
                    return EqualsIgnoreAsciiCase(t, tag);
                }))
                lost.push_back(std::move(tag));
        }
    }
    return lost;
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
