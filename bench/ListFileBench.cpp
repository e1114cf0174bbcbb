// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListFile.h"

#include <benchmark/benchmark.h>

namespace {

// Gives distinct entries out of order: with a 64-bit size_t, i = 0, 1, 2, 3 yield 0, 427799,
// 855598, 283394. No number repeats below 1,000,003 entries, as that modulus is prime.
std::vector<std::string> MakeEntries(size_t count) {
    std::vector<std::string> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i)
        entries.push_back("entry number " + std::to_string(i * 2654435761u % 1000003u));
    return entries;
}

// The text is formatted once before the loop, so only splitting it into entries is timed, along
// with freeing the result.
void BM_ParseListText(benchmark::State& state) {
    const std::string text = quorvane::FormatListText(MakeEntries(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvane::ParseListText(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseListText)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_FormatListText(benchmark::State& state) {
    const std::vector<std::string> entries = MakeEntries(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvane::FormatListText(entries));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatListText)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
