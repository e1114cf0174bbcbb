// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListView.h"

#include "core/platform/Files.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

constexpr size_t kPiece = size_t{256} << 10;

template <typename Offset>
void IndexLines(const std::string& bytes, std::vector<Offset>& starts,
                const std::function<void(std::string_view)>& eachPiece) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    starts.push_back(0);
    size_t i = 0;
    for (size_t piece = 0; piece < n; piece += kPiece) {
        const size_t end = std::min(n, piece + kPiece);
        for (; i < end; ++i) {
            const char c = p[i];
            // Most bytes are text: one comparison passes them.
            if (c > '\r' || (c != '\r' && c != '\n'))
                continue;
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            starts.push_back(static_cast<Offset>(i + 1));
        }
        if (eachPiece)
            eachPiece(std::string_view(bytes).substr(piece, end - piece));
    }
    // A final line without a line end is an entry too; a final line end adds none.
    if (n > 0 && p[n - 1] != '\r' && p[n - 1] != '\n')
        starts.push_back(static_cast<Offset>(n));
}

} // namespace

ListView::ListView(std::string bytes, const std::function<void(std::string_view)>& eachPiece)
    : bytes_(std::move(bytes)) {
    if (bytes_.size() < std::numeric_limits<uint32_t>::max()) {
        IndexLines(bytes_, narrow_, eachPiece);
        count_ = narrow_.size() - 1;
    } else {
        IndexLines(bytes_, wide_, eachPiece);
        count_ = wide_.size() - 1;
    }
}

std::string_view ListView::operator[](size_t i) const {
    const size_t start = Start(i);
    size_t end = Start(i + 1);
    // An entry holds no CR or LF, so what ends it is the line end: CR LF, CR or LF.
    if (end > start && bytes_[end - 1] == '\n')
        --end;
    if (end > start && bytes_[end - 1] == '\r')
        --end;
    return std::string_view(bytes_).substr(start, end - start);
}

ListView LoadListView(const std::string& path) {
    return ListView(ReadFileBytes(path));
}

} // namespace quorvane
