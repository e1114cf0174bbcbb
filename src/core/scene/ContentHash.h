// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane {

// A scene code holds this many bits of the hash of the set's content it was drawn from:
// enough to notice a change, short enough to type.
inline constexpr int kContentHashBits = 24;

// A fast, non-cryptographic hash that tells changed content from unchanged content. Each
// piece is added with its length, so ("ab", "c") and ("a", "bc") differ.
// A strong 64-bit finalizer: every input bit moves about half of the output bits.
uint64_t MixBits(uint64_t x);

class ContentHasher {
public:
    void Add(std::string_view bytes);
    void Add(uint64_t number);
    // Add(bytes) of bytes handed over in pieces of any size: BeginBytes with their whole size,
    // AddBytes for each piece in order, then EndBytes.
    void BeginBytes(uint64_t size);
    void AddBytes(std::string_view piece);
    void EndBytes();
    uint64_t Value() const;
    uint32_t Short() const; // the kContentHashBits low bits of Value()

private:
    void Word(uint64_t word);

    uint64_t state_ = 0x51ED270B27F1A3C5ull;
    uint64_t tail_ = 0; // the bytes after the last whole word, little-endian
    unsigned tailBytes_ = 0;
};

} // namespace quorvane
