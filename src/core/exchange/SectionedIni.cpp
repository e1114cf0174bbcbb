// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/SectionedIni.h"

#include "core/platform/Files.h"
#include "core/platform/IniNumber.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// The key name of a line: the text before its first "="; none for a line without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, eq);
}

bool IsPositiveDecimal(std::string_view s) {
    if (s.empty() || s[0] < '1' || s[0] > '9')
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Hash of a key name folded to ASCII lower case, computed without copying it.
uint32_t FoldedHash(std::string_view key) {
    uint64_t h = 1469598103934665603ull;
    for (char c : key) {
        h ^= static_cast<unsigned char>(AsciiLower(c));
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

// The number a key names when it is written as WriteNumberedList writes it ("1", "2", ...,
// no sign or leading zero, at most nine digits); 0 for any other key. Such a key equals no
// other spelling, so it can be looked up by its number alone.
uint32_t NumberedKey(std::string_view key) {
    if (key.empty() || key.size() > 9 || key[0] < '1' || key[0] > '9')
        return 0;
    uint32_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
}

// The first CR or LF in b[from, to), or to; eight bytes at a time where the byte order allows.
size_t FindLineEnd(const char* b, size_t from, size_t to) {
    size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101ull;
        constexpr uint64_t highs = 0x8080808080808080ull;
        for (; i + 8 <= to; i += 8) {
            uint64_t x;
            std::memcpy(&x, b + i, 8);
            const uint64_t cr = x ^ (ones * '\r');
            const uint64_t lf = x ^ (ones * '\n');
            // The lowest flagged byte is the first that equals either; later flags may be false.
            const uint64_t hit = ((cr - ones) & ~cr & highs) | ((lf - ones) & ~lf & highs);
            if (hit)
                return i + static_cast<size_t>(std::countr_zero(hit) >> 3);
        }
    }
    while (i < to && b[i] != '\r' && b[i] != '\n')
        ++i;
    return i;
}

// A file loaded with sections still to be read from it: kept open, so that a file renamed or
// replaced meanwhile is still the one loaded.
class TSourceFile {
public:
    explicit TSourceFile(const std::string& path) : file_(path), loaded_(file_.Status()) {}

    uint64_t Size() const { return static_cast<uint64_t>(loaded_.st_size); }

    // Reads bytes at offset; what the file no longer holds is an error.
    size_t Read(char* to, size_t size, uint64_t offset) const {
        const size_t n = file_.ReadAt(to, size, offset);
        if (n == 0)
            throw OpenError(file_.Path());
        return n;
    }

    // A file changed in place since it was loaded would give lines that no longer belong to
    // the sections found then.
    void CheckUnchanged() const {
        struct stat now;
        if (::fstat(file_.Fd(), &now) != 0 || now.st_size != loaded_.st_size ||
            now.st_mtim.tv_sec != loaded_.st_mtim.tv_sec || now.st_mtim.tv_nsec != loaded_.st_mtim.tv_nsec)
            throw OpenError(file_.Path());
    }

    // One reading buffer kept between reads, so that each does not fault in fresh memory.
    mutable std::unique_ptr<char[]> Spare;
    mutable size_t SpareSize = 0;

private:
    ReadOnlyFile file_;
    struct stat loaded_;
};

// The non-empty lines of a text, or of a range of a file read in pieces of 1 MiB. Lines end at
// CR LF, LF or a lone CR; as empty lines are skipped, any run of line ends is one.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : buf_(text.data()), filled_(text.size()) {}
    // stopAtCtrlZ: a Ctrl-Z character ends the text.
    TLineReader(const TSourceFile& file, uint64_t begin, uint64_t end, bool stopAtCtrlZ = false)
        : file_(&file), bufAt_(begin), next_(begin), end_(end), stopAtCtrlZ_(stopAtCtrlZ) {
        // A range smaller than a piece is read in one go into a buffer of its size.
        const size_t wanted = static_cast<size_t>(std::clamp<uint64_t>(end - begin, 1, kPiece));
        if (file.Spare && file.SpareSize >= wanted) {
            own_ = std::move(file.Spare);
            size_ = file.SpareSize;
        } else {
            own_.reset(new char[wanted]);
            size_ = wanted;
        }
        buf_ = own_.get();
    }
    ~TLineReader() {
        if (file_ && own_ && (!file_->Spare || file_->SpareSize < size_)) {
            file_->Spare = std::move(own_);
            file_->SpareSize = size_;
        }
    }
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next non-empty line and the offset where it starts (in the file, or in the text).
    bool Next(std::string_view& line, uint64_t& at) {
        for (;;) {
            while (start_ < filled_ && (buf_[start_] == '\r' || buf_[start_] == '\n'))
                ++start_;
            const size_t e = FindLineEnd(buf_, start_, filled_);
            if (e < filled_ || (e > start_ && next_ >= end_)) {
                line = std::string_view(buf_ + start_, e - start_);
                at = bufAt_ + start_;
                start_ = e;
                return true;
            }
            if (next_ >= end_)
                return false;
            Fill();
        }
    }
    bool Next(std::string_view& line) {
        uint64_t at;
        return Next(line, at);
    }
    // Passes over the lines up to the next that starts with c, which Next then gives, without
    // looking for their ends.
    void SkipToLineStartingWith(char c) {
        for (;;) {
            for (size_t from = start_; const void* hit = std::memchr(buf_ + from, c, filled_ - from);) {
                const size_t b = static_cast<size_t>(static_cast<const char*>(hit) - buf_);
                if (b == start_ ? atLineStart_ : (buf_[b - 1] == '\r' || buf_[b - 1] == '\n')) {
                    start_ = b;
                    return;
                }
                from = b + 1;
            }
            if (filled_ > start_)
                atLineStart_ = buf_[filled_ - 1] == '\r' || buf_[filled_ - 1] == '\n';
            start_ = filled_;
            if (next_ >= end_)
                return;
            Fill();
        }
    }
    // Where the text ended: the range's end, or an earlier Ctrl-Z.
    uint64_t End() const { return end_; }

private:
    static constexpr size_t kPiece = size_t{1} << 20;

    void Fill() {
        const size_t keep = filled_ - start_;
        if (keep == size_) { // one line fills the buffer: twice the room
            std::unique_ptr<char[]> bigger(new char[size_ * 2]);
            std::memcpy(bigger.get(), buf_ + start_, keep);
            own_ = std::move(bigger);
            size_ *= 2;
        } else if (keep > 0) {
            std::memmove(own_.get(), buf_ + start_, keep);
        }
        buf_ = own_.get();
        bufAt_ += start_;
        start_ = 0;
        filled_ = keep;
        size_t got =
            file_->Read(own_.get() + filled_,
                        static_cast<size_t>(std::min<uint64_t>(size_ - filled_, end_ - next_)), next_);
        if (stopAtCtrlZ_)
            if (const void* z = std::memchr(own_.get() + filled_, '\x1A', got)) {
                got = static_cast<size_t>(static_cast<const char*>(z) - (own_.get() + filled_));
                end_ = next_ + got;
            }
        filled_ += got;
        next_ += got;
    }

    const TSourceFile* file_ = nullptr;
    std::unique_ptr<char[]> own_;
    size_t size_ = 0;
    const char* buf_ = nullptr;
    size_t start_ = 0;
    size_t filled_ = 0;
    uint64_t bufAt_ = 0; // offset of buf_[0]
    uint64_t next_ = 0;  // offset of the next byte to read
    uint64_t end_ = 0;
    bool stopAtCtrlZ_ = false;
    bool atLineStart_ = true; // start_ begins a line, where it is no line end
};

// A section loaded from a file keeps its text in memory up to this size, and beyond it only
// where it stands in the file.
constexpr size_t kKeptSectionBytes = 4096;

// "Count" as WriteNumberedList writes it: decimal digits, no sign, no leading zero.
std::optional<int32_t> PlainCount(std::string_view s) {
    if (s.empty() || s.size() > 10 || (s[0] == '0' && s.size() > 1))
        return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace

// One section: its raw lines in order, and an index from key name (ignoring ASCII case) to the
// lines that carry it, so that key look-ups do not scan the section. Removed lines stay in
// place as tombstones until they outnumber the live ones, so removing keys shifts nothing.
//
// A section loaded from a file starts as a range of the file: its lines are the non-empty lines
// there, kept as text when the section is small and read again from the still open file when it
// is large. They are copied into Lines only when the section is written, merged by the hook, or
// looked up by key; reading the range in order needs none of that.
struct TSection {
    std::string Name;
    std::vector<std::string> Lines;
    std::vector<bool> Removed; // empty while no line was removed
    size_t RemovedCount = 0;
    bool Materialised = true;
    // While not Materialised, the lines are those of Range, or of File from FileBegin to FileEnd.
    std::string_view Range;
    std::shared_ptr<const TSourceFile> File;
    uint64_t FileBegin = 0;
    uint64_t FileEnd = 0;

    // The lines while not Materialised.
    TLineReader Reader() const {
        if (!File)
            return TLineReader(Range);
        File->CheckUnchanged();
        return TLineReader(*File, FileBegin, FileEnd);
    }
    uint64_t RangeBytes() const { return File ? FileEnd - FileBegin : Range.size(); }

    size_t LiveCount() const {
        if (!Materialised) {
            if (!rangeCount_) {
                size_t n = 0;
                TLineReader r = Reader();
                for (std::string_view l; r.Next(l);)
                    ++n;
                rangeCount_ = n;
            }
            return *rangeCount_;
        }
        return Lines.size() - RemovedCount;
    }
    bool IsLive(size_t i) const { return Removed.empty() || !Removed[i]; }

    // f gets each line as a view, valid until the section changes or f returns.
    template <class F> void ForEachLive(F&& f) const {
        if (!Materialised) {
            TLineReader r = Reader();
            for (std::string_view l; r.Next(l);)
                f(l);
            return;
        }
        for (size_t i = 0; i < Lines.size(); ++i)
            if (IsLive(i))
                f(std::string_view(Lines[i]));
    }

    void Materialise() {
        if (Materialised)
            return;
        Lines.reserve(LiveCount());
        ForEachLive([&](std::string_view line) { Lines.emplace_back(line); });
        Materialised = true;
        Range = {};
        File.reset();
        rangeCount_.reset();
    }

    // Position of the first live line with that key name.
    std::optional<size_t> Find(std::string_view key) {
        Materialise();
        if (key.empty())
            return std::nullopt;
        if (!indexed_)
            BuildIndex();
        const Chain* c = FindChain(key);
        if (!c)
            return std::nullopt;
        return c->Head;
    }

    void Append(std::string line) {
        Materialise();
        Lines.push_back(std::move(line));
        if (!Removed.empty())
            Removed.push_back(false);
        if (!indexed_)
            return;
        if (Lines.size() * 2 > numbered_.size())
            DropIndex(); // rebuilt with room for more numbered keys on the next look-up
        else
            IndexLine(Lines.size() - 1);
    }

    // Replaces a line that Find returned by one with the same key name.
    void Replace(size_t pos, std::string line) { Lines[pos] = std::move(line); }

    // Removes the line at pos, which Find(key) returned.
    void RemoveFound(size_t pos, std::string_view key) {
        if (Removed.empty())
            Removed.assign(Lines.size(), false);
        if (uint32_t n = NumberedKey(key); n != 0 && n < numbered_.size()) {
            Chain& c = numbered_[n];
            c.Head = next_[pos];
            if (c.Head == kNone)
                c.Tail = kNone;
        } else {
            const size_t i = FindSlot(key);
            slots_[i].Lines.Head = next_[pos];
            if (slots_[i].Lines.Head == kNone)
                EraseSlot(i);
        }
        Removed[pos] = true;
        Lines[pos] = std::string();
        ++RemovedCount;
        if (RemovedCount > 1024 && RemovedCount > LiveCount())
            Compact();
    }

    // Drops the tombstones; the index is rebuilt on the next look-up.
    void Compact() {
        Materialise();
        if (RemovedCount == 0)
            return;
        size_t out = 0;
        for (size_t i = 0; i < Lines.size(); ++i) {
            if (!Removed[i]) {
                if (out != i)
                    Lines[out] = std::move(Lines[i]);
                ++out;
            }
        }
        Lines.resize(out);
        Removed = {};
        RemovedCount = 0;
        DropIndex();
    }

    void DropIndex() {
        indexed_ = false;
        slots_ = {};
        numbered_ = {};
        next_ = {};
        used_ = 0;
    }

private:
    // Line positions in the index are 32-bit to keep it small; no section comes near that size.
    using Pos = uint32_t;
    static constexpr Pos kNone = static_cast<Pos>(-1);

    // The lines of one key name, linked through next_ in file order.
    struct Chain {
        Pos Head = kNone; // kNone: no line
        Pos Tail = kNone;
    };
    // Open addressing with linear probing, for keys other than numbered ones.
    struct Slot {
        Chain Lines;
        uint32_t Hash = 0;
    };

    std::vector<Slot> slots_;
    std::vector<Chain> numbered_; // numbered keys below its size, by number: no hashing
    std::vector<Pos> next_;       // per line: the next line with the same key name
    size_t used_ = 0;
    bool indexed_ = false;
    mutable std::optional<size_t> rangeCount_;

    size_t Mask() const { return slots_.size() - 1; }
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    size_t FindSlot(std::string_view key) const {
        const uint32_t hash = FoldedHash(key);
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = slots_[i];
            if (s.Lines.Head == kNone)
                return kNoSlot;
            if (s.Hash == hash && EqualsIgnoreAsciiCase(*KeyName(Lines[s.Lines.Head]), key))
                return i;
        }
    }

    Chain* FindChain(std::string_view key) {
        if (uint32_t n = NumberedKey(key); n != 0 && n < numbered_.size())
            return numbered_[n].Head == kNone ? nullptr : &numbered_[n];
        const size_t i = FindSlot(key);
        return i == kNoSlot ? nullptr : &slots_[i].Lines;
    }

    Slot& FreeSlot(uint32_t hash) {
        size_t i = hash & Mask();
        while (slots_[i].Lines.Head != kNone)
            i = (i + 1) & Mask();
        return slots_[i];
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot());
        for (const Slot& s : old)
            if (s.Lines.Head != kNone)
                FreeSlot(s.Hash) = s;
    }

    void IndexLine(size_t pos) {
        if (next_.size() < Lines.size())
            next_.resize(Lines.size(), kNone);
        next_[pos] = kNone;
        auto key = KeyName(Lines[pos]);
        if (!key || key->empty())
            return;
        const Pos p = static_cast<Pos>(pos);
        if (Chain* c = FindChain(*key)) {
            next_[c->Tail] = p;
            c->Tail = p;
            return;
        }
        if (uint32_t n = NumberedKey(*key); n != 0 && n < numbered_.size()) {
            numbered_[n] = Chain{p, p};
            return;
        }
        if ((used_ + 1) * 2 > slots_.size())
            Grow();
        const uint32_t hash = FoldedHash(*key);
        FreeSlot(hash) = Slot{Chain{p, p}, hash};
        ++used_;
    }

    void BuildIndex() {
        DropIndex();
        next_.assign(Lines.size(), kNone);
        // Room for twice as many lines as now: the index is rebuilt only when the section doubles.
        numbered_.assign(Lines.size() * 4 + 16, Chain());
        slots_.assign(8, Slot());
        indexed_ = true;
        for (size_t i = 0; i < Lines.size(); ++i)
            if (IsLive(i))
                IndexLine(i);
    }

    // Backward-shift deletion keeps every probe sequence unbroken.
    void EraseSlot(size_t i) {
        for (size_t j = (i + 1) & Mask(); slots_[j].Lines.Head != kNone; j = (j + 1) & Mask()) {
            const size_t home = slots_[j].Hash & Mask();
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot();
        --used_;
    }
};

// The sections in file order, with an index by name ignoring ASCII case. Names are unique after
// every public operation (loading merges duplicates), so a look-up has one answer; the last
// section found is tried first, as runs of operations stay in one section.
class TSectionList {
public:
    std::vector<std::unique_ptr<TSection>> Items;
    // The loaded texts that sections not yet materialised are ranges of; a deque, so that adding
    // one moves none of the others.
    std::deque<std::string> Texts;

    TSection* Find(std::string_view name) {
        if (last_ < Items.size() && EqualsIgnoreAsciiCase(Items[last_]->Name, name))
            return Items[last_].get();
        if (!namesValid_) {
            byName_.clear();
            byName_.reserve(Items.size());
            for (size_t i = 0; i < Items.size(); ++i)
                byName_.try_emplace(AsciiLowerCopy(Items[i]->Name), i);
            namesValid_ = true;
        }
        auto it = byName_.find(AsciiLowerCopy(name));
        if (it == byName_.end())
            return nullptr;
        last_ = it->second;
        return Items[last_].get();
    }

    TSection& Add(std::string name) {
        Items.push_back(std::make_unique<TSection>());
        Items.back()->Name = std::move(name);
        if (namesValid_)
            byName_.try_emplace(AsciiLowerCopy(Items.back()->Name), Items.size() - 1);
        last_ = Items.size() - 1;
        return *Items.back();
    }

    // After Items changed other than through Add.
    void NamesChanged() {
        namesValid_ = false;
        last_ = 0;
    }

private:
    std::unordered_map<std::string, size_t> byName_;
    bool namesValid_ = false;
    size_t last_ = 0;
};

TSectionedIniFile::TSectionedIniFile(const std::string& fileName)
    : sections_(std::make_unique<TSectionList>()) {
    if (!fileName.empty() && FileExists(fileName)) {
        LoadRanges(fileName);
        sections_->NamesChanged();
        DropDuplicateSections();
    }
}

TSectionedIniFile::~TSectionedIniFile() = default;

void TSectionedIniFile::LoadRanges(const std::string& fileName) {
    // Lines stay as read, so a section is only where its lines stand: small ones are kept, large
    // ones read again from the file, which stays open, when they are used.
    auto file = std::make_shared<const TSourceFile>(fileName);
    TLineReader reader(*file, 0, file->Size(), true);
    TSection* current = nullptr;
    std::string kept;
    bool inFile = false;
    uint64_t bodyAt = 0;
    auto finish = [&](uint64_t endAt) {
        if (!current)
            return;
        if (inFile) {
            current->File = file;
            current->FileBegin = bodyAt;
            current->FileEnd = endAt;
        } else {
            current->Range = sections_->Texts.emplace_back(std::move(kept));
        }
        kept.clear();
        inFile = false;
    };
    std::string_view line;
    uint64_t at = 0;
    for (;;) {
        if (inFile) // only a header ends it
            reader.SkipToLineStartingWith('[');
        if (!reader.Next(line, at))
            break;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            finish(at);
            sections_->Items.push_back(std::make_unique<TSection>());
            current = sections_->Items.back().get();
            current->Name = std::string(line.substr(1, line.size() - 2));
            current->Materialised = false;
            bodyAt = at + line.size();
            continue;
        }
        if (!current || inFile)
            continue;
        kept.append(line).push_back('\n');
        if (kept.size() > kKeptSectionBytes) {
            inFile = true;
            std::string().swap(kept);
        }
    }
    finish(reader.End());
}

