// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/MappedFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// What a ListView keeps a list in. Handed from one list to the next, it lets a run of lists
// reuse memory that is already paged in instead of faulting in fresh pages for each.
struct ListStorage {
    std::string Bytes;            // the list in its first bytes; what lies past them is not the list's
    std::vector<uint32_t> Starts; // scratch for the starts of the entries
};

// A list's bytes held whole, with the start of every entry: the entries of ParseListText as
// views, for reading a large list to draw a few of its entries without a string for each.
class ListView {
public:
    using PieceFn = std::function<void(std::string_view)>;

    ListView() = default;
    // eachPiece, when given, sees the bytes in order in pieces of a few hundred KiB, each just
    // after it was indexed: a second look at them while they are still in the cache.
    explicit ListView(std::string bytes, const PieceFn& eachPiece = {});
    // The list in the first length bytes of storage.Bytes.
    ListView(ListStorage storage, size_t length, const PieceFn& eachPiece = {});
    // The list in a mapped file, its index in storage.Starts.
    ListView(MappedFile file, ListStorage storage, const PieceFn& eachPiece = {});

    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const;
    std::string_view Bytes() const {
        return file_.Mapped() ? file_.Bytes() : std::string_view(bytes_.data(), length_);
    }
    // Whether the mapped file was found shortened by another program since it was indexed.
    bool Cut() const { return file_.Cut(); }

    // The storage back for the next list; the view is empty afterwards.
    ListStorage TakeStorage();

private:
    void Index(const PieceFn& eachPiece);
    size_t Start(size_t i) const { return narrow_.empty() ? static_cast<size_t>(wide_[i]) : narrow_[i]; }

    std::string bytes_;
    size_t length_ = 0;
    MappedFile file_; // when mapped, the bytes instead of bytes_
    // count_ + 1 starts, the last one past the final line end; four bytes each unless the
    // list is too large for that.
    std::vector<uint32_t> narrow_;
    std::vector<uint64_t> wide_;
    size_t count_ = 0;
};

// The list file at path read whole; QuorvaneError "Unable to open file" as LoadListFile.
ListView LoadListView(const std::string& path);

} // namespace quorvane
