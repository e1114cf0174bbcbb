// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace quorvane {

// The program's one source of random draws: MT19937 with the reference seeding and
// tempering. The main window (or the command line) owns one and hands it to the generator,
// so the sequence continues from one generation to the next.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}

    void Seed(uint32_t seed) { engine_.seed(seed); }

    // The next 32-bit output.
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }

    // floor(x * n / 2^32) of the next output x: uniform in 0 to n - 1, and 0 for n = 0.
    // Always consumes exactly one output, also for n = 0.
    uint32_t DrawIndex(uint32_t n) { return static_cast<uint32_t>((uint64_t{Next()} * n) >> 32); }

    // floor(x * total / 2^32) of the next output x: uniform in 0 to total - 1 for totals of
    // any size, one output consumed; equal to DrawIndex for totals below 2^32.
    uint64_t DrawWeighted(uint64_t total) {
        const uint64_t x = Next();
        return x * (total >> 32) + ((x * (total & 0xFFFFFFFFull)) >> 32);
    }

private:
    std::mt19937 engine_;
};

// The system's millisecond tick count, truncated to 32 bits: the seed taken at start-up.
uint32_t MillisecondTickCount();

} // namespace quorvane
