// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileInputs.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/exchange/SectionedIni.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SectionPictures.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/SetIndex.h"
#include "core/setstore/SetLoading.h"
#include "support/GenerateScene.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Runs a table of readers against a table of damaged or extreme inputs, and accepts only a
// QuorvaneError or a result that holds together. For each pair a fresh installation is built, the
// bytes are written to the reader's File, and a snapshot of the folder is compared before and
// after the run, leaving out what the reader may change. Separate tests put folders and missing
// folders where files belong. The last group pins the exact results of chosen cases for
// definitions, imports and lists.
void ExpectNoLineEnds(const std::vector<std::string>& entries) {
    for (const std::string& e : entries)
        ASSERT_EQ(e.find_first_of("\r\n"), std::string::npos);
}

// Checks that the count, the returned names and the fixed arrays of a loaded record tell the same
// story.
void ExpectSoundRecord(const TSetsRecord& r, const LoadSetResult& res, const std::string& setsDir) {
    // Any negative count means no sections.
    ASSERT_LT(r.NumberOfSets, kMaxSections);
    // NumberOfSets is the last index, so 1 means two sections and -1 none. The negative branch
    // also keeps INT_MIN + 1 from being cast to a huge size.
    EXPECT_EQ(res.SectionNames.size(), r.NumberOfSets < 0 ? 0u : static_cast<size_t>(r.NumberOfSets + 1));
    const std::string dir = setsDir + r.SetName + "/";
    // rfind with position 0 is a prefix test: each path must start with the folder of the set that
    // the record names.
    for (const std::string* p : {&r.MaleFilename, &r.SexFilename, &r.SituationFilename})
        EXPECT_EQ(p->rfind(dir, 0), 0u) << *p;
    // Slots past the last index must be empty, or later code could pick up a section that the
    // definition does not have. With a count of -1 that covers the whole array.
    for (int i = 0; i < kMaxSections; ++i) {
        if (i <= r.NumberOfSets) {
            EXPECT_EQ(r.SectionFilenames[i].rfind(dir, 0), 0u) << i;
        } else {
            EXPECT_EQ(r.SectionNames[i], "") << i;
            EXPECT_EQ(r.SectionFilenames[i], "") << i;
        }
    }
}

// Loads the set as the main window does and draws a scene from every section, in harem mode
// with a sexual situation per participant and in single mode.
void LoadAndGenerate(const SmallInstallation& in) {
    // Errors are not caught here; they pass to the calling test, which decides whether they are
    // acceptable.
    TSetsRecord r;
    LoadSetResult res = LoadSet(in.SetsDir, in.SetDir + "Fantasy.set", r);
    for (bool harem : {true, false}) {
        SceneOptions o;
        o.SetDirectory = in.SetDir;
        // Sized from the sections actually loaded, so a damaged definition without sections gives
        // an empty selection, and a scene must still come out.
        o.SectionChecked.assign(res.SectionNames.size(), true);
        o.Harem = harem;
        o.HaremCount = 5;
        o.RandomMainLead = true;
        o.SexualForEach = harem;
        // The fixed seed, set anew for both modes, makes a failing draw repeatable.
        RandomSource random(7);
        EXPECT_FALSE(GenerateScene(o, r, res.MainLeads, random).Lines.empty());
    }
}

// One reader of the program: where it finds its file (relative to the test folder), how it
// is run, and which files (relative to the test folder) it may change.
struct Reader {
    const char* Name;
    std::string File;
    std::function<void(const SmallInstallation&)> Run;
    // Compared as path prefixes, so "inst/Sets/" allows the whole tree below it. An empty list
    // means that the reader must leave every file as it was.
    std::vector<std::string> MayChange;
};

