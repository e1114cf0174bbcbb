// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneCode.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/setstore/SetFiles.h"

#include <algorithm>
#include <limits>

namespace quorvane {

// Scene code layout.
//
// A code is a byte string written in base 32: the bits of the bytes, first byte first and
// highest bit first, cut into 5-bit symbols (the last one padded with zero bits) from the
// alphabet 0-9 A-Z without I, L, O and U, in groups of four joined by "-". Reading ignores
// letter case, blanks and hyphens, reads O as 0 and I, L as 1, and refuses padding bits that
// are not zero or a leftover that a whole symbol could hold.
//
// Bytes, in this order ("varint": 7 bits a byte, lowest group first, high bit set on every
// byte but the last; "zigzag": 0, -1, 1, -2, ... as 0, 1, 2, 3, ...):
//   1 byte   layout version: 1, 2 for a scene with locked rows, 3 for a scene of a set with
//            decks, 4 for a scene whose locked rows hold their tags. A later layout takes the
//            next number;
//   readers keep the
//            code for every older version, so old codes still open.
//   1 byte   flags: 1 Harem, 2 InTotal, 4 RandomMainLead, 8 GenerateSexual, 16 SexualForEach,
//            32 GenerateSetting, 64 UseTableColors, 128 UseItemColors
//   varint   HaremCount, zigzag
//   varint   MainLeadIndex, zigzag (-1: none chosen)
//   varint   N, the number of section ticks (at most 256), then ceil(N / 8) bytes: tick i is
//            bit (i mod 8) of byte (i div 8)
//   4 bytes  seed, highest byte first
//   3 bytes  content hash (kContentHashBits), highest byte first
//   varint   length of the set name, then its bytes
//   varint   number of re-rolls, then each as a varint kind (0 main lead, 1 Scene row,
//            2 situation row, 3 section, 4 participant), for 3 and 4 a varint section number,
//            for 4 a varint participant place from 0
//   (version 2 only) varint number of locked rows, then each as a re-roll's row followed by
//            its text (varint length, bytes). A recipe without locks is written as version 1,
//            so its code stays what it always was.
//   (version 3 only) the locked rows as in version 2, any number of them; 4 bytes deck seed,
//            highest byte first; varint number of decks that had dealt, then each as a varint
//            deck (rising) and a varint position above 0. Only a set with decks writes it.
//   (version 4 only) varint number of locked rows (above 0), then each as in version 2
//            followed by its tags (varint length, bytes); 1 byte: 1 when the set has decks,
//            then the deck fields of version 3, else 0. Only locks of a set with tags write it.
//   2 bytes  CRC-16 (polynomial 0x1021, start 0xFFFF) of every byte before it, highest first
// Numbers take no more bytes than they need, so every recipe has exactly one code.
// Nothing may follow. The CRC finds every changed character and every pair of swapped ones.

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kGroup = 4;

uint16_t Crc16(const std::vector<uint8_t>& bytes, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

int SymbolValue(char c) {
    switch (c) {
    case 'o':
    case 'O':
        return 0;
    case 'i':
    case 'I':
    case 'l':
    case 'L':
        return 1;
    default:
        break;
    }
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (int v = 0; v < 32; ++v)
        if (kAlphabet[v] == upper)
            return v;
    return -1;
}

bool IsSeparator(char c) {
    return c == '-' || c == ' ' || c == '\t';
}

QuorvaneError Mistyped(std::string_view code) {
    return QuorvaneError("\"" + std::string(code) +
                         "\" is not a scene code: a character is wrong or missing.");
}

class Writer {
public:
    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            bytes_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes_.push_back(static_cast<uint8_t>(v));
    }
    void Zigzag(int32_t v) { Varint(v < 0 ? (uint64_t(-(int64_t{v} + 1)) << 1) | 1 : uint64_t(v) << 1); }
    void BigEndian(uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(const std::string& s) {
        Varint(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads fields of a checked payload; any field that runs past the end or out of its range
// fails, so that a code either gives its exact recipe or an error.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, std::string_view code) : bytes_(bytes), code_(code) {}

    uint8_t Byte() {
        if (at_ >= bytes_.size())
            throw Mistyped(code_);
        return bytes_[at_++];
    }
    uint64_t Varint(uint64_t max) {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = Byte();
            // One code per recipe: a number takes no more bytes than it needs.
            if (shift > 56 || (shift > 0 && b == 0))
                throw Mistyped(code_);
            v |= uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80))
                break;
        }
        if (v > max)
            throw Mistyped(code_);
        return v;
    }
    int32_t Zigzag() {
        const uint64_t v = Varint(uint64_t{std::numeric_limits<uint32_t>::max()});
        return (v & 1) ? static_cast<int32_t>(-static_cast<int64_t>(v >> 1) - 1)
                       : static_cast<int32_t>(v >> 1);
    }
    uint64_t BigEndian(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    std::string Text() {
        const uint64_t size = Varint(bytes_.size());
        std::string s;
        for (uint64_t i = 0; i < size; ++i)
            s += static_cast<char>(Byte());
        return s;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    std::string_view code_;
    size_t at_ = 0;
};

enum Flag : uint8_t {
    kHarem = 1,
    kInTotal = 2,
    kRandomMainLead = 4,
    kGenerateSexual = 8,
    kSexualForEach = 16,
    kGenerateSetting = 32,
    kUseTableColors = 64,
    kUseItemColors = 128,
};

SceneRowId ReadRow(Reader& in) {
    SceneRowId row;
    const uint64_t kind = in.Varint(4);
    row.Row = static_cast<SceneRowId::Kind>(kind);
    if (kind >= 3)
        row.Section = static_cast<int32_t>(in.Varint(kMaxSections - 1));
    if (kind == 4)
        row.Participant = static_cast<int32_t>(in.Varint(std::numeric_limits<int32_t>::max()));
    return row;
}

void WriteRow(Writer& out, const SceneRowId& row) {
    const auto kind = static_cast<uint8_t>(row.Row);
    out.Varint(kind);
    if (kind >= 3)
        out.Varint(static_cast<uint32_t>(row.Section));
    if (kind == 4)
        out.Varint(static_cast<uint32_t>(row.Participant));
}

SceneRecipe ReadFields(Reader& in, std::string_view code, uint8_t version) {
    SceneRecipe r;
    SceneOptions& o = r.Options;
    const uint8_t flags = in.Byte();
    o.Harem = flags & kHarem;
    o.InTotal = flags & kInTotal;
    o.RandomMainLead = flags & kRandomMainLead;
    o.GenerateSexual = flags & kGenerateSexual;
    o.SexualForEach = flags & kSexualForEach;
    o.GenerateSetting = flags & kGenerateSetting;
    o.UseTableColors = flags & kUseTableColors;
    o.UseItemColors = flags & kUseItemColors;
    o.HaremCount = in.Zigzag();
    o.MainLeadIndex = in.Zigzag();
    const auto ticks = static_cast<size_t>(in.Varint(kMaxSections));
    o.SectionChecked.assign(ticks, false);
    for (size_t byte = 0; byte * 8 < ticks; ++byte) {
        const uint8_t bits = in.Byte();
        for (size_t bit = 0; bit < 8; ++bit) {
            const bool on = (bits >> bit) & 1;
            if (byte * 8 + bit < ticks)
                o.SectionChecked[byte * 8 + bit] = on;
            else if (on)
                throw Mistyped(code);
        }
    }
    r.Seed = static_cast<uint32_t>(in.BigEndian(4));
    r.ContentHash = static_cast<uint32_t>(in.BigEndian(kContentHashBits / 8));
    r.SetName = in.Text();
    // A name that is no folder of its own would reach outside the installation's sets.
    if (!IsBareName(r.SetName) || r.SetName.find('\0') != std::string::npos)
        throw Mistyped(code);
    const uint64_t reRolls = in.Varint(std::numeric_limits<uint32_t>::max());
    for (uint64_t i = 0; i < reRolls; ++i)
        r.ReRolls.push_back(ReadRow(in));
    if (version >= 2) {
        const uint64_t locks = in.Varint(std::numeric_limits<uint32_t>::max());
        for (uint64_t i = 0; i < locks; ++i) {
            SceneLock lock;
            lock.Row = ReadRow(in);
            lock.Text = in.Text();
            if (version == 4)
                lock.Tags = in.Text();
            r.Locks.push_back(std::move(lock));
        }
        // Versions 2 and 4 are only written for locks.
        if ((version == 2 || version == 4) && r.Locks.empty())
            throw Mistyped(code);
    }
    const bool dealt = version == 3 || (version == 4 && in.Varint(1) == 1);
    if (dealt) {
        r.Dealt = true;
        r.DeckSeed = static_cast<uint32_t>(in.BigEndian(4));
        const uint64_t decks = in.Varint(std::numeric_limits<uint32_t>::max());
        for (uint64_t i = 0; i < decks; ++i) {
            DeckPosition d;
            d.Deck = static_cast<int32_t>(in.Varint(uint64_t{kDeckOfHelperList} + 0x7FFFFF));
            d.Position = in.Varint(std::numeric_limits<uint64_t>::max());
            // One code per recipe: decks rising, only those that dealt.
            if (d.Position == 0 || (!r.Decks.empty() && r.Decks.back().Deck >= d.Deck))
                throw Mistyped(code);
            r.Decks.push_back(d);
        }
    }
    if (!in.AtEnd())
        throw Mistyped(code);
    return r;
}

} // namespace

std::string FormatSceneCodeBytes(std::vector<uint8_t> payload) {
    const uint16_t crc = Crc16(payload, payload.size());
    payload.push_back(static_cast<uint8_t>(crc >> 8));
    payload.push_back(static_cast<uint8_t>(crc));
    std::string symbols;
    uint32_t buffer = 0;
    int bits = 0;
    for (const uint8_t b : payload) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            symbols += kAlphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0)
        symbols += kAlphabet[(buffer << (5 - bits)) & 31];
    std::string code;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (i > 0 && i % kGroup == 0)
            code += '-';
        code += symbols[i];
    }
    return code;
}

