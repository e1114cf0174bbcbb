// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Files.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"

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
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quorvane-setstore-bench-XXXXXX").string();
        // The name is filled in within the string itself, so a failure has to stop the run before
        // the unfilled template is used as a folder.
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        // The handler fetches the path through ScratchDir() because atexit takes a function
        // without captures.
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return new std::string(tmpl + "/");
    }();
    return *dir;
}

// The multiplication and remainder shuffle the numbers without repeating one below 1,000,003
// entries, so even the largest list holds distinct, unsorted lines.
std::vector<std::string> MakeEntries(int64_t count) {
    std::vector<std::string> entries(static_cast<size_t>(count));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = "entry number " + std::to_string(i * 2654435761u % 1000003u);
    return entries;
}

// A set definition with `keys` keys: the five "Main" keys and Item/Filename pairs.
std::string MakeDefinitionText(int64_t keys) {
    // Five keys are fixed and the rest come in pairs: 517 keys give (517 - 5) / 2 = 256 sections,
    // and NumberOfSets is the last index, 255. An even count loses one key to the division, so
    // 4096 yields 4095. Below 7 keys there would be no section at all.
    std::string text =
        "[Main]\r\nSetName=Bench\r\nNumberOfSets=" + std::to_string((keys - 5) / 2 - 1) +
        "\r\nMaleFilename=male.txt\r\nSexFilename=sex.txt\r\nSituationFilename=situation.txt\r\n"
        "\r\n[Sections]\r\n";
    for (int64_t i = 0; i < (keys - 5) / 2; ++i)
        text += "Item" + std::to_string(i) + "=Section " + std::to_string(i) + "\r\nFilename" +
                std::to_string(i) + "=section" + std::to_string(i) + ".txt\r\n";
    return text;
}

std::string MakeDefinitionFile(int64_t keys) {
    // The name carries the key count, so repeated calls for one size reuse the file and never pick
    // up another size's.
    const std::string path = ScratchDir() + "def" + std::to_string(keys) + ".set";
    if (!FileExists(path))
        WriteFileAtomic(path, MakeDefinitionText(keys));
    return path;
}

// From a set definition of 256 sections (517 keys) up to files far larger than the program writes.
void KeySizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {17, 517, 4096, 32768})
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

// Parses from memory, so no file access is in the time.
void BM_IniParse(benchmark::State& state) {
    const std::string text = MakeDefinitionText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TIniFile::Parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniParse)->Apply(KeySizes);

// Every key looked up once, as LoadSet does: each lookup scans the section from its start.
void BM_IniOpenAndReadAllKeys(benchmark::State& state) {
    const std::string path = MakeDefinitionFile(state.range(0));
    // Must follow the same formula as MakeDefinitionText, or the lookups would miss keys or ask
    // for ones that do not exist. For 517 keys the loop makes 1 + 2 * 256 = 513 lookups.
    const int64_t sections = (state.range(0) - 5) / 2;
    std::vector<std::string> items, files;
    for (int64_t i = 0; i < sections; ++i) {
        // The key names are built beforehand so that joining strings is not timed with the
        // lookups.
        items.push_back("Item" + std::to_string(i));
        files.push_back("Filename" + std::to_string(i));
    }
    for (auto _ : state) {
        TIniFile ini(path);
        // The lengths are summed so that each value read is used.
        size_t total = ini.ReadString("Main", "SetName", "").size();
        for (int64_t i = 0; i < sections; ++i)
            total += ini.ReadString("Sections", items[static_cast<size_t>(i)], "").size() +
                     ini.ReadString("Sections", files[static_cast<size_t>(i)], "").size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IniOpenAndReadAllKeys)->Apply(KeySizes);

// One WriteString: the whole file rewritten durably and read back.
void BM_IniWriteString(benchmark::State& state) {
    const std::string path = ScratchDir() + "write" + std::to_string(state.range(0)) + ".set";
    // Written anew on every call, unlike the shared definition files, because the loop below
    // changes it.
    WriteFileAtomic(path, MakeDefinitionText(state.range(0)));
    TIniFile ini(path);
    // Rises with each pass, so every write stores a value different from the one before.
    int32_t value = 0;
    for (auto _ : state)
        ini.WriteInteger("Sections", "Filename0", ++value);
    // One item is one write, not one key, so the rate shows directly how writes slow down as the
    // file grows.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IniWriteString)->Apply(KeySizes);

void ListSizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {1000, 10000, 100000, 1000000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_LoadListFile(benchmark::State& state) {
    const std::string path = ScratchDir() + "load" + std::to_string(state.range(0)) + ".txt";
    // Stored before the loop, so only reading and splitting the file is timed.
    SaveListFile(path, MakeEntries(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadListFile(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadListFile)->Apply(ListSizes);

// Includes the flush to disk of the atomic replace.
void BM_SaveListFile(benchmark::State& state) {
    const std::string path = ScratchDir() + "save" + std::to_string(state.range(0)) + ".txt";
    // Made once, so each pass replaces the same file with the same content.
    const std::vector<std::string> entries = MakeEntries(state.range(0));
    for (auto _ : state)
        SaveListFile(path, entries);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveListFile)->Apply(ListSizes);

// LoadSet on a set with `sections` sections and a main-lead list of 10,000 entries.
void BM_LoadSet(benchmark::State& state) {
    const int64_t sections = state.range(0);
    const std::string setsDir = ScratchDir() + "Sets" + std::to_string(sections) + "/";
    const std::string definition = SetDefinitionPath(setsDir, "Bench");
    // The files are built on the first call for this number of sections; further calls for the
    // same size find them in place.
    if (!FileExists(definition)) {
        ForceDirectories(SetDirectory(setsDir, "Bench"));
        // Turns the section formula round: 16 sections need 5 + 2 * 16 = 37 keys, and (37 - 5) / 2
        // is 16 again.
        WriteFileAtomic(definition, MakeDefinitionText(5 + 2 * sections));
        // Of the files the definition names, this is the one created; its name must match the
        // MaleFilename value in MakeDefinitionText.
        SaveListFile(SetDirectory(setsDir, "Bench") + "male.txt", MakeEntries(10000));
    }
    for (auto _ : state) {
        // A new record for each pass, so no load starts from the fields of the one before.
        TSetsRecord record;
        benchmark::DoNotOptimize(LoadSet(setsDir, definition, record));
    }
}
BENCHMARK(BM_LoadSet)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
