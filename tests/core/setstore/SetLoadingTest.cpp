// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetLoading.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetFiles.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// Loads set definition files from a temporary directory and checks what comes back. A test writes
// a .set file, asks SetDefinitionPath for its path and hands that path with the sets folder to
// LoadSet, which fills the caller's record and returns a result holding section names and main
// leads. The checks cover both outputs, because the record keeps paths and fixed-size section
// arrays while the result keeps lists sized to the set. Tests that start from StaleRecord prove
// that old values are cleared, and ExpectEmptyAbove checks the unused tail of the arrays.
class LoadSetTest : public testing::Test {
protected:
    TempDir dir;
    // Must stay below dir, since members are initialised in declaration order and this one is
    // built from dir. The trailing slash is needed because folder names are appended to it
    // directly.
    std::string setsDir = dir / "Sets/";

    // A record and result as a previous load left them, so that clearing shows.
    TSetsRecord StaleRecord() const {
        TSetsRecord r;
        r.SetName = "Old";
        r.MaleFilename = r.SexFilename = r.SituationFilename = "old";
        // Differs from every count expected of a load into a stale record, so a count that was
        // never written is noticed.
        r.NumberOfSets = 7;
        r.SectionNames.fill("old");
        r.SectionFilenames.fill("old");
        return r;
    }

    // The argument is the last index that may hold a value. A negative count is raised to -1
    // first: for -7 the loop starts at 0, where -7 + 1 would index before the array.
    void ExpectEmptyAbove(const TSetsRecord& r, int highest) {
        for (int i = std::max(highest, -1) + 1; i < kMaxSections; ++i) {
            EXPECT_EQ(r.SectionNames[i], "") << i;
            EXPECT_EQ(r.SectionFilenames[i], "") << i;
        }
    }
};

// A missing file is not an error. The three paths consist of the folder of the default name with
// an empty file name appended, which is why they end in a slash.
TEST_F(LoadSetTest, MissingDefinitionFileGivesDefaults) {
    TSetsRecord r = StaleRecord();
    LoadSetResult res = LoadSet(setsDir, SetDefinitionPath(setsDir, "Nothing"), r);
    EXPECT_EQ(r.SetName, "Untitled");
    EXPECT_EQ(r.NumberOfSets, -1);
    EXPECT_EQ(r.MaleFilename, setsDir + "Untitled/");
    EXPECT_EQ(r.SexFilename, setsDir + "Untitled/");
    EXPECT_EQ(r.SituationFilename, setsDir + "Untitled/");
    ExpectEmptyAbove(r, -1);
    EXPECT_TRUE(res.SectionNames.empty());
    EXPECT_FALSE(res.HasMainLeads);
    // Loading the defaults must not leave a file on disk.
    EXPECT_TRUE(dir.Files().empty());
}

// The definition file under either spelling the program writes is named exactly, so that no
// look-up compares names; any other spelling is still found by the case-blind look-up.
TEST(SetDefinitionPath, NamesTheSpellingOnDisk) {
    // A name in files that ends in a slash is created as a folder, any other as a definition file.
    struct Case {
        std::vector<std::string> files;
        std::string expected;
    } cases[] = {
        {{}, "Noir.set"},
        {{"Noir.set"}, "Noir.set"},
        {{"Noir.Set"}, "Noir.Set"},
        {{"Noir.set", "Noir.Set"}, "Noir.set"},
        {{"Noir.SET"}, "Noir.set"},
        {{"Noir.Set/"}, "Noir.Set"}, // a folder in the way is for the reader to refuse
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that spellings from an earlier case cannot be found by
        // a later one.
        TempDir dir;
        const std::string setsDir = dir / "Sets/";
        ASSERT_TRUE(std::filesystem::create_directories(setsDir + "Noir"));
        for (const std::string& f : c.files)
            if (f.back() == '/')
                std::filesystem::create_directory(setsDir + "Noir/" + f);
            else
                dir.Write("Sets/Noir/" + f, "[Main]\r\nSetName=Noir\r\n");
        const std::string path = SetDefinitionPath(setsDir, "Noir");
        EXPECT_EQ(path, setsDir + "Noir/" + c.expected) << testing::PrintToString(c.files);
        // Existence is judged without regard to letter case: with only Noir.SET on disk the path
        // says Noir.set and still counts as existing. A folder does not count. The empty test
        // comes first because files[0] needs an element.
        EXPECT_EQ(FileExists(path), !c.files.empty() && c.files[0].back() != '/')
            << testing::PrintToString(c.files);
    }
}