std::vector<uint8_t> ParseSceneCodeBytes(std::string_view code) {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : code) {
        if (IsSeparator(c))
            continue;
        const int v = SymbolValue(c);
        if (v < 0)
            throw QuorvaneError("\"" + std::string(code) +
                                "\" is not a scene code: scene codes hold only letters and digits.");
        buffer = (buffer << 5) | static_cast<uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer >> (bits - 8)));
            bits -= 8;
        }
    }
    // The encoder pads with fewer than five zero bits.
    if (bits >= 5 || (buffer & ((1u << bits) - 1)) != 0 || bytes.size() < 3)
        throw Mistyped(code);
    const size_t size = bytes.size() - 2;
    if (Crc16(bytes, size) != ((bytes[size] << 8) | bytes[size + 1]))
        throw Mistyped(code);
    bytes.resize(size);
    return bytes;
}

std::string EncodeSceneCode(const SceneRecipe& recipe) {
    const SceneOptions& o = recipe.Options;
    Writer out;
    const bool lockTags = std::any_of(recipe.Locks.begin(), recipe.Locks.end(),
                                      [](const SceneLock& lock) { return lock.Tags.has_value(); });
    out.Byte(lockTags ? 4 : recipe.Dealt ? 3 : recipe.Locks.empty() ? 1 : 2);
    out.Byte(static_cast<uint8_t>(
        (o.Harem ? kHarem : 0) | (o.InTotal ? kInTotal : 0) | (o.RandomMainLead ? kRandomMainLead : 0) |
        (o.GenerateSexual ? kGenerateSexual : 0) | (o.SexualForEach ? kSexualForEach : 0) |
        (o.GenerateSetting ? kGenerateSetting : 0) | (o.UseTableColors ? kUseTableColors : 0) |
        (o.UseItemColors ? kUseItemColors : 0)));
    out.Zigzag(o.HaremCount);
    out.Zigzag(o.MainLeadIndex);
    // The generator reads no tick past the last section a set can have.
    const size_t ticks = std::min(o.SectionChecked.size(), size_t{kMaxSections});
    out.Varint(ticks);
    for (size_t byte = 0; byte * 8 < ticks; ++byte) {
        uint8_t bits = 0;
        for (size_t bit = 0; bit < 8 && byte * 8 + bit < ticks; ++bit)
            if (o.SectionChecked[byte * 8 + bit])
                bits = static_cast<uint8_t>(bits | (1u << bit));
        out.Byte(bits);
    }
    out.BigEndian(recipe.Seed, 4);
    out.BigEndian(recipe.ContentHash, kContentHashBits / 8);
    out.Text(recipe.SetName);
    out.Varint(recipe.ReRolls.size());
    for (const SceneRowId& row : recipe.ReRolls)
        WriteRow(out, row);
    if (!recipe.Locks.empty() || recipe.Dealt) {
        out.Varint(recipe.Locks.size());
        for (const SceneLock& lock : recipe.Locks) {
            WriteRow(out, lock.Row);
            out.Text(lock.Text);
            if (lockTags)
                out.Text(lock.Tags.value_or(""));
        }
    }
    if (lockTags)
        out.Varint(recipe.Dealt ? 1 : 0);
    if (recipe.Dealt) {
        out.BigEndian(recipe.DeckSeed, 4);
        out.Varint(recipe.Decks.size());
        for (const DeckPosition& d : recipe.Decks) {
            out.Varint(static_cast<uint32_t>(d.Deck));
            out.Varint(d.Position);
        }
    }
    return FormatSceneCodeBytes(std::move(out.Bytes()));
}

SceneRecipe DecodeSceneCode(std::string_view code) {
    const std::vector<uint8_t> bytes = ParseSceneCodeBytes(code);
    Reader in(bytes, code);
    const uint8_t version = in.Byte();
    if (version >= 1 && version <= kSceneCodeVersion)
        return ReadFields(in, code, version);
    if (version < 1)
        throw Mistyped(code);
    throw QuorvaneError("The scene code \"" + std::string(code) +
                        "\" was made by a newer Quorvane than this one, which cannot read it.");
}

} // namespace quorvane
