// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A list's bytes held whole, with the start of every entry: the entries of ParseListText as
// views, for reading a large list to draw a few of its entries without a string for each.
class ListView {
public:
    ListView() = default;
    // eachPiece, when given, sees the bytes in order in pieces of a few hundred KiB, each just
    // after it was indexed: a second look at them while they are still in the cache.
    explicit ListView(std::string bytes, const std::function<void(std::string_view)>& eachPiece = {});

    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const;
    const std::string& Bytes() const { return bytes_; }

private:
    size_t Start(size_t i) const { return narrow_.empty() ? static_cast<size_t>(wide_[i]) : narrow_[i]; }

    std::string bytes_;
    // count_ + 1 starts, the last one past the final line end; four bytes each unless the
    // list is too large for that.
    std::vector<uint32_t> narrow_;
    std::vector<uint64_t> wide_;
    size_t count_ = 0;
};

// The list file at path read whole; QuorvaneError "Unable to open file" as LoadListFile.
ListView LoadListView(const std::string& path);

} // namespace quorvane
