// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/DeleteSet.h"

#include "AuthoringFixture.h"
#include "core/platform/QuorvaneError.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using test::CrLf;

// Deletes sets from a temporary installation and checks what is gone and what remains. DeleteSet
// takes its list of files from the set's definition, so the tests write definitions by hand where
// a particular key or path matters. They then look at the files, the index lines and the result.
// The refusals matter as much as the deletions: paths outside the set, unsuitable set names and a
// missing index must leave files untouched.
class DeleteSetTest : public ::testing::Test {
protected:
    test::Installation inst;
};

TEST_F(DeleteSetTest, DeletesNamedFilesDefinitionAndEmptyFolder) {
    inst.WriteSet("Fantasy", {"m.txt", "s.txt", "p.txt"}, {{"a"}, {"b"}, {"c"}},
                  {{"Elves", "elves.txt", {"x"}}, {"Orcs", "orcs.txt", {"y"}}});
    // The set stands between two others, so removing the wrong line or disturbing their order
    // would show.
    inst.WriteIndex({"Other", "Fantasy", "Last"});

    EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, "Fantasy"), DeleteSetResult::Deleted);

    EXPECT_FALSE(inst.SetFileExists("Fantasy"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Other", "Last"}));
}

TEST_F(DeleteSetTest, WithoutNumberOfSetsDeletesSectionZeroOnlyAndKeepsOtherFiles) {
    // The definition names two section files but has no NumberOfSets. It is then read as 0, the
    // index of the last section, so Filename0 is covered and Filename1 is not.
    inst.WriteSetFile("S/S.set", "[Main]\r\nSetName=S\r\nMaleFilename=m.txt\r\nSexFilename=s.txt\r\n"
                                 "SituationFilename=p.txt\r\n\r\n[Sections]\r\nFilename0=zero.txt\r\n"
                                 "Filename1=one.txt\r\n");
    for (const char* f : {"m.txt", "s.txt", "p.txt", "zero.txt", "one.txt", "zero.txt.pic", "notes.doc"})
        inst.WriteSetFile(std::string("S/") + f, "x\r\n");
    inst.WriteIndex({"S"});

    EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, "S"), DeleteSetResult::Deleted);

    for (const char* gone : {"S/S.set", "S/m.txt", "S/s.txt", "S/p.txt", "S/zero.txt"})
        EXPECT_FALSE(inst.SetFileExists(gone)) << gone;
    // Files the deletion does not cover stay, even the .pic file beside a deleted list, and so the
    // folder stays too.
    for (const char* kept : {"S/one.txt", "S/zero.txt.pic", "S/notes.doc"})
        EXPECT_TRUE(inst.SetFileExists(kept)) << kept;
    // Removing the last line leaves an index of zero bytes, without a stray line end.
    EXPECT_EQ(inst.ReadIndex(), "");
}

TEST_F(DeleteSetTest, RemovesOnlyTheFirstOfTwoEqualIndexLines) {
    inst.WriteSet("Noir", {"m", "s", "p"}, {{}, {}, {}}, {});
    // The first match is "noir", found whatever its case, although a later line has the exact
    // spelling.
    inst.WriteIndex({"A", "noir", "B", "Noir"});

    DeleteSet(inst.SetsDir, inst.IndexFile, "Noir");

    EXPECT_EQ(inst.ReadIndex(), CrLf({"A", "B", "Noir"}));
}

TEST_F(DeleteSetTest, MissingDefinitionChangesNothing) {
    inst.WriteSetFile("Ghost/m.txt", "a\r\n");
    inst.WriteIndex({"Ghost"});

    // The folder and its index line exist, but without Ghost.set there is no definition to say
    // which files belong to the set.
    EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, "Ghost"), DeleteSetResult::NoDefinition);

    EXPECT_TRUE(inst.SetFileExists("Ghost/m.txt"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Ghost"}));
}

TEST_F(DeleteSetTest, FindsDefinitionWhateverItsCase) {
    inst.WriteSetFile("Case/Case.Set", "[Main]\r\nMaleFilename=m.txt\r\n");
    inst.WriteSetFile("Case/m.txt", "a\r\n");
    inst.WriteIndex({"Case"});

    EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, "Case"), DeleteSetResult::Deleted);

    EXPECT_FALSE(inst.SetFileExists("Case"));
}

