// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSavedSet.h"

#include "core/exchange/ExchangeLayout.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/setstore/SetContentsLoad.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace quorvane {

namespace {

constexpr size_t kChunk = size_t{1} << 20;
// Entries up to this long are copied with copies of this fixed size, which need no call and
// may read past the entry: the read buffer has this many bytes to spare after a piece.
constexpr size_t kShortEntry = 32;

// A list file held open from the checks until it is written out, so the file checked is the
// file read.
class ListSource {
public:
    explicit ListSource(const std::string& path) : file_(path) {
        ::posix_fadvise(file_.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    const std::string& Path() const { return file_.Path(); }

    // Fills buffer from offset up to kChunk bytes; fewer only at the end of the file.
    size_t ReadAt(char* buffer, uint64_t offset) const {
        size_t got = 0;
        while (got < kChunk) {
            const size_t n = file_.ReadAt(buffer + got, kChunk - got, offset + got);
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }

private:
    ReadOnlyFile file_;
};

// A list file's entries are split at CR, LF or CR LF, a final line end adding none: so many
// entries as line ends, plus one for text after the last.
struct ListSize {
    uint64_t Entries = 0;
    uint64_t Bytes = 0;
    bool InBuffer = false; // the whole file is in the buffer after counting
};

// Bytes of w equal to the byte in every lane of pattern: their high bits set, no others.
uint64_t EqualBytes(uint64_t w, uint64_t pattern) {
    const uint64_t x = w ^ pattern;
    return ~(((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x) & 0x8080808080808080ull;
}

// Line ends in text: every CR, and every LF that does not follow a CR (afterCr: the byte
// before text was a CR). Eight bytes at a time, as the lists are counted before they are
// copied and a byte-by-byte loop would cost about as much as the copy.
uint64_t CountLineEnds(const char* text, size_t size, bool afterCr) {
    constexpr uint64_t kCr = 0x0D0D0D0D0D0D0D0Dull;
    constexpr uint64_t kLf = 0x0A0A0A0A0A0A0A0Aull;
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
    uint64_t ends = 0;
    uint64_t carry = afterCr ? 0x80 : 0; // a CR in the last byte, moved to the first
    size_t i = 0;
    while (i + 8 <= size) {
        // Each byte lane counts its line ends, up to 255 words before the lanes are summed.
        uint64_t lanes = 0;
        for (size_t block = 0; block < 255 && i + 8 <= size; ++block, i += 8) {
            uint64_t w;
            std::memcpy(&w, text + i, 8);
            if constexpr (std::endian::native == std::endian::big)
                w = __builtin_bswap64(w);
            const uint64_t cr = EqualBytes(w, kCr);
            const uint64_t lf = EqualBytes(w, kLf);
            lanes += (cr | (lf & ~((cr << 8) | carry))) >> 7;
            carry = cr >> 56;
        }
        const uint64_t pairs = (lanes & kLanes) + ((lanes >> 8) & kLanes);
        ends += (pairs * 0x0001000100010001ull) >> 48;
    }
    bool prevCr = carry != 0;
    for (; i < size; ++i) {
        ends += text[i] == '\r' || (text[i] == '\n' && !prevCr);
        prevCr = text[i] == '\r';
    }
    return ends;
}

ListSize CountEntries(const ListSource& list, char* buffer) {
    uint64_t ends = 0;
    uint64_t offset = 0;
    char last = '\n';
    for (;;) {
        const size_t n = list.ReadAt(buffer, offset);
        if (n == 0)
            break;
        ends += CountLineEnds(buffer, n, last == '\r');
        last = buffer[n - 1];
        offset += n;
        if (n < kChunk)
            break;
    }
    const bool textAfterLastEnd = offset > 0 && last != '\r' && last != '\n';
    return ListSize{ends + (textAfterLastEnd ? 1 : 0), offset, offset <= kChunk};
}

// The keys "1", "2", ... with their "=", counted up in place.
class NumberedKey {
public:
    NumberedKey() {
        buf_[kLast] = '1';
        buf_[kLast + 1] = '=';
    }
    std::string_view WithEqualSign() const { return {buf_ + begin_, kLast + 2 - begin_}; }
    void Next() {
        for (size_t i = kLast;; --i) {
            if (buf_[i] != '9') {
                ++buf_[i];
                return;
            }
            buf_[i] = '0';
            if (i == begin_) {
                buf_[--begin_] = '1';
                return;
            }
        }
    }

    // A copy of this size from the key's start stays inside the key's storage.
    static constexpr size_t kCopySize = 24;

private:
    static constexpr size_t kLast = 22;
    char buf_[kLast + 2 + kCopySize] = {};
    size_t begin_ = kLast;
};

size_t NextOf(const char* data, size_t size, char c, size_t from) {
    if (from >= size)
        return size;
    const void* p = std::memchr(data + from, c, size - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - data) : size;
}

// Writes the numbered lines of the list's entries, split as CountEntries counts them.
void WriteEntries(const ListSource& list, char* buffer, const ListSize& size, AtomicFileWriter& out) {
    NumberedKey key;
    uint64_t written = 0;
    bool inEntry = false;
    bool skipLf = false; // the last piece ended in a CR, which an LF at the next one's start joins
    uint64_t offset = 0;
    for (;;) {
        const size_t n =
            size.InBuffer ? static_cast<size_t>(size.Bytes - offset) : list.ReadAt(buffer, offset);
        if (n == 0)
            break;
        offset += n;
        size_t pos = 0;
        if (skipLf && buffer[0] == '\n')
            pos = 1;
        skipLf = false;
        // The next CR and LF are remembered, so each is searched for once.
        size_t cr = NextOf(buffer, n, '\r', pos);
        size_t lf = NextOf(buffer, n, '\n', pos);
        while (pos < n) {
            if (cr < pos)
                cr = NextOf(buffer, n, '\r', pos);
            if (lf < pos)
                lf = NextOf(buffer, n, '\n', pos);
            const size_t end = std::min(cr, lf);
            if (!inEntry && end < n && end - pos <= kShortEntry) {
                // Most entries are short: key, entry and line end go into the output at once.
                const std::string_view k = key.WithEqualSign();
                char* o = out.Room(NumberedKey::kCopySize + kShortEntry + 2);
                std::memcpy(o, k.data(), NumberedKey::kCopySize);
                std::memcpy(o + k.size(), buffer + pos, kShortEntry);
                std::memcpy(o + k.size() + (end - pos), "\r\n", 2);
                out.Advance(k.size() + (end - pos) + 2);
            } else {
                if (!inEntry) {
                    out.Write(key.WithEqualSign());
                    inEntry = true;
                }
                out.Write(std::string_view(buffer + pos, end - pos));
                if (end == n)
                    break; // the entry goes on in the next piece
                out.Write("\r\n");
                inEntry = false;
            }
            ++written;
            key.Next();
            if (end == cr && end + 1 == n)
                skipLf = true;
            pos = (end == cr && end + 1 == lf) ? end + 2 : end + 1;
        }
        if (size.InBuffer || n < kChunk)
            break;
    }
    if (inEntry) {
        out.Write("\r\n");
        ++written;
    }
    // The set's lists are read under the installation lock; only a program that ignores it can
    // change one between the count and the copy.
    if (written != size.Entries)
        throw QuorvaneError("The file \"" + list.Path() + "\" changed while it was exported.");
}

// The exchange file's sections as TSectionedIniFile builds them from the same writes: a
// section named again (ignoring ASCII case) is the first one, under its first spelling, and a
// numbered list written into it again replaces the earlier one. No key is written twice, and
// every key line is written before any list: a section is its key lines, then its list.
class SectionPlan {
public:
    void WriteString(std::string_view section, std::string_view key, std::string_view value) {
        std::string line;
        line.append(key).append("=").append(value);
        At(section).Lines.push_back(std::move(line));
    }
    void WriteNumberedList(std::string_view section, const ListSource& list) { At(section).List = &list; }

    void Write(AtomicFileWriter& out, char* buffer) const {
        for (const Section& s : sections_) {
            out.Write("[");
            out.Write(s.Name);
            out.Write("]\r\n");
            for (const std::string& l : s.Lines) {
                out.Write(l);
                out.Write("\r\n");
            }
            if (s.List) {
                const ListSize size = CountEntries(*s.List, buffer);
                out.Write("Count=");
                out.Write(std::to_string(size.Entries));
                out.Write("\r\n");
                WriteEntries(*s.List, buffer, size, out);
            }
            out.Write("\r\n");
        }
    }

private:
    struct Section {
        std::string Name;
        std::vector<std::string> Lines;
        const ListSource* List = nullptr;
    };

    Section& At(std::string_view name) {
        auto [it, added] = byName_.try_emplace(AsciiLowerCopy(name), sections_.size());
        if (added)
            sections_.push_back(Section{std::string(name), {}, nullptr});
        return sections_[it->second];
    }

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> byName_;
};

} // namespace

void ExportSavedSet(const std::string& destination, const std::string& setsDir,
                    const std::string& definitionPath) {
    // Every list is opened before anything is written, in the order a whole set is read, so
    // the same list is named when one cannot be read.
    std::vector<std::unique_ptr<ListSource>> lists;
    const SetContents set = LoadSetDefinition(setsDir, definitionPath, [&](const std::string& path) {
        lists.push_back(std::make_unique<ListSource>(path));
    });
    // The helper lists were opened last.
    const size_t helpers = lists.size() - set.HelperLists.size();
    SectionPlan plan;
    LayOutExchangeFile(
        plan, destination, set, LastExportedSection(set, helpers),
        [&](size_t k) -> const ListSource& { return *lists[k]; },
        [&](size_t h) -> const ListSource& { return *lists[helpers + h]; });

    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunk + kShortEntry);
    std::memset(buffer.get() + kChunk, 0, kShortEntry);
    AtomicFileWriter out(destination);
    plan.Write(out, buffer.get());
    out.Commit();
}

} // namespace quorvane
