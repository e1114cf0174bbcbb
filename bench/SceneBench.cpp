// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/setstore/ListFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

// A set of four sections in a temporary folder, each list holding `count` entries made by
// `entry`; removed when the benchmark ends.
class BenchSet {
public:
    template <typename MakeEntry> BenchSet(size_t count, MakeEntry entry) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir_ = tmpl + "/";
        std::vector<std::string> entries;
        entries.reserve(count);
        for (size_t i = 0; i < count; ++i)
            entries.push_back(entry(i));
        for (const char* detail : {"sex.txt", "situations.txt"})
            SaveListFile(dir_ + detail, entries);
        Set.SexFilename = dir_ + "sex.txt";
        Set.SituationFilename = dir_ + "situations.txt";
        for (int i = 0; i < 4; ++i) {
            Set.SectionNames[i] = "Section " + std::to_string(i);
            Set.SectionFilenames[i] = dir_ + "section" + std::to_string(i) + ".txt";
            SaveListFile(Set.SectionFilenames[i], entries);
        }
        Set.NumberOfSets = 3;
        Options.SetDirectory = dir_;
        Options.SectionChecked.assign(4, true);
        Options.MainLeadIndex = 0;
    }
    ~BenchSet() { std::filesystem::remove_all(dir_); }

    TSetsRecord Set;
    SceneOptions Options;
    std::vector<std::string> Leads = {"Lead"};

private:
    std::string dir_;
};

std::string Distinct(size_t i) {
    return "entry number " + std::to_string(i * 2654435761u % 1000003u);
}

void Run(benchmark::State& state, BenchSet& set) {
    RandomSource random(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderReport(DrawSceneFrom(set.Options, set.Set, set.Leads, random)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One entry from each of four sections.
void BM_GenerateSingle(benchmark::State& state) {
    BenchSet set(static_cast<size_t>(state.range(0)), Distinct);
    Run(state, set);
}
BENCHMARK(BM_GenerateSingle)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMillisecond);

// 100 participants per section, each with its own sexual situation.
void BM_GenerateHarem(benchmark::State& state) {
    BenchSet set(static_cast<size_t>(state.range(0)), Distinct);
    set.Options.Harem = true;
    set.Options.HaremCount = 100;
    set.Options.SexualForEach = true;
    Run(state, set);
}
BENCHMARK(BM_GenerateHarem)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMillisecond);

// The worst case of the duplicate check: lists of one text in many letter cases, so that
// after the first participant every entry is checked once and none is left.
void BM_GenerateHaremRepeatedText(benchmark::State& state) {
    BenchSet set(static_cast<size_t>(state.range(0)), [](size_t i) { return i % 2 ? "Anna" : "aNNA"; });
    set.Options.Harem = true;
    set.Options.HaremCount = 100;
    Run(state, set);
}
BENCHMARK(BM_GenerateHaremRepeatedText)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

// Harem rows from lists of eight long entries, two of them in other letter cases of a third:
// the duplicate check's cost for each entry tried grows with the entry's length.
void BM_GenerateHaremLongEntries(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    BenchSet set(8, [bytes](size_t i) {
        std::string text(bytes, static_cast<char>('a' + i));
        if (i >= 5)
            text.assign(bytes, i == 5 ? 'A' : 'a').back() = 'A';
        return text;
    });
    set.Options.Harem = true;
    set.Options.HaremCount = 6;
    RandomSource random(5489);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawSceneFrom(set.Options, set.Set, set.Leads, random));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 8 * 4);
}
BENCHMARK(BM_GenerateHaremLongEntries)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond);

// A scene with its code: the content hash over every list read, then the code; against
// BM_GenerateSingle this is the cost of making scenes reproducible.
void BM_DrawSceneWithCode(benchmark::State& state) {
    BenchSet set(static_cast<size_t>(state.range(0)), Distinct);
    const SceneSet scenes{"Bench", set.Set, set.Leads};
    uint32_t seed = 5489;
    for (auto _ : state)
        benchmark::DoNotOptimize(SceneCodeOf(DrawScene(scenes, set.Options, seed++)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawSceneWithCode)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