TEST_F(LoadSetTest, WizardMadeSetWithThreeSections) {
    // Written with ".Set" and loaded as ".set"; list files in another letter case too.
    dir.Write("Sets/Fantasy/Fantasy.Set",
              CrLf({"[Main]", "SetName=Fantasy", "NumberOfSets=2", "MaleFilename=male.txt",
                    "SexFilename=sex.txt", "SituationFilename=where.txt", "", "[Sections]", "Item0=Elves",
                    "Filename0=elves.txt", "Item1=Dwarves", "Filename1=dwarves.txt", "Filename2=third.txt"}));
    // The blank line in the middle must survive as an empty lead, and the last name must be read
    // although no line end follows it.
    dir.Write("Sets/Fantasy/MALE.TXT", "Aria\r\n\r\nBram");
    TSetsRecord r = StaleRecord();
    LoadSetResult res = LoadSet(setsDir, SetDefinitionPath(setsDir, "Fantasy"), r);
    const std::string set = setsDir + "Fantasy/";
    EXPECT_EQ(r.SetName, "Fantasy");
    EXPECT_EQ(r.NumberOfSets, 2);
    EXPECT_EQ(r.MaleFilename, set + "male.txt");
    EXPECT_EQ(r.SexFilename, set + "sex.txt");
    EXPECT_EQ(r.SituationFilename, set + "where.txt");
    EXPECT_EQ(r.SectionNames[0], "Elves");
    EXPECT_EQ(r.SectionNames[1], "Dwarves");
    // The file gives section 2 a list file but no Item2 key, so its name is empty while its path
    // is set.
    EXPECT_EQ(r.SectionNames[2], "");
    EXPECT_EQ(r.SectionFilenames[0], set + "elves.txt");
    EXPECT_EQ(r.SectionFilenames[2], set + "third.txt");
    ExpectEmptyAbove(r, 2);
    // NumberOfSets holds the highest section index, not a count: 2 means sections 0 to 2, hence
    // three names with the unnamed one included.
    EXPECT_EQ(res.SectionNames, (Lines{"Elves", "Dwarves", ""}));
    EXPECT_TRUE(res.HasMainLeads);
    EXPECT_EQ(res.MainLeads, (Lines{"Aria", "", "Bram"}));
}

TEST_F(LoadSetTest, ListsLiveUnderTheStoredSetName) {
    dir.Write("Sets/Listed/Listed.set", CrLf({"[Main]", "SetName=Stored", "MaleFilename=m.txt"}));
    // This list lies beside the definition file, in Listed. The path is built from the stored
    // name, so the load looks in Stored, finds nothing there and reports no main leads.
    dir.Write("Sets/Listed/m.txt", "wrong folder\r\n");
    TSetsRecord r;
    LoadSetResult res = LoadSet(setsDir, SetDefinitionPath(setsDir, "Listed"), r);
    EXPECT_EQ(r.MaleFilename, setsDir + "Stored/m.txt");
    EXPECT_FALSE(res.HasMainLeads);
}

TEST_F(LoadSetTest, SectionCounts) {
    // Counts above 255 are cut to 255, while negative ones are kept as read and give no sections.
    // The largest 32-bit value is included because adding one to it before the cut would overflow.
    struct Case {
        const char* numberOfSets; // nullptr: no key
        int32_t expected;
    } cases[] = {{nullptr, -1}, {"-1", -1},          {"0", 0},  {"255", 255},
                 {"256", 255},  {"2147483647", 255}, {"-7", -7}};
    // The file names 301 sections, more than can be loaded, so the cut comes from the limit and
    // not from running out of items.
    Lines sections = {"[Sections]"};
    for (int i = 0; i <= 300; ++i)
        sections.push_back("Item" + std::to_string(i) + "=S" + std::to_string(i));
    for (const Case& c : cases) {
        Lines lines = {"[Main]", "SetName=Big"};
        if (c.numberOfSets)
            lines.push_back(std::string("NumberOfSets=") + c.numberOfSets);
        lines.insert(lines.end(), sections.begin(), sections.end());
        dir.Write("Sets/Big/Big.set", CrLf(lines));
        const std::string label = c.numberOfSets ? c.numberOfSets : "no key";
        TSetsRecord r = StaleRecord();
        LoadSetResult res = LoadSet(setsDir, SetDefinitionPath(setsDir, "Big"), r);
        EXPECT_EQ(r.NumberOfSets, c.expected) << label;
        // An expected 255 gives 256 names, the last being S255. Negative values are handled before
        // the cast, which would otherwise turn them into huge sizes.
        const size_t count = c.expected < 0 ? 0 : static_cast<size_t>(c.expected) + 1;
        // Asserted, because back() below must not be called on a list of the wrong size.
        ASSERT_EQ(res.SectionNames.size(), count) << label;
        if (count > 0) {
            EXPECT_EQ(res.SectionNames.back(), "S" + std::to_string(count - 1));
            EXPECT_EQ(r.SectionNames[count - 1], res.SectionNames.back());
        }
        ExpectEmptyAbove(r, c.expected);
    }
}