void TSectionedIniFile::DropDuplicateSections() {
    auto& items = sections_->Items;
    if (items.size() < 2)
        return;
    // The first of two equal names survives.
    std::unordered_map<std::string, size_t> survivor;
    survivor.reserve(items.size());
    std::vector<bool> drop(items.size(), false);
    bool any = false;
    for (size_t i = 0; i < items.size(); ++i) {
        auto [it, added] = survivor.try_emplace(AsciiLowerCopy(items[i]->Name), i);
        if (added)
            continue;
        any = true;
        drop[i] = true;
    }
    if (!any)
        return;
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (!drop[i]) {
            if (out != i)
                items[out] = std::move(items[i]);
            ++out;
        }
    items.resize(out);
    sections_->NamesChanged();
}

std::string TSectionedIniFile::Format() const {
    size_t size = 0;
    for (const auto& s : sections_->Items) {
        if (s->LiveCount() == 0)
            continue;
        size += s->Name.size() + 6;
        s->ForEachLive([&](std::string_view l) { size += l.size() + 2; });
    }
    std::string out;
    out.reserve(size);
    for (const auto& s : sections_->Items) {
        if (s->LiveCount() == 0)
            continue;
        out += '[';
        out += s->Name;
        out += "]\r\n";
        s->ForEachLive([&](std::string_view l) {
            out += l;
            out += "\r\n";
        });
        out += "\r\n";
    }
    return out;
}

