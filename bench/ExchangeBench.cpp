// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"
#include "core/setstore/ListFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

// One scratch folder for the whole run, removed at exit.
const std::string& ScratchDir() {
    // Never destroyed: the clean-up at exit runs after function-local statics are gone.
    static const std::string* const dir = [] {
        // mkdtemp overwrites the six X characters in place, so the template has to sit in a
        // writable string, and the same string then holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        // Registered only once the folder exists. The handler takes no captures because atexit
        // accepts a plain function, so it asks ScratchDir() again for the path, which is set by
        // then.
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        // The trailing slash lets callers append a bare file name to the result.
        return new std::string(tmpl + "/");
    }();
    return *dir;
}

// Entries differ by their index and carry an equals sign inside the text: MakeList(2, "old") ends
// with "old entry number 1 = some text". A reader therefore meets the key separator within values
// too.
std::vector<std::string> MakeList(int64_t n, const char* prefix) {
    std::vector<std::string> list(static_cast<size_t>(n));
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = std::string(prefix) + " entry number " + std::to_string(i) + " = some text";
    return list;
}

// An exchange-like file: one numbered list of n lines.
std::string MakeFile(int64_t n) {
    // The content depends on n alone and the name carries n, so the benchmarks of one size share a
    // file. The library may also call a benchmark function several times while it settles the
    // iteration count, and the file is then not built again.
    const std::string path = ScratchDir() + "list" + std::to_string(n) + ".qimpf";
    if (!FileExists(path)) {
        TSectionedIniFile ini("");
        ini.WriteString("Import File", "SetName", "Bench");
        ini.WriteNumberedList("words.txt", MakeList(n, "old"));
        WriteFileAtomic(path, ini.Format());
    }
    return path;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_LoadFile(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    for (auto _ : state) {
        TSectionedIniFile ini(path);
        benchmark::DoNotOptimize(ini.ReadString("Import File", "SetName", ""));
    }
    // Counted in list lines, not files, so the rates of different sizes can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadFile)->Apply(Sizes);

void BM_LoadAndReadNumberedList(benchmark::State& state) {
    const std::string path = MakeFile(state.range(0));
    for (auto _ : state) {
        TSectionedIniFile ini(path);
        std::vector<std::string> list;
        // The first callback copies each view into a string of its own; the second drops what has
        // been gathered whenever the reader calls for a fresh start.
        ini.ReadNumberedList(
            "words.txt", "", [&](std::string_view v) { list.emplace_back(v); }, [&] { list.clear(); });
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAndReadNumberedList)->Apply(Sizes);

// The entries are made before the loop, so the time covers filling the ini, formatting it and
// replacing the same output file on each pass.
void BM_WriteNumberedListAndStore(benchmark::State& state) {
    const std::string path = ScratchDir() + "out.qimpf";
    const auto list = MakeList(state.range(0), "new");
    for (auto _ : state) {
        TSectionedIniFile ini("");
        ini.WriteNumberedList("words.txt", list);
        WriteFileAtomic(path, ini.Format());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteNumberedListAndStore)->Apply(Sizes);

// Replacing a loaded list removes every old numbered key and appends the new ones.
void BM_LoadRewriteNumberedListAndStore(benchmark::State& state) {
    const std::string source = MakeFile(state.range(0));
    const std::string path = ScratchDir() + "rewrite.qimpf";
    const auto list = MakeList(state.range(0), "new");
    for (auto _ : state) {
        // Each pass needs the old list back, since the previous pass left the new one in the file.
        // The copy is made with the clock stopped.
        state.PauseTiming();
        CopyFileQuietly(source, path);
        state.ResumeTiming();
        TSectionedIniFile ini(path);
        ini.WriteNumberedList("words.txt", list);
        WriteFileAtomic(path, ini.Format());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadRewriteNumberedListAndStore)->Apply(Sizes);

// A whole set whose first section list has n lines, exported and imported again.
SetContents MakeSet(int64_t n) {
    SetContents set;
    set.SetName = "Bench";
    // This is the index of the last section, not the number of sections: two sections, 0 and 1,
    // give 1.
    set.NumberOfSets = 1;
    set.DetailFilenames = {"Male.txt", "Sex.txt", "Situation.txt"};
    // These three lists and the small section add 310 entries whatever n is. The item counts below
    // leave them out, so at n = 1000 the set really holds 1310.
    set.DetailLists = {MakeList(100, "lead"), MakeList(100, "sex"), MakeList(100, "place")};
    set.SectionNames[0] = "Big";
    set.SectionFilenames[0] = "big.txt";
    set.SectionLists[0] = MakeList(n, "big");
    set.SectionNames[1] = "Small";
    set.SectionFilenames[1] = "small.txt";
    set.SectionLists[1] = MakeList(10, "small");
    return set;
}

void BM_ExportSet(benchmark::State& state) {
    const SetContents set = MakeSet(state.range(0));
    const std::string path = ScratchDir() + "export.qimpf";
    for (auto _ : state)
        ExportSet(path, set);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportSet)->Apply(Sizes);

void BM_ImportSet(benchmark::State& state) {
    const std::string path = ScratchDir() + "import" + std::to_string(state.range(0)) + ".qimpf";
    ExportSet(path, MakeSet(state.range(0)));
    // The import works on an installation inside the scratch folder. Its index is stored with no
    // entries before timing, so one size does not start with index lines left by another.
    const Installation inst{ScratchDir() + "inst/"};
    ForceDirectories(inst.Dir);
    SaveListFile(inst.SetsIndexFile(), {});
    for (auto _ : state) {
        // The callback answers yes to whatever the import asks, which keeps repeated imports of
        // the same file running unattended.
        ImportResult r = ImportSet(path, inst, [](const std::string&) { return true; });
        benchmark::DoNotOptimize(r.SetIndexLines.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportSet)->Apply(Sizes);

} // namespace
