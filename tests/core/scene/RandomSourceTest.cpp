// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/RandomSource.h"

#include <gtest/gtest.h>

#include <array>

using namespace quorvane;

namespace {

// The reference generator's first outputs for seed 5489.
constexpr std::array<uint32_t, 5> kFirstOutputs = {3499211612u, 581869302u, 3890346734u, 3586334585u,
                                                   545404204u};

} // namespace

TEST(RandomSource, ReferenceOutputsForSeed5489) {
    RandomSource random(5489);
    for (uint32_t expected : kFirstOutputs)
        EXPECT_EQ(random.Next(), expected);
    // A generator made without a seed starts like one seeded with 5489.
    RandomSource byDefault;
    EXPECT_EQ(byDefault.Next(), kFirstOutputs[0]);
}

TEST(RandomSource, DrawIndexIsTheHighWordOfOutputTimesN) {
    struct Case {
        uint32_t n;
        std::array<uint32_t, 5> draws;
    };
    // For n = 10 the first output gives 3499211612 * 10 / 2^32 = 8.147, so index 8. With the
    // largest n each listed output comes back one lower, which needs a 64-bit product.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0}},
        {2, {1, 0, 1, 1, 0}},
        {10, {8, 1, 9, 8, 1}},
        {1000, {814, 135, 905, 835, 126}},
        {4294967295u, {3499211611u, 581869301u, 3890346733u, 3586334584u, 545404203u}},
    };
    for (const Case& c : cases) {
        // Starting again for each n keeps draw i on output i of the reference list.
        RandomSource random(5489);
        for (size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_EQ(random.DrawIndex(c.n), c.draws[i]) << "n=" << c.n << " draw " << i;
    }
}

TEST(RandomSource, EveryDrawConsumesOneOutputAlsoForZero) {
    RandomSource random(5489);
    EXPECT_EQ(random.DrawIndex(0), 0u);
    EXPECT_EQ(random.DrawIndex(1), 0u);
    // The draws for 0 and 1 used up two outputs although their results were fixed, so the third
    // follows.
    EXPECT_EQ(random.Next(), kFirstOutputs[2]);
    random.Seed(5489);
    EXPECT_EQ(random.Next(), kFirstOutputs[0]);
}