std::string TSectionedIniFile::ReadString(std::string_view section, std::string_view key,
                                          std::string_view def) const {
    TSection* s = sections_->Find(section);
    if (!s)
        return std::string(def);
    auto pos = s->Find(key);
    if (!pos)
        return std::string(def);
    const std::string& line = s->Lines[*pos];
    return line.substr(line.find('=') + 1);
}

std::vector<std::string> TSectionedIniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const TSection* s = sections_->Find(section))
        s->ForEachLive([&](std::string_view line) {
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos)
                keys.emplace_back(line.substr(0, eq));
        });
    return keys;
}

void TSectionedIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    TSection* s = sections_->Find(section);
    if (!s)
        s = &sections_->Add(std::string(section));
    if (auto pos = s->Find(key))
        s->Replace(*pos, std::move(line));
    else
        s->Append(std::move(line));
}

int32_t TSectionedIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    return ParseIniInteger(ReadString(section, key, ""), IniHexRule::DollarOr0xAsBits).value_or(def);
}

void TSectionedIniFile::ReadNumberedList(std::string_view section, std::string_view def,
                                         const std::function<void(std::string_view)>& value,
                                         const std::function<void()>& restart) const {
    TSection* s = sections_->Find(section);
    if (!s)
        return;
    if (!s->Materialised) {
        // The layout WriteNumberedList writes, "Count" first and then "1" to "Count" in order, is
        // read in one pass over the range: there each key's first line is the one in its place.
        // Anything else is left to the rules below, which then start again.
        std::optional<int32_t> count;
        int64_t next = 1;
        bool plain = true;
        TLineReader reader = s->Reader();
        for (std::string_view line; (!count || next <= *count) && reader.Next(line);) {
            if (!count) {
                const size_t eq = line.find('=');
                if (eq == std::string_view::npos || !EqualsIgnoreAsciiCase(line.substr(0, eq), "Count") ||
                    !(count = PlainCount(line.substr(eq + 1)))) {
                    plain = false;
                    break;
                }
                continue;
            }
            // The key must be next's decimal form: no sign, no leading zero.
            int64_t key = 0;
            size_t digits = 0;
            while (digits < line.size() && digits < 11 && line[digits] >= '0' && line[digits] <= '9')
                key = key * 10 + (line[digits++] - '0');
            if (digits == 0 || line[0] == '0' || digits >= line.size() || line[digits] != '=' ||
                key != next) {
                plain = false;
                break;
            }
            value(line.substr(digits + 1));
            ++next;
        }
        if (plain && count && next > *count)
            return;
        if (next > 1)
            restart();
    }
    // A section cannot hold more numbered keys than lines, so a larger "Count" (a damaged or
    // hostile file) reads only as many entries as the section has lines: time and memory stay
    // bounded by the file instead of by a number it names.
    const int64_t n =
        std::min<int64_t>(ReadInteger(section, "Count", 0), static_cast<int64_t>(s->LiveCount()));
    for (int64_t i = 1; i <= n; ++i)
        value(ReadString(section, std::to_string(i), def));
}