const std::vector<Reader>& Readers() {
    // Built on the first call and kept, so the references and indexes handed to the tests stay
    // valid.
    static const std::vector<Reader> readers = {
        {"ListFile",
         "Sets/Fantasy/leads.txt",
         [](const SmallInstallation& in) { ExpectNoLineEnds(LoadListFile(in.SetDir + "leads.txt")); },
         {}},
        {"SetIndex",
         "sets_info.sets",
         [](const SmallInstallation& in) {
             // The names are passed on to find, add and remove, so odd entries also reach the
             // comparison code; those results are free to vary.
             std::vector<std::string> names = ReadSetIndex(in.Dir + "sets_info.sets");
             ExpectNoLineEnds(names);
             (void)FindSetName(names, "Fantasy");
             (void)AddSetName(names, "fantasy");
             (void)RemoveSetName(names, "FANTASY");
         },
         {}},
        {"SetDefinition",
         "Sets/Fantasy/Fantasy.set",
         [](const SmallInstallation& in) {
             TSetsRecord r;
             LoadSetResult res = LoadSet(in.SetsDir, in.SetDir + "Fantasy.set", r);
             ExpectSoundRecord(r, res, in.SetsDir);
         },
         {}},
        {"SetDefinitionInEditor",
         "Sets/Fantasy/Fantasy.set",
         [](const SmallInstallation& in) {
             SetContents set = LoadSetContents(in.SetsDir, in.SetDir + "Fantasy.set");
             ASSERT_LT(set.NumberOfSets, kMaxSections);
         },
         {}},
        {"IniFileRewrite",
         "Sets/Fantasy/Fantasy.set",
         [](const SmallInstallation& in) {
             TIniFile ini(in.SetDir + "Fantasy.set");
             // Writes into the damaged file and reads the value back, which must work whatever the
             // rest of the file holds.
             ini.WriteString("Main", "SetName", "Fantasy");
             EXPECT_EQ(ini.ReadString("Main", "SetName", ""), "Fantasy");
         },
         {"inst/Sets/Fantasy/Fantasy.set"}},
        {"SceneSetDefinition", "inst/Sets/Fantasy/Fantasy.set", LoadAndGenerate, {}},
        {"SceneSectionList", "inst/Sets/Fantasy/elves.txt", LoadAndGenerate, {}},
        {"SceneDetailList", "inst/Sets/Fantasy/sexual.txt", LoadAndGenerate, {}},
        {"ScenePictureFile",
         "inst/Sets/Fantasy/elves.txt.pic",
         [](const SmallInstallation& in) {
             (void)FindSectionPicture(in.SetDir + "elves.txt", "Aerin");
             LoadAndGenerate(in);
         },
         {}},
        {"ExchangeFile",
         "in.qimpf",
         [](const SmallInstallation& in) {
             // The exchange file lies in the test folder, one level above the installation.
             TSectionedIniFile ini(in.Dir + "../in.qimpf");
             // Every section that holds lines: Format writes each header on a line of its own.
             const std::string text = ini.Format();
             // Steps from line start to line start by jumping past the next "\r\n", counting on
             // Format to end its last line with one too.
             for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2)
                 if (text[at] == '[') {
                     // For "[Main]\r\n" at position 0, "]\r\n" is found at 5, so the length is 5 -
                     // 0 - 1 = 4 and the section is Main.
                     const std::string section = text.substr(at + 1, text.find("]\r\n", at) - at - 1);
                     // The callbacks drop what they get; the point is that the numbered read comes
                     // to an end on any input.
                     ini.ReadNumberedList(
                         section, "", [](std::string_view) {}, [] {});
                     (void)ini.ReadInteger(section, "Count", 0);
                 }
             (void)ini.ReadString("Import File", "SetName", "");
         },
         {}},
        {"Import",
         "in.qimpf",
         [](const SmallInstallation& in) {
             // The callback always agrees, so an import that throws no error has to finish as
             // Imported.
             ImportResult result = ImportSet(in.Dir + "../in.qimpf", Installation{in.Dir},
                                             [](const std::string&) { return true; });
             EXPECT_EQ(result.Outcome, ImportResult::Status::Imported);
         },
         {"inst/Sets/", "inst/sets_info.sets"}},
    };
    return readers;
}

