// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListCleanup.h"
#include "core/platform/CompareEntries.h"
#include "core/setstore/ListFile.h"

#include <benchmark/benchmark.h>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

// A list like a writer's: made-up words and two-word names, about half of them repeated,
// some capitalised or in capitals, a few accented, a few empty lines.
std::vector<std::string> MakeList(size_t count) {
    // Two of the syllables hold a multi-byte UTF-8 character, so the comparisons also meet text
    // outside ASCII.
    static const std::vector<std::string> syllables = {
        "ka", "lo",  "mer", "vin", "dra", "sel", "tor",       "ae",  "qui", "ran", "bel", "os",  "th\xC3\xA9",
        "ny", "gar", "ul",  "fen", "is",  "mo",  "r\xC3\xB6", "zan", "el",  "pha", "dor", "wyn", "a"};
    // The fixed seed gives the same list for the same count on each run, so that results can be
    // compared.
    std::mt19937 rng(20240601);
    // Returns a number from 0 to n - 1. n must not be 0, as n - 1 would wrap around.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto word = [&] {
        std::string w;
        // One to three syllables, so a word is never empty. The count is drawn once, when the loop
        // starts.
        for (size_t k = 1 + pick(3); k > 0; --k)
            w += syllables[pick(syllables.size())];
        return w;
    };
    // For 10,000 lines there are 5001 candidates, so many are drawn more than once. The added 1
    // keeps the vocabulary from being empty when count is 0 or 1.
    std::vector<std::string> vocabulary(count / 2 + 1);
    for (std::string& v : vocabulary)
        v = pick(4) == 0 ? word() + " " + word() : word();

    std::vector<std::string> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (pick(100) == 0) {
            list.emplace_back();
            continue;
        }
        std::string entry = vocabulary[pick(vocabulary.size())];
        // Works on a copy, so the vocabulary keeps its spelling and one word can turn up in
        // several letter cases. A quarter get a capital first letter, a quarter are all capitals
        // and half stay as they are.
        switch (pick(4)) {
        case 0:
            // The entry has at least one character here. The cast is needed because toupper is
            // undefined for negative values, which the bytes of accented letters have where char
            // is signed.
            entry[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
            break;
        case 1:
            for (char& c : entry)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        default:
            break;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Compares each entry with its neighbour, n - 1 calls for n entries. The sum uses every result, so
// the calls cannot be optimised away.
void BM_CompareEntries(benchmark::State& state) {
    std::vector<std::string> list = MakeList(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        int sum = 0;
        for (size_t i = 1; i < list.size(); ++i)
            sum += quorvane::CompareEntries(list[i - 1], list[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The operation is a template argument, so one body serves every function of this signature. It
// takes the list as const, which leaves the same input for the next pass.
template <std::vector<std::string> (*Operation)(const std::vector<std::string>&)>
void BM_ListOperation(benchmark::State& state) {
    std::vector<std::string> list = MakeList(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Operation(list));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Sort with duplicates dropped on a list held as one text, entries handed on as views: what a
// whole-file tool does, with no string per entry on either side.
void BM_SortDistinctViews(benchmark::State& state) {
    const std::string text = quorvane::FormatListText(MakeList(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        // New on each pass; a kept object would already know every entry the second time. The text
        // lives outside the loop, so the views into it stay valid throughout.
        quorvane::DistinctEntries distinct;
        quorvane::ListTextSplitter splitter;
        auto add = [&](std::string_view entry) { distinct.Add(entry); };
        splitter.Feed(text, add);
        // Comes after the last Feed and takes the same callback, so that anything handed on at the
        // end is added as well.
        splitter.Finish(add);
        benchmark::DoNotOptimize(distinct.SortedOrder());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

// A multiplier of 10 gives three sizes: 10,000, 100,000 and 1,000,000.
BENCHMARK(BM_CompareEntries)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
// The name given here replaces the template's own in the report.
BENCHMARK(BM_ListOperation<quorvane::DeleteDuplicates>)
    ->Name("BM_DeleteDuplicates")
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOperation<quorvane::SortEntries>)
    ->Name("BM_SortEntries")
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOperation<quorvane::RemoveBlankLines>)
    ->Name("BM_RemoveBlankLines")
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDistinctViews)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
