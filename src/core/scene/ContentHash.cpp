// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/ContentHash.h"

#include <bit>
#include <cstring>

namespace quorvane {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Rotate(uint64_t x, int by) {
    return (x << by) | (x >> (64 - by));
}

// Eight bytes as a little-endian number on every machine, so a code's hash does not depend on
// where it was made.
uint64_t LittleEndianWord(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

} // namespace

uint64_t MixBits(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

void ContentHasher::Add(uint64_t number) {
    state_ = Rotate(state_ ^ MixBits(number + kMultiplier), 23) * kMultiplier;
}

void ContentHasher::Add(std::string_view bytes) {
    BeginBytes(bytes.size());
    AddBytes(bytes);
    EndBytes();
}

void ContentHasher::BeginBytes(uint64_t size) {
    Add(size);
    tail_ = 0;
    tailBytes_ = 0;
}

void ContentHasher::AddBytes(std::string_view bytes) {
    const char* p = bytes.data();
    size_t n = bytes.size();
    // Bytes left over from the last piece come first.
    while (tailBytes_ > 0 && tailBytes_ < 8 && n > 0) {
        tail_ |= uint64_t{static_cast<unsigned char>(*p++)} << (8 * tailBytes_++);
        --n;
    }
    if (tailBytes_ == 8) {
        Word(tail_);
        tail_ = 0;
        tailBytes_ = 0;
    }
    // One word a step: the state's chain of a rotate and a multiply is the whole cost.
    uint64_t state = state_;
    for (; n >= 8; p += 8, n -= 8)
        state = Rotate(state ^ (LittleEndianWord(p) * kMultiplier), 29) * 0xC2B2AE3D27D4EB4Full;
    state_ = state;
    for (; n > 0; --n)
        tail_ |= uint64_t{static_cast<unsigned char>(*p++)} << (8 * tailBytes_++);
}

void ContentHasher::EndBytes() {
    Add(tail_);
    tail_ = 0;
    tailBytes_ = 0;
}

void ContentHasher::Word(uint64_t word) {
    state_ = Rotate(state_ ^ (word * kMultiplier), 29) * 0xC2B2AE3D27D4EB4Full;
}

uint64_t ContentHasher::Value() const {
    return MixBits(state_);
}

uint32_t ContentHasher::Short() const {
    return static_cast<uint32_t>(Value() & ((uint64_t{1} << kContentHashBits) - 1));
}

} // namespace quorvane