// A crafted definition file names files outside the set: none of them may go.
TEST_F(DeleteSetTest, RefusesFileNamesThatLeaveTheSetFolder) {
    inst.Temp.Write("victim.txt", "keep");
    inst.WriteSetFile("Other/list.txt", "keep");
    // The names try a path upwards, a neighbouring set, an absolute path, the folder names "." and
    // "..", and a backslash path. NumberOfSets=2 brings Filename0 to Filename2 into play.
    inst.WriteSetFile("Evil/Evil.set",
                      "[Main]\r\nMaleFilename=../../victim.txt\r\nSexFilename=../Other/list.txt\r\n"
                      "SituationFilename=" +
                          inst.Temp.Path() +
                          "victim.txt\r\nNumberOfSets=2\r\n[Sections]\r\n"
                          "Filename0=..\r\nFilename1=.\r\nFilename2=..\\x\r\n");
    inst.WriteIndex({"Evil"});

    // Names that are refused are skipped without stopping the rest, so the definition is still
    // deleted.
    EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, "Evil"), DeleteSetResult::Deleted);

    EXPECT_EQ(inst.Temp.Read("victim.txt"), "keep");
    EXPECT_EQ(inst.ReadSetFile("Other/list.txt"), "keep");
    EXPECT_FALSE(inst.SetFileExists("Evil/Evil.set"));
}

TEST_F(DeleteSetTest, RefusesSetNamesThatLeaveSetsDir) {
    inst.Temp.Write("Outside/Outside.set", "[Main]\r\nMaleFilename=m.txt\r\n");
    inst.Temp.Write("Outside/m.txt", "keep");
    // Two of the refused names are listed in the index, so a call that went on to remove a line
    // would show in the comparison at the end.
    inst.WriteIndex({"../Outside", ""});

    for (const std::string name : {"../Outside", "", "..", "a/b"})
        EXPECT_EQ(DeleteSet(inst.SetsDir, inst.IndexFile, name), DeleteSetResult::NotBareName) << name;

    EXPECT_EQ(inst.Temp.Read("Outside/m.txt"), "keep");
    EXPECT_EQ(inst.ReadIndex(), CrLf({"../Outside", ""}));
}

TEST_F(DeleteSetTest, HugeNumberOfSetsStillDeletesTheNamedSections) {
    // 2147483647 is the largest 32-bit signed integer, so counting one past it would overflow, and
    // trying each number up to it would be slow. The section numbered 300 must still be found.
    inst.WriteSetFile("Big/Big.set",
                      "[Main]\r\nNumberOfSets=2147483647\r\n[Sections]\r\nFilename300=far.txt\r\n"
                      "Filename07=padded.txt\r\n");
    inst.WriteSetFile("Big/far.txt", "a");
    inst.WriteSetFile("Big/padded.txt", "a");
    inst.WriteIndex({"Big"});

    DeleteSet(inst.SetsDir, inst.IndexFile, "Big");

    EXPECT_FALSE(inst.SetFileExists("Big/far.txt"));
    EXPECT_TRUE(inst.SetFileExists("Big/padded.txt")); // "Filename07" is not the key of section 7
}

TEST_F(DeleteSetTest, MissingIndexFailsAndDeletesNothing) {
    inst.WriteSet("Lone", {"m", "s", "p"}, {{}, {}, {}}, {});
    // WriteSet is called without WriteIndex here, so the set is complete but has no index to be
    // removed from.
    const auto before = inst.Temp.Contents();

    EXPECT_THROW(DeleteSet(inst.SetsDir, inst.IndexFile, "Lone"), QuorvaneError);

    EXPECT_EQ(inst.Temp.Contents(), before);
}

} // namespace
} // namespace quorvane