// Matching is on the start of the relative path, with no wildcards; with no prefixes listed the
// answer is false for every path.
bool MayChange(const Reader& reader, const std::string& rel) {
    for (const std::string& prefix : reader.MayChange)
        if (rel.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The parameters are indexes into Readers() and HostileCases(), in that order.
class HostileInput : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(HostileInput, GivesAClearErrorOrAHarmlessResultAndTouchesNothingElse) {
    const Reader& reader = Readers()[std::get<0>(GetParam())];
    const HostileCase& hostile = HostileCases()[std::get<1>(GetParam())];
    TempDir root;
    SmallInstallation inst(root);
    // Written before the snapshot, so the hostile file itself belongs to the expected state.
    root.Write(reader.File, hostile.Bytes);
    const auto before = Snapshot(root);
    // Only QuorvaneError counts as a clear error; an exception of another type passes through and
    // fails the test.
    try {
        reader.Run(inst);
    } catch (const QuorvaneError& e) {
        // A file error names a file of this test folder.
        std::string what = e.what();
        // Other messages, such as a refused import, are not about opening or creating a file and
        // are not held to this rule.
        if (what.rfind("Unable to", 0) == 0) {
            EXPECT_NE(what.find("\"" + root.Path()), std::string::npos) << what;
        }
    }
    // Taken after an error as well, so a reader that gives up halfway is held to the same limits.
    auto after = Snapshot(root);
    // erase returns the next iterator; advancing an erased one would be invalid.
    for (auto it = after.begin(); it != after.end();)
        it = MayChange(reader, it->first) ? after.erase(it) : std::next(it);
    // The same filter is applied to both sides, so allowed files may appear, change or vanish,
    // while a difference anywhere else shows.
    auto expected = before;
    for (auto it = expected.begin(); it != expected.end();)
        it = MayChange(reader, it->first) ? expected.erase(it) : std::next(it);
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(AllReaders, HostileInput,
                         testing::Combine(testing::Range<size_t>(0, Readers().size()),
                                          testing::Range<size_t>(0, HostileCases().size())),
                         [](const testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             // Joins both names, for example ListFile_Empty, so a failure tells
                             // the reader and the input.
                             return std::string(Readers()[std::get<0>(info.param)].Name) + "_" +
                                    HostileCases()[std::get<1>(info.param)].Name;
                         });

// Paths that are not what the reader expects: a folder where the file should be, a missing
// folder, and a path below a regular file.
TEST(HostilePaths, FoldersAndMissingFoldersGiveOpenErrorsOrDefaults) {
    TempDir root;
    SmallInstallation inst(root);
    root.MakeDir("inst/Sets/Folder/Folder.set");
    root.MakeDir("inst/Sets/Fantasy/folder.txt");
    // One path for each kind of obstacle, all of which must give the same message as a file that
    // is simply missing.
    for (const std::string& path :
         {inst.SetDir + "folder.txt", inst.Dir + "Missing/list.txt", inst.SetDir + "leads.txt/below.txt"}) {
        try {
            LoadListFile(path);
            ADD_FAILURE() << path;
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\"");
        }
    }
    TSetsRecord r;
    // Here the definition itself is a folder, which is an error, unlike the missing definition
    // below.
    EXPECT_THROW(LoadSet(inst.SetsDir, inst.SetsDir + "Folder/Folder.set", r), QuorvaneError);
    // A missing set folder reads as an empty definition.
    LoadSet(inst.SetsDir, inst.SetsDir + "Nowhere/Nowhere.set", r);
    // The values are the defaults: a placeholder name and -1, which stands for no sections.
    EXPECT_EQ(r.SetName, "Untitled");
    EXPECT_EQ(r.NumberOfSets, -1);
    // A main-lead "file" that is a folder is not a main-lead file: the old entries stay.
    root.Write("inst/Sets/Odd/Odd.set", CrLf({"[Main]", "SetName=Fantasy", "MaleFilename=folder.txt"}));
    // The set calls itself Fantasy, so its file name is looked up in Sets/Fantasy, where
    // folder.txt was made as a folder above.
    EXPECT_FALSE(LoadSet(inst.SetsDir, inst.SetsDir + "Odd/Odd.set", r).HasMainLeads);
}

TEST(HostilePaths, ImportChecksItsPathsBeforeWritingAnything) {
    TempDir root;
    SmallInstallation inst(root);
    // The exchange file is a good one, so each failure below comes from the paths and not from its
    // content.
    ExportSet(root / "in.qimpf", LoadSetContents(inst.SetsDir, inst.SetDir + "Fantasy.set"));
    auto replace = [](const std::string&) { return true; };
    // An exchange "file" that is a folder is no file: nothing happens.
    root.MakeDir("folder.qimpf");
    // Reported through the outcome and not as an exception.
    EXPECT_EQ(ImportSet(root / "folder.qimpf", Installation{inst.Dir}, replace).Outcome,
              ImportResult::Status::FileMissing);
    // A missing set index, or a folder in its place, is found before any set file is written.
    for (const char* index : {"", "folder"}) {
        // A separate root that holds only the exchange file, so any set folder found later was
        // made by the import.
        TempDir other;
        other.Write("in.qimpf", root.Read("in.qimpf"));
        // The empty string stands for no index at all, the other value for a folder in its place.
        if (*index)
            other.MakeDir("inst/sets_info.sets");
        try {
            ImportSet(other / "in.qimpf", Installation{other / "inst/"}, replace);
            ADD_FAILURE() << "imported without a set index";
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + other / "inst/sets_info.sets" + "\"");
        }
        // Not even the Sets folder may exist, so the index has to be opened before anything is
        // created.
        EXPECT_FALSE(other.Exists("inst/Sets")) << index;
    }
    // A file where the set folder should be: the import fails on its first file.
    root.Write("inst/Sets/Blocked", "a file");
    std::string text = root.Read("in.qimpf");
    // "SetName=Fantasy" is 15 characters long, 8 for the key and the equals sign and 7 for the
    // name.
    text.replace(text.find("SetName=Fantasy"), 15, "SetName=Blocked");
    root.Write("blocked.qimpf", text);
    EXPECT_THROW(ImportSet(root / "blocked.qimpf", Installation{inst.Dir}, replace), QuorvaneError);
    EXPECT_EQ(root.Read("inst/Sets/Blocked"), "a file");
    // The failed set must not be listed, so its name may enter the index only after its files are
    // written.
    EXPECT_EQ(root.Read("inst/sets_info.sets"), CrLf({"Fantasy"}));
}

TEST(HostilePaths, GenerationNamesTheListThatIsAFolder) {
    TempDir root;
    SmallInstallation inst(root);
    // The file has to go first, because a folder cannot be made under a name that is in use.
    std::filesystem::remove(inst.SetDir + "elves.txt");
    root.MakeDir("inst/Sets/Fantasy/elves.txt");
    try {
        // The definition still loads, since it only names elves.txt; the error comes when the list
        // is needed for a scene.
        LoadAndGenerate(inst);
        ADD_FAILURE() << "generated from a folder";
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + inst.SetDir + "elves.txt\"");
    }
}