void TSectionedIniFile::WriteNumberedList(std::string_view section, const std::vector<std::string>& list) {
    const int32_t oldCount = ReadInteger(section, "Count", 0);
    WriteString(section, "Count", std::to_string(list.size()));

    // Removing keys "1" to oldCount: only keys present can change anything, so a count far
    // above the section's size removes just the numbered keys in range that are there.
    TSection* s = sections_->Find(section);
    auto remove = [s](std::string_view key) {
        if (auto pos = s->Find(key))
            s->RemoveFound(*pos, key);
    };
    if (oldCount > 0 && static_cast<size_t>(oldCount) <= s->LiveCount()) {
        for (int32_t i = 1; i <= oldCount; ++i)
            remove(std::to_string(i));
    } else if (oldCount > 0) {
        std::unordered_set<std::string> present;
        s->ForEachLive([&](std::string_view l) {
            auto key = KeyName(l);
            if (key && IsPositiveDecimal(*key) && key->size() <= 10 &&
                std::stoll(std::string(*key)) <= static_cast<long long>(oldCount))
                present.emplace(*key);
        });
        for (const auto& key : present)
            remove(key);
    }

    if (s->LiveCount() == 1) {
        // Only the count line is left, so every numbered key is new: the lines are appended
        // in one go, without a look-up each, and the index is rebuilt when next needed.
        s->DropIndex();
        s->Lines.reserve(s->Lines.size() + list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            std::string line = std::to_string(i + 1);
            line.reserve(line.size() + 1 + list[i].size());
            line.append("=").append(list[i]);
            s->Append(std::move(line));
        }
    } else {
        for (size_t i = 0; i < list.size(); ++i)
            WriteString(section, std::to_string(i + 1), list[i]);
    }
}

} // namespace quorvane