// A count of 0 still means one section. With neither Item0 nor Filename0 present, its name is
// empty and its path is the set folder itself.
TEST_F(LoadSetTest, OneSectionWithoutAName) {
    dir.Write("Sets/One/One.set", CrLf({"[Main]", "SetName=One", "NumberOfSets=0"}));
    TSetsRecord r;
    LoadSetResult res = LoadSet(setsDir, SetDefinitionPath(setsDir, "One"), r);
    EXPECT_EQ(res.SectionNames, Lines{""});
    EXPECT_EQ(r.SectionFilenames[0], setsDir + "One/");
}

// HasMainLeads tells an existing but empty file from no file at all, as the list is empty in both
// cases.
TEST_F(LoadSetTest, MainLeadFileOnlyWhenARegularFileIsThere) {
    struct Case {
        const char* name;
        const char* maleKey; // nullptr: no key
        bool makeFile, makeFolder;
        bool hasMainLeads;
        Lines mainLeads;
    } cases[] = {
        {"missing file", "male.txt", false, false, false, {}},
        {"missing key names the set folder", nullptr, false, false, false, {}},
        {"folder at the path", "male.txt", false, true, false, {}},
        {"empty file", "male.txt", true, false, true, {}},
    };
    for (const Case& c : cases) {
        TempDir d;
        const std::string sets = d / "Sets/";
        Lines lines = {"[Main]", "SetName=S"};
        if (c.maleKey)
            lines.push_back(std::string("MaleFilename=") + c.maleKey);
        d.Write("Sets/S/S.set", CrLf(lines));
        if (c.makeFile)
            d.Write("Sets/S/male.txt", "");
        if (c.makeFolder)
            d.MakeDir("Sets/S/male.txt");
        TSetsRecord r;
        LoadSetResult res = LoadSet(sets, SetDefinitionPath(sets, "S"), r);
        EXPECT_EQ(res.HasMainLeads, c.hasMainLeads) << c.name;
        EXPECT_EQ(res.MainLeads, c.mainLeads) << c.name;
    }
}

TEST_F(LoadSetTest, UnreadableMainLeadFileKeepsTheFirstSteps) {
    // A regular file that cannot be read even by root: reading the process memory at
    // address 0 fails.
    int fd = ::open("/proc/self/mem", O_RDONLY);
    char byte;
    bool unreadable = fd >= 0 && ::pread(fd, &byte, 1, 0) < 0;
    if (fd >= 0)
        ::close(fd);
    if (!unreadable)
        GTEST_SKIP() << "no regular file that fails to read";
    // The folder has to exist before the link is made, since symlink does not create parent
    // folders.
    dir.MakeDir("Sets/S");
    ASSERT_EQ(::symlink("/proc/self/mem", (dir / "Sets/S/male.txt").c_str()), 0);
    dir.Write("Sets/S/S.set", CrLf({"[Main]", "SetName=S", "NumberOfSets=1", "MaleFilename=male.txt",
                                    "SexFilename=sex.txt", "", "[Sections]", "Item0=A", "Item1=B"}));
    TSetsRecord r = StaleRecord();
    try {
        LoadSet(setsDir, SetDefinitionPath(setsDir, "S"), r);
        // FAIL records the failure and returns from the test, so the checks below run only after
        // an exception.
        FAIL();
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + setsDir + "S/male.txt\"");
    }
    EXPECT_EQ(r.SetName, "S");
    EXPECT_EQ(r.NumberOfSets, 1);
    EXPECT_EQ(r.MaleFilename, setsDir + "S/male.txt");
    EXPECT_EQ(r.SexFilename, setsDir + "S/sex.txt");
    EXPECT_EQ(r.SituationFilename, setsDir + "S/");
    // The old section names are gone, but A and B have not been stored. The main leads are
    // therefore read after the names, count and paths are set and before the sections are filled
    // in.
    ExpectEmptyAbove(r, -1);
}

} // namespace
