// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/ContentHash.h"

namespace quorvane {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Rotate(uint64_t x, int by) {
    return (x << by) | (x >> (64 - by));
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
    Add(static_cast<uint64_t>(bytes.size()));
    // Eight bytes a step keeps the hash far below the cost of reading the file.
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        // Little-endian on every machine, so a code's hash does not depend on where it was made.
        for (int k = 7; k >= 0; --k)
            word = (word << 8) | static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
        state_ = Rotate(state_ ^ (word * kMultiplier), 29) * 0xC2B2AE3D27D4EB4Full;
    }
    uint64_t rest = 0;
    for (size_t k = 0; i + k < bytes.size(); ++k)
        rest |= uint64_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
    Add(rest);
}

uint64_t ContentHasher::Value() const {
    return MixBits(state_);
}

uint32_t ContentHasher::Short() const {
    return static_cast<uint32_t>(Value() & ((uint64_t{1} << kContentHashBits) - 1));
}

} // namespace quorvane