// What the notable cases give when they are a set definition: the documented harmless result.
TEST(HostileInputResults, SetDefinition) {
    struct Expect {
        const char* Case;
        const char* SetName;
        int NumberOfSets;
    };
    // NumberOfSets is the last index, so 1 means two sections. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    const Expect table[] = {
        {"ByteOrderMark", "Untitled", -1}, // not recognised: "[Main]" behind it is no header
        {"CrOnly", "Fantasy", 1},
        {"LfOnly", "Fantasy", 1},
        {"MixedLineEnds", "Fantasy", 1},
        {"NoFinalLineEnd", "Fantasy", 1},
        {"Empty", "Untitled", -1},
        {"CommentsOnly", "Untitled", -1},
        {"UnclosedHeader", "Untitled", -1},
        {"KeyWithoutEquals", "Untitled", -1},
        {"EqualsWithoutKey", "Untitled", -1},
        {"DuplicateSectionsAndKeys", "Fantasy", 1}, // the first section and key win
        {"NumberOfSetsMax", "Fantasy", kMaxSections - 1},
        {"NumberOfSetsLargest", "Fantasy", kMaxSections - 1},
        {"NumberOfSetsMin", "Fantasy", -2147483647 - 1}, // kept; no sections
        {"NumberOfSetsOverflow", "Fantasy", -1},
        {"DotDotNames", "..", 0}, // paths are composed plainly; loading only reads
        {"LeadingBlankNames", "lead", 0},
    };
    for (const Expect& want : table) {
        const HostileCase* hostile = nullptr;
        for (const HostileCase& c : HostileCases())
            if (c.Name == want.Case)
                hostile = &c;
        // Stops on a case name that is not in the list, which would otherwise leave a null pointer
        // to read from.
        ASSERT_NE(hostile, nullptr) << want.Case;
        TempDir root;
        SmallInstallation inst(root);
        root.Write("inst/Sets/Fantasy/Fantasy.set", hostile->Bytes);
        TSetsRecord r;
        LoadSet(inst.SetsDir, inst.SetDir + "Fantasy.set", r);
        EXPECT_EQ(r.SetName, want.SetName) << want.Case;
        EXPECT_EQ(r.NumberOfSets, want.NumberOfSets) << want.Case;
    }
}

