// SPDX-License-Identifier: GPL-3.0-or-later
// Every reader and writer grows linearly with its input: eight times the input costs at most a
// little more than eight times the CPU time (a quadratic step costs 64 times). Ratios of this
// thread's CPU time between two sizes, never a time limit. The set-ups build their files with
// the test's own CrLf, not the list formatter under test: a slow formatter in an untimed
// set-up of the largest size would run for hours before any ratio is seen.
#include "core/authoring/SetEditorModel.h"
#include "core/exchange/ExportSavedSet.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/exchange/SectionedIni.h"
#include "core/scene/SceneGenerator.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/SetIndex.h"
#include "core/setstore/SetLoading.h"
#include "support/GenerateScene.h"
#include "support/TempDir.h"

#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

namespace {

double ThreadSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Builds the input of size n (not timed) and returns the action to time.
using Prepare = std::function<std::function<void()>(size_t n)>;

// The least of three runs: the run least disturbed by anything else.
double Best(const Prepare& prepare, size_t n) {
    std::function<void()> action = prepare(n);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        double start = ThreadSeconds();
        action();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

// Freed memory stays with the process, so that a repeated run reuses pages already touched:
// on some machines a first touch costs more than the work, and the smaller size would run warm
// while the larger one runs cold. (The sanitizer's allocator ignores this; there both run cold.)
void KeepFreedMemory() {
    static const bool once = [] {
        ::mallopt(M_MMAP_MAX, 0);
        ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)once;
}

// Doubles n from start until one run takes a few milliseconds (so that timer grain and noise
// do not matter), then compares it with eight times that size.
void ExpectLinear(const char* what, const Prepare& prepare, size_t start, size_t limit = size_t{1} << 22) {
    KeepFreedMemory();
    size_t n = start;
    double t = Best(prepare, n);
    while (t < 0.004 && n * 16 <= limit) {
        n *= 2;
        t = Best(prepare, n);
    }
    const double t8 = Best(prepare, n * 8);
    // Linear gives 8, n log n about 10, quadratic 64; the margin absorbs a loaded machine.
    EXPECT_LT(t8 / t, 32.0) << what << ": " << n << " took " << t * 1e3 << " ms, " << n * 8 << " took "
                            << t8 * 1e3 << " ms";
}

std::vector<std::string> Entries(size_t n, const std::string& stem = "entry") {
    std::vector<std::string> lines;
    lines.reserve(n);
    for (size_t i = 0; i < n; ++i)
        lines.push_back(stem + " " + std::to_string(i * 2654435761u % 1000003u));
    return lines;
}

// A folder kept alive by the action that uses it.
std::shared_ptr<TempDir> Folder() {
    return std::make_shared<TempDir>();
}

TEST(LinearTime, ListFiles) {
    ExpectLinear(
        "reading a list file",
        [](size_t n) {
            auto dir = Folder();
            dir->Write("l.txt", CrLf(Entries(n)));
            return [dir] { LoadListFile(*dir / "l.txt"); };
        },
        1000);
    ExpectLinear(
        "writing a list file",
        [](size_t n) {
            auto dir = Folder();
            return [dir, lines = Entries(n)] { SaveListFile(*dir / "l.txt", lines); };
        },
        1000);
    ExpectLinear(
        "formatting a list", [](size_t n) { return [lines = Entries(n)] { FormatListText(lines); }; }, 1000);
    ExpectLinear(
        "reading one long line",
        [](size_t n) { return [text = std::string(n * 64, 'x')] { ParseListText(text); }; }, 1000);
    ExpectLinear(
        "reading only line ends",
        [](size_t n) {
            return [text = std::string(n * 8, '\r') + std::string(n * 8, '\n')] { ParseListText(text); };
        },
        1000);
}

TEST(LinearTime, SetIndex) {
    ExpectLinear(
        "adding to the set index",
        [](size_t n) {
            auto dir = Folder();
            dir->Write("sets_info.sets", CrLf(Entries(n, "Set")));
            return [dir] {
                std::vector<std::string> names = ReadSetIndex(*dir / "sets_info.sets");
                AddSetName(names, "newcomer");
                WriteSetIndex(*dir / "sets_info.sets", names);
            };
        },
        500);
}

TEST(LinearTime, IniFiles) {
    auto keys = [](size_t n) {
        std::vector<std::string> lines{"[Main]", "SetName=Big", "NumberOfSets=255", "[Sections]"};
        for (size_t i = 0; i < n; ++i)
            lines.push_back("Item" + std::to_string(i) + "=Section " + std::to_string(i));
        return CrLf(lines);
    };
    auto sections = [](size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i)
            text += "[S" + std::to_string(i) + "]\r\nk=v\r\n";
        return text + "[Main]\r\nSetName=Big\r\nNumberOfSets=255\r\n";
    };
    ExpectLinear(
        "parsing many keys", [&](size_t n) { return [text = keys(n)] { TIniFile::Parse(text); }; }, 1000);
    ExpectLinear(
        "parsing many sections", [&](size_t n) { return [text = sections(n)] { TIniFile::Parse(text); }; },
        1000);
    ExpectLinear(
        "loading a set with many keys",
        [&](size_t n) {
            auto dir = Folder();
            dir->Write("Sets/Big/Big.set", keys(n));
            return [dir] {
                TSetsRecord r;
                LoadSet(*dir / "Sets/", *dir / "Sets/Big/Big.set", r);
            };
        },
        1000);
    ExpectLinear(
        "loading a set with many sections",
        [&](size_t n) {
            auto dir = Folder();
            dir->Write("Sets/Big/Big.set", sections(n));
            return [dir] {
                TSetsRecord r;
                LoadSet(*dir / "Sets/", *dir / "Sets/Big/Big.set", r);
            };
        },
        1000);
    ExpectLinear(
        "one write into a big file",
        [&](size_t n) {
            auto dir = Folder();
            dir->Write("big.ini", keys(n));
            return [dir] { TIniFile(*dir / "big.ini").WriteString("Main", "SetName", "Other"); };
        },
        1000);
}

// An exchange file of one set whose three sections and three details hold n lines each.
SetContents BigSet(size_t n) {
    SetContents set;
    set.SetName = "Big";
    set.NumberOfSets = 2;
    const char* details[3] = {"leads.txt", "sexual.txt", "places.txt"};
    for (int i = 0; i < 3; ++i) {
        set.DetailFilenames[i] = details[i];
        set.DetailLists[i] = Entries(n, details[i]);
        set.SectionNames[i] = "Section " + std::to_string(i);
        set.SectionFilenames[i] = "s" + std::to_string(i) + ".txt";
        set.SectionLists[i] = Entries(n, set.SectionFilenames[i]);
    }
    return set;
}

// Appends the numbered list of section to lines, as the import reads it.
void ReadList(const TSectionedIniFile& ini, const std::string& section, std::vector<std::string>& lines) {
    const size_t before = lines.size();
    ini.ReadNumberedList(
        section, "", [&](std::string_view v) { lines.emplace_back(v); }, [&] { lines.resize(before); });
}

TEST(LinearTime, ExchangeFiles) {
    ExpectLinear(
        "export",
        [](size_t n) {
            auto dir = Folder();
            return [dir, set = BigSet(n)] { ExportSet(*dir / "big.qimpf", set); };
        },
        200);
    ExpectLinear(
        "loading an exchange file and reading its lists",
        [](size_t n) {
            auto dir = Folder();
            ExportSet(*dir / "big.qimpf", BigSet(n));
            return [dir] {
                TSectionedIniFile ini(*dir / "big.qimpf");
                std::vector<std::string> lines;
                for (const char* s : {"s0.txt", "s1.txt", "s2.txt", "Male", "Sex", "Situation"})
                    ReadList(ini, s, lines);
            };
        },
        200);
    ExpectLinear(
        "rewriting a numbered list in a loaded file",
        [](size_t n) {
            auto dir = Folder();
            ExportSet(*dir / "big.qimpf", BigSet(n));
            return [dir, lines = Entries(n, "other")] {
                TSectionedIniFile ini(*dir / "big.qimpf");
                ini.WriteNumberedList("s1.txt", lines);
                ini.Format();
            };
        },
        200);
    ExpectLinear(
        "many sections of one line",
        [](size_t n) {
            std::string text;
            for (size_t i = 0; i < n; ++i)
                text += "[S" + std::to_string(i) + "]\r\nCount=1\r\n1=x\r\n";
            auto dir = Folder();
            dir->Write("many.qimpf", text);
            return [dir, n] {
                TSectionedIniFile ini(*dir / "many.qimpf");
                std::vector<std::string> lines;
                for (size_t i = 0; i < n; i += 97)
                    ReadList(ini, "S" + std::to_string(i), lines);
            };
        },
        200);
    ExpectLinear(
        "many sections with CR line ends, read into one list",
        [](size_t n) {
            std::string text;
            for (size_t i = 0; i < n; ++i)
                text += "[S" + std::to_string(i) + "]\rCount=1\r1=x\r";
            auto dir = Folder();
            dir->Write("many.qimpf", text);
            return [dir, n] {
                TSectionedIniFile ini(*dir / "many.qimpf");
                // One list gathers every section, and a key look-up reads each by its keys.
                std::vector<std::string> lines;
                for (size_t i = 0; i < n; ++i) {
                    ReadList(ini, "S" + std::to_string(i), lines);
                    (void)ini.ReadString("S" + std::to_string(i), "Count", "");
                }
            };
        },
        200);
    ExpectLinear(
        "import",
        [](size_t n) {
            auto dir = Folder();
            dir->Write("inst/sets_info.sets", "");
            ExportSet(*dir / "big.qimpf", BigSet(n));
            return [dir] {
                ImportSet(*dir / "big.qimpf", Installation{*dir / "inst/"},
                          [](const std::string&) { return true; });
            };
        },
        200);
}

TEST(LinearTime, SceneGeneration) {
    ExpectLinear(
        "generating from long lists with pictures",
        [](size_t n) {
            auto dir = Folder();
            const std::string sets = *dir / "Sets/";
            std::vector<std::string> def = {"[Main]",
                                            "SetName=Big",
                                            "NumberOfSets=1",
                                            "MaleFilename=m.txt",
                                            "SexFilename=x.txt",
                                            "SituationFilename=y.txt",
                                            "[Sections]",
                                            "Item0=A",
                                            "Filename0=a.txt",
                                            "Item1=B",
                                            "Filename1=b.txt"};
            dir->Write("Sets/Big/Big.set", CrLf(def));
            for (const char* f : {"m.txt", "x.txt", "y.txt", "a.txt", "b.txt"})
                dir->Write(std::string("Sets/Big/") + f, CrLf(Entries(n, f)));
            std::vector<std::string> pictures{"[Images]"};
            for (const std::string& e : Entries(n, "a.txt"))
                pictures.push_back(e + "=" + e + ".png");
            dir->Write("Sets/Big/a.txt.pic", CrLf(pictures));
            return [dir, sets] {
                TSetsRecord set;
                LoadSetResult loaded = LoadSet(sets, sets + "Big/Big.set", set);
                SceneOptions o;
                o.SetDirectory = sets + "Big/";
                o.SectionChecked.assign(loaded.SectionNames.size(), true);
                o.Harem = true;
                o.HaremCount = 100;
                o.SexualForEach = true;
                o.RandomMainLead = true;
                RandomSource random(1);
                GenerateScene(o, set, loaded.MainLeads, random);
            };
        },
        500);
}

// Every way a writer's lists reach a file: the editor's save of a large section (the small
// lists beside it cost the same at both sizes) and the export of a saved set.
TEST(LinearTime, SavesAndExports) {
    const auto importBig = [](const TempDir& dir, size_t n) {
        ExportSet(dir / "big.qimpf", BigSet(n));
        dir.Write("inst/sets_info.sets", "");
        ImportSet(dir / "big.qimpf", Installation{dir / "inst/"}, [](const std::string&) { return true; });
    };
    ExpectLinear(
        "an editor save of a large section",
        [&](size_t n) {
            auto dir = Folder();
            importBig(*dir, 1);
            auto model = std::make_shared<SetEditorModel>();
            LoadSetFile(*model, *dir / "inst/Sets/", *dir / "inst/Sets/Big/Big.set");
            return [dir, model, lines = Entries(n, "edited")] {
                // An edited area, as the window hands it over.
                SaveSetLists(*model, 0, nullptr, 1, &lines);
            };
        },
        // Large enough from the start that the list, not the transaction's fixed cost, is timed.
        20000);
    ExpectLinear(
        "exporting a saved set",
        [&](size_t n) {
            auto dir = Folder();
            importBig(*dir, n);
            return [dir] {
                ExportSavedSet(*dir / "out.qimpf", *dir / "inst/Sets/", *dir / "inst/Sets/Big/Big.set");
            };
        },
        200);
}

TEST(LinearTime, SetEditorLoad) {
    ExpectLinear(
        "reading a set as the editor does",
        [](size_t n) {
            auto dir = Folder();
            ExportSet(*dir / "big.qimpf", BigSet(n));
            dir->Write("inst/sets_info.sets", "");
            ImportSet(*dir / "big.qimpf", Installation{*dir / "inst/"},
                      [](const std::string&) { return true; });
            return [dir] { LoadSetContents(*dir / "inst/Sets/", *dir / "inst/Sets/Big/Big.set"); };
        },
        200);
}

} // namespace
