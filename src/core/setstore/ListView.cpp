// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListView.h"

#include "core/platform/Files.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane {

namespace {

constexpr size_t kPiece = size_t{256} << 10; // a multiple of kBlock
constexpr size_t kBlock = 64;

#if defined(__SSE2__)
// Bit i set where p[i] is c, for the 64 bytes at p.
uint64_t BytesEqual(const char* p, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    uint64_t mask = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * lane));
        mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))} << (16 * lane);
    }
    return mask;
}
#endif

// The starts after the line ends in [from, to), a block of 64 bytes at a time where it can:
// with entries of a few bytes a branch per byte is most of the cost of reading a list.
template <typename Offset>
size_t IndexRange(const char* p, size_t n, size_t from, size_t to, std::vector<Offset>& starts) {
    size_t i = from;
#if defined(__SSE2__)
    for (; i + kBlock <= to; i += kBlock) {
        const uint64_t lf = BytesEqual(p + i, '\n');
        const uint64_t cr = BytesEqual(p + i, '\r');
        // A CR followed by an LF ends its line at the LF.
        uint64_t lfNext = lf >> 1;
        if (i + kBlock < n && p[i + kBlock] == '\n')
            lfNext |= uint64_t{1} << 63;
        for (uint64_t ends = lf | (cr & ~lfNext); ends != 0; ends &= ends - 1)
            starts.push_back(static_cast<Offset>(i + static_cast<size_t>(__builtin_ctzll(ends)) + 1));
    }
#endif
    for (; i < to; ++i) {
        const char c = p[i];
        // Most bytes are text: one comparison passes them.
        if (c > '\r' || (c != '\r' && c != '\n'))
            continue;
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        starts.push_back(static_cast<Offset>(i + 1));
    }
    return i; // past to when a CR LF straddles it
}

template <typename Offset>
void IndexLines(std::string_view bytes, std::vector<Offset>& starts, const ListView::PieceFn& eachPiece) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    starts.clear();
    starts.push_back(0);
    size_t i = 0;
    for (size_t piece = 0; piece < n; piece += kPiece) {
        const size_t end = std::min(n, piece + kPiece);
        if (i < end)
            i = IndexRange(p, n, i, end, starts);
        if (eachPiece)
            eachPiece(bytes.substr(piece, end - piece));
    }
    // A final line without a line end is an entry too; a final line end adds none.
    if (n > 0 && p[n - 1] != '\r' && p[n - 1] != '\n')
        starts.push_back(static_cast<Offset>(n));
}

} // namespace

ListView::ListView(std::string bytes, const PieceFn& eachPiece) : bytes_(std::move(bytes)) {
    length_ = bytes_.size();
    Index(eachPiece);
}

ListView::ListView(ListStorage storage, size_t length, const PieceFn& eachPiece)
    : bytes_(std::move(storage.Bytes)), length_(std::min(length, bytes_.size())),
      narrow_(std::move(storage.Starts)) {
    Index(eachPiece);
}

ListView::ListView(MappedFile file, ListStorage storage, const PieceFn& eachPiece)
    : length_(file.Bytes().size()), file_(std::move(file)), narrow_(std::move(storage.Starts)) {
    Index(eachPiece);
}

void ListView::Index(const PieceFn& eachPiece) {
    if (length_ < std::numeric_limits<uint32_t>::max()) {
        IndexLines(Bytes(), narrow_, eachPiece);
        count_ = narrow_.size() - 1;
    } else {
        narrow_.clear();
        IndexLines(Bytes(), wide_, eachPiece);
        count_ = wide_.size() - 1;
    }
}

ListStorage ListView::TakeStorage() {
    ListStorage storage{std::move(bytes_), std::move(narrow_)};
    *this = ListView();
    return storage;
}

std::string_view ListView::operator[](size_t i) const {
    const size_t start = Start(i);
    size_t end = Start(i + 1);
    // An entry holds no CR or LF, so what ends it is the line end: CR LF, CR or LF.
    const std::string_view bytes = Bytes();
    if (end > start && bytes[end - 1] == '\n')
        --end;
    if (end > start && bytes[end - 1] == '\r')
        --end;
    return bytes.substr(start, end - start);
}

ListView LoadListView(const std::string& path) {
    return ListView(ReadFileBytes(path));
}

} // namespace quorvane