TEST(HostileInputResults, ImportRefusesNamesAndCountsItCannotHold) {
    // DotDotNames and LeadingBlankNames load as definitions in the test above but are refused
    // here, because an import creates files from these names.
    const char* refused[] = {"DotDotNames",    "DotDotPath",         "SlashNames",
                             "BackslashNames", "ColonNames",         "LeadingBlankNames",
                             "NulInNames",     "ListOverDefinition", "NumberOfSetsMax",
                             "Empty",          "KeyWithoutEquals",   "EqualsWithoutKey"};
    for (const HostileCase& c : HostileCases()) {
        if (std::find(std::begin(refused), std::end(refused), c.Name) == std::end(refused))
            continue;
        TempDir root;
        SmallInstallation inst(root);
        root.Write("in.qimpf", c.Bytes);
        // Compared again after the refusal: the whole exchange file must be checked before the
        // first write.
        const auto before = Snapshot(root);
        try {
            ImportSet(root / "in.qimpf", Installation{inst.Dir}, [](const std::string&) { return true; });
            ADD_FAILURE() << c.Name << " was imported";
        } catch (const QuorvaneError& e) {
            // Only the start of the message is fixed; the reason after the colon differs from case
            // to case.
            EXPECT_EQ(std::string(e.what()).rfind("Cannot import \"" + root / "in.qimpf" + "\": ", 0), 0u)
                << e.what();
        }
        EXPECT_EQ(Snapshot(root), before) << c.Name;
    }

    // The largest set a definition file holds imports with every one of its sections.
    for (const HostileCase& c : HostileCases()) {
        if (c.Name != "NumberOfSetsLargest")
            continue;
        TempDir root;
        SmallInstallation inst(root);
        root.Write("in.qimpf", c.Bytes);
        const ImportResult result =
            ImportSet(root / "in.qimpf", Installation{inst.Dir}, [](const std::string&) { return true; });
        EXPECT_EQ(result.Outcome, ImportResult::Status::Imported);
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/s0.txt"), CrLf({"x0"}));
        // Together with s0 this covers both ends of 256 sections, where an error of one in the
        // count would show.
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/s255.txt"), CrLf({"x255"}));
    }

    // A "Count" far above the lines of its section reads only as many entries as there are lines.
    for (const HostileCase& c : HostileCases()) {
        if (c.Name != "CountMaxWithoutLines")
            continue;
        TempDir root;
        SmallInstallation inst(root);
        root.Write("in.qimpf", c.Bytes);
        ImportSet(root / "in.qimpf", Installation{inst.Dir}, [](const std::string&) { return true; });
        // A lone line end is a list with one empty entry, while the empty files further down are
        // lists with none.
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/leads.txt"), "\r\n");
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/s.txt"), "\r\n");
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/sexual.txt"), "");
        EXPECT_EQ(root.Read("inst/Sets/Fantasy/places.txt"), "");
    }
}

TEST(HostileInputResults, ListFileKeepsEveryByteOfEveryLine) {
    struct Expect {
        const char* Case;
        // The number of lines found, with blank ones counted as entries.
        size_t Entries;
        std::string First;
    };
    const Expect table[] = {
        {"ByteOrderMark", 12, "\xEF\xBB\xBF[Main]"}, // kept as text, never stripped
        {"CrOnly", 5, "[Main]"},
        {"MixedLineEnds", 9, "[Main]"},
        {"NoFinalLineEnd", 3, "[Main]"},
        {"Empty", 0, ""},
        {"NulBytes", 5, "[Main]"},
        {"CommentsOnly", 3, "; one"},
    };
    // Parses the bytes directly, without a file, so only the splitting into lines is tested.
    for (const Expect& want : table) {
        for (const HostileCase& c : HostileCases()) {
            if (c.Name != want.Case)
                continue;
            std::vector<std::string> entries = ParseListText(c.Bytes);
            EXPECT_EQ(entries.size(), want.Entries) << want.Case;
            // The Empty case has no first entry to look at, so its First value is not compared.
            if (!entries.empty()) {
                EXPECT_EQ(entries[0], want.First) << want.Case;
            }
            // Compares entries and not bytes: formatting may change the kind of line end, but
            // parsing the result must give the same lines again.
            EXPECT_EQ(ParseListText(FormatListText(entries)), entries) << want.Case;
        }
    }
}

} // namespace
