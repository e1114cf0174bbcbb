// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/CompareEntries.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// The first of each group of equal entries (CompareEntries), in input order.
std::vector<std::string> DeleteDuplicates(const std::vector<std::string>& lines);
// The entries that are not empty, in input order.
std::vector<std::string> RemoveBlankLines(const std::vector<std::string>& lines);
// Ascending by CompareEntries, without entries equal to an earlier one (the first is kept).
std::vector<std::string> SortEntries(const std::vector<std::string>& lines);

// The same in a set with tags, whose entries compare by their text without the tags: entries
// that differ only in their tags are duplicates, and the first one stays with its own tags.
std::vector<std::string> DeleteTaggedDuplicates(const std::vector<std::string>& lines);
std::vector<std::string> SortTaggedEntries(const std::vector<std::string>& lines);
// The tags ("#noble", each once, in the order met) that DeleteTaggedDuplicates and
// SortTaggedEntries would lose: carried by an entry they drop and not by the entry kept for it.
std::vector<std::string> TagsLostByCleanup(const std::vector<std::string>& lines);

// Where the entry on line of before stands in after, the result of a clean-up: its own line,
// else the line of the entry it was equal to; for an entry that is gone, the same line
// number, kept within after. -1 when after is empty.
int LineAfterCleanup(const std::vector<std::string>& before, int line, const std::vector<std::string>& after);

// The entries of a list given one at a time, each kept unless it is equal to one kept before:
// what DeleteDuplicates keeps, and in SortedOrder what SortEntries gives. The kept entries sit
// one after another in one buffer, so a list of a million entries needs neither a string per
// entry nor the list held whole.
class DistinctEntries {
public:
    // True when entry was kept, false when it equals an earlier one.
    bool Add(std::string_view entry);
    // As Add, with the position of the entry kept: entry's own, or the one it equals.
    std::pair<bool, size_t> Insert(std::string_view entry);

    size_t size() const { return starts_.size() - 1; }
    // The k-th kept entry, in the order given.
    std::string_view operator[](size_t k) const {
        return std::string_view(text_.get() + starts_[k], starts_[k + 1] - starts_[k]);
    }

    // The kept entries' positions, ascending by CompareEntries. It lets go of the look-up
    // table of Add, which a later Add builds again.
    std::vector<uint32_t> SortedOrder();

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t kept = 0; // position + 1; 0 when the slot is free
    };

    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    void Place(Slot slot);
    void Grow(size_t slotCount);
    void AppendText(std::string_view entry);

    EntryCollation collation_;
    // Grown by realloc, which moves a big block's pages instead of copying them: the text is
    // never held twice, nor its pages touched twice.
    std::unique_ptr<char, FreeBytes> text_;
    size_t textSize_ = 0, textCapacity_ = 0;
    std::vector<size_t> starts_{0};
    std::vector<Slot> slots_;
};

} // namespace quorvane
