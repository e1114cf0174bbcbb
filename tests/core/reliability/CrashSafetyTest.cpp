// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillWriter.h"
#include "ReliabilitySets.h"
#include "core/exchange/ExportSet.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

using namespace quorvane;
using quorvane::test::Lines;
using quorvane::test::MakeSet;
using quorvane::test::Restore;
using quorvane::test::State;
using quorvane::test::TempDir;

namespace {

// Every file of the test folder but the temporary files of interrupted writes, with content.
State Capture(const TempDir& dir) {
    State state;
    // Leftover temporary names are skipped because they differ from run to run and would make
    // equal states look different.
    for (const std::string& rel : test::WithoutTempFiles(dir.Files()))
        state[rel] = dir.Read(rel);
    return state;
}

std::optional<std::string> Get(const State& state, const std::string& rel) {
    // A missing file gives nullopt and an empty file an empty string, so a file that vanished is
    // not taken for one cut to zero bytes.
    auto it = state.find(rel);
    return it == state.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Prepares the old state with setup, learns the new state from one uninterrupted run of write,
// then kills write at random moments and checks that every file holds its old or its new
// complete content (a multi-file writer may leave some files old and others new).
void ExpectOldOrNew(const std::string& what, const std::function<void(const TempDir&)>& setup,
                    const std::function<void(const TempDir&)>& write, int rounds = 40) {
    TempDir dir;
    setup(dir);
    const State before = Capture(dir);
    // This run is not interrupted; it yields the new state and also the time that sets the span
    // for the kills.
    const int micros = test::MicrosFor([&] { write(dir); });
    const State after = Capture(dir);
    // With equal states every later comparison would pass without proving anything.
    ASSERT_NE(before, after) << what << ": the writer changed nothing";

    int staleTemps = 0, oldSeen = 0, newSeen = 0;
    // The span passed on is a quarter longer than the measured run, so 8000 us become 10000.
    bool started = test::KillWriterRepeatedly(
        rounds, 42, micros + micros / 4, [&](int) { write(dir); },
        [&](int round) {
            const State now = Capture(dir);
            // The names come from all three states, so a file that disappeared is checked as well
            // as one that should never have existed.
            std::set<std::string> names;
            for (const State* s : {&before, &after, &now})
                for (const auto& kv : *s)
                    names.insert(kv.first);
            for (const std::string& rel : names) {
                auto cur = Get(now, rel);
                // A missing file passes only if it was also missing before or after the full
                // write. A failure here leaves just this callback, not the whole test.
                ASSERT_TRUE(cur == Get(before, rel) || cur == Get(after, rel))
                    << what << ", round " << round << ": " << rel << " is "
                    << (cur ? std::to_string(cur->size()) + " bytes" : std::string("missing"))
                    << ", neither its old nor its new content";
            }
            // The comparison adds 0 or 1. A round with some files old and others new counts for
            // neither total, so the two need not add up to the number of rounds.
            oldSeen += now == before;
            newSeen += now == after;
            staleTemps += test::CountTempFiles(dir.Files());
        },
        [&] { Restore(dir, before); });
    // Checked after the rounds, since without a started writer the checks would have shown
    // nothing.
    ASSERT_TRUE(started);
    // Stale temporary files (".name.XXXXXX") are never read as data: readers open named files.
    std::cout << what << ": " << rounds << " kills within " << micros << " us; all old " << oldSeen
              << ", all new " << newSeen << ", stale temporary files " << staleTemps << "\n";
}

// Five separate files are saved one after another, so a kill between two saves leaves a permitted
// mix, but no single file may be torn.
TEST(CrashSafety, SetEditorSaveOfEveryList) {
    const char* files[] = {"leads.txt", "sexual.txt", "places.txt", "s0.txt", "s1.txt"};
    ExpectOldOrNew(
        "list save",
        [&](const TempDir& dir) {
            for (const char* f : files)
                dir.Write(std::string("Sets/F/") + f, FormatListText(Lines(std::string("old ") + f, 4000)));
        },
        [&](const TempDir& dir) {
            // New lists differ from the old in text and in length, 6000 lines against 4000, so a
            // partial file matches neither.
            for (const char* f : files)
                SaveListFile(dir / "Sets/F/" + f, Lines(std::string("new ") + f, 6000));
        });
}

TEST(CrashSafety, SetIndexUpdate) {
    ExpectOldOrNew(
        "set index update",
        [](const TempDir& dir) { dir.Write("sets_info.sets", FormatListText(Lines("Set", 40000))); },
        [](const TempDir& dir) {
            std::vector<std::string> names = ReadSetIndex(dir / "sets_info.sets");
            // AddSetName returns false when the name is already present, and then the name is
            // taken out instead.
            if (!AddSetName(names, "Newcomer"))
                RemoveSetName(names, "Newcomer"); // the child alternates, so every round writes
            WriteSetIndex(dir / "sets_info.sets", names);
        });
}

TEST(CrashSafety, SetDefinitionRewrite) {
    ExpectOldOrNew(
        "set definition",
        [](const TempDir& dir) { dir.Write("Sets/F/F.set", "[Main]\r\nSetName=F\r\nNumberOfSets=-1\r\n"); },
        [](const TempDir& dir) {
            // One count and two keys for each of 256 sections make 513 keys. The count is 255
            // because NumberOfSets holds the last section's index.
            std::vector<TIniFile::Write> keys = {{"Main", "NumberOfSets", "255"}};
            for (int i = 0; i < 256; ++i) {
                keys.push_back({"Sections", "Item" + std::to_string(i), "Section " + std::to_string(i)});
                keys.push_back({"Sections", "Filename" + std::to_string(i), std::to_string(i) + ".txt"});
            }
            // All keys go in one call. Writing them one at a time would pass through contents that
            // are neither the old nor the new file.
            TIniFile(dir / "Sets/F/F.set").WriteStrings(keys);
        });
}

TEST(CrashSafety, ExportOverAnEarlierExport) {
    // Both exports go to the same path, so the second has to replace a complete earlier file.
    ExpectOldOrNew(
        "export", [](const TempDir& dir) { ExportSet(dir / "out.qimpf", MakeSet("Old", "old")); },
        [](const TempDir& dir) { ExportSet(dir / "out.qimpf", MakeSet("New", "new")); });
}

} // namespace
