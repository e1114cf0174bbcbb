// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/DeleteSet.h"

#include "AuthoringFixture.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/QuorvaneError.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using test::CrLf;
using test::FolderContents;

// Runs DeleteSet and UndeleteSet on real temporary folders and judges them by comparing folder
// contents and the index before and after. A test writes a set and an index, deletes the set with
// either a trash or a null pointer, and checks the place that the outcome names. An undo needs the
// DeletedSet of an earlier delete and is given the same trash pointer as that delete. The shared
// installation and the trash lie in two separate temporary folders, so a snapshot of the first
// does not show what reached the second.
class DeleteSetTest : public ::testing::Test {
protected:
    test::Installation inst;
    // Built from inst, so it must stay declared after it; trash depends on home in the same way,
    // because members are initialised in the order of their declaration.
    quorvane::Installation installation{inst.Temp.Path()};
    test::TempDir home; // the trash's own drive is the temporary folder's
    DesktopTrash trash{home / "Trash/"};

    // The folder of every file whose path starts with prefix, relative to it.
    static FolderContents Below(const FolderContents& all, const std::string& prefix) {
        // Cutting the prefix off makes a folder comparable before and after a move: "Sets/S/m.txt"
        // and "Deleted sets/S/m.txt" both become "m.txt" when each is read with its own prefix.
        FolderContents out;
        for (const auto& [rel, bytes] : all)
            if (rel.starts_with(prefix))
                out[rel.substr(prefix.size())] = bytes;
        return out;
    }
};

// Pictures, kept files and lists no key names go with the set, whatever its definition file
// says; nothing outside the set's folder is touched.
TEST_F(DeleteSetTest, MovesTheWholeFolderWhateverTheDefinitionSays) {
    const struct {
        const char* what;
        std::string definition;
    } cases[] = {
        {"no NumberOfSets",
         "[Main]\r\nSetName=S\r\nMaleFilename=m.txt\r\n[Sections]\r\nFilename1=one.txt\r\n"},
        {"a huge NumberOfSets", "[Main]\r\nNumberOfSets=2147483647\r\n[Sections]\r\nFilename300=far.txt\r\n"},
        {"names outside the folder",
         "[Main]\r\nMaleFilename=../../victim.txt\r\nSexFilename=../Other/list.txt\r\nNumberOfSets=1\r\n"
         "[Sections]\r\nFilename0=..\r\nFilename1=.\r\n"},
    };
    for (const auto& c : cases) {
        test::Installation fresh;
        // Seen from Sets/S/, "../../victim.txt" in the third case is this file and
        // "../Other/list.txt" is the next one, so a delete that followed the definition's names
        // would hit them.
        fresh.Temp.Write("victim.txt", "keep");
        fresh.WriteSetFile("Other/list.txt", "keep");
        fresh.WriteSetFile("S/S.set", c.definition);
        // All six files exist in every case, although no definition names them all. Each holds its
        // own name as content, so swapped or damaged files would show in the comparison.
        for (const char* f : {"m.txt", "one.txt", "far.txt", "one.txt.pic", "dragon.png", "notes.doc"})
            fresh.WriteSetFile(std::string("S/") + f, f);
        fresh.WriteIndex({"Other", "S"});
        // Must be taken before the delete, since the folder is gone from Sets/ afterwards.
        const FolderContents set = Below(fresh.Temp.Contents(), "Sets/S/");

        const DeleteSetOutcome out = DeleteSet(quorvane::Installation{fresh.Temp.Path()}, "S", nullptr);

        ASSERT_EQ(out.Result, DeleteSetResult::Deleted) << c.what;
        EXPECT_FALSE(fresh.SetFileExists("S")) << c.what;
        EXPECT_EQ(Below(fresh.Temp.Contents(), "Deleted sets/S/"), set) << c.what;
        EXPECT_EQ(out.Deleted->Place, fresh.Temp / "Deleted sets/S") << c.what;
        EXPECT_FALSE(out.Deleted->InTrash);
        EXPECT_EQ(fresh.Temp.Read("victim.txt"), "keep") << c.what;
        EXPECT_EQ(fresh.ReadSetFile("Other/list.txt"), "keep") << c.what;
        EXPECT_EQ(fresh.ReadIndex(), CrLf({"Other"})) << c.what;
    }
}

TEST_F(DeleteSetTest, GoesToTheTrashWithItsOriginAndComesBackWhole) {
    inst.WriteNoir();
    inst.WriteSetFile("Noir/cops.txt.pic", "[Pictures]\r\nx=cop.png\r\n");
    inst.WriteSetFile("Noir/cop.png", "png");
    inst.WriteIndex({"Alpha", "Noir", "Omega"});
    const FolderContents before = inst.Temp.Contents();

    // Asked for in lower case on purpose: the set has to be found although folder and index both
    // spell it "Noir".
    const DeleteSetOutcome out = DeleteSet(installation, "noir", &trash);

    ASSERT_EQ(out.Result, DeleteSetResult::Deleted);
    EXPECT_TRUE(out.Deleted->InTrash);
    EXPECT_EQ(out.Deleted->Name, "Noir");
    // Index lines count from zero: Alpha is 0, Noir 1. The undo needs this number to put the line
    // back between Alpha and Omega.
    EXPECT_EQ(out.Deleted->IndexLine, 1u);
    EXPECT_EQ(out.Deleted->Place, home / "Trash/files/Noir");
    EXPECT_EQ(Below(home.Contents(), "Trash/files/Noir/"), Below(before, "Sets/Noir/"));
    const std::string info = home.Read("Trash/info/Noir.trashinfo");
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=/")) << info;
    // The line break straight after "Noir" shows that the recorded path ends without a slash.
    EXPECT_NE(info.find("/Sets/Noir\nDeletionDate="), std::string::npos) << info;
    EXPECT_FALSE(inst.Temp.Exists("Deleted sets")); // nothing waits there
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Alpha", "Omega"}));

    UndeleteSet(installation, *out.Deleted, &trash);

    // Compares the whole installation, so it covers the set's files, the index with Noir in the
    // middle again, and the absence of anything left over.
    EXPECT_EQ(inst.Temp.Contents(), before);
    EXPECT_FALSE(home.Exists("Trash/files/Noir"));
    EXPECT_FALSE(home.Exists("Trash/info/Noir.trashinfo"));
}

// A second set of one name in the trash takes the next free name there, and in "Deleted sets/".
TEST_F(DeleteSetTest, TwoDeletesOfOneNameKeepBoth) {
    // The casts give both elements one type; without them the braced list would mix a DesktopTrash
    // pointer with nullptr and its element type could not be deduced.
    for (quorvane::FolderTrash* where :
         {static_cast<quorvane::FolderTrash*>(&trash), static_cast<quorvane::FolderTrash*>(nullptr)}) {
        std::vector<DeletedSet> deleted;
        for (const char* content : {"first", "second"}) {
            // Writes the set anew, as the previous delete moved it away. The which.txt below is
            // what tells the two copies apart.
            inst.WriteNoir();
            inst.WriteSetFile("Noir/which.txt", content);
            inst.WriteIndex({"Noir"});
            deleted.push_back(*DeleteSet(installation, "Noir", where).Deleted);
        }
        EXPECT_NE(deleted[0].Place, deleted[1].Place);
        // Brings back the older of the two, while the younger stays where it was put. This works
        // only because the name is free in Sets/ after the second delete.
        UndeleteSet(installation, deleted[0], where);
        EXPECT_EQ(inst.ReadSetFile("Noir/which.txt"), "first");
    }
}

TEST_F(DeleteSetTest, RemovesOnlyTheFirstOfTwoEqualIndexLines) {
    inst.WriteSet("Noir", {"m", "s", "p"}, {{}, {}, {}}, {});
    inst.WriteIndex({"A", "noir", "B", "Noir"});

    const DeleteSetOutcome out = DeleteSet(installation, "Noir", nullptr);

    EXPECT_EQ(inst.ReadIndex(), CrLf({"A", "B", "Noir"}));
    EXPECT_EQ(out.Deleted->Name, "noir");
    EXPECT_EQ(out.Deleted->IndexLine, 1u);
}

TEST_F(DeleteSetTest, UndoGoesBackToItsLineOrTheEnd) {
    const struct {
        std::vector<std::string> index;
        std::string name;
        std::vector<std::string> shrinkTo; // the index meanwhile, empty: unchanged
        std::vector<std::string> after;
    } cases[] = {
        {{"A", "Noir", "B"}, "Noir", {}, {"A", "Noir", "B"}},
        {{"A", "B", "C", "Noir"}, "Noir", {"A"}, {"A", "Noir"}},
    };
    for (const auto& c : cases) {
        test::Installation fresh;
        fresh.WriteNoir();
        fresh.WriteIndex(c.index);
        const quorvane::Installation where{fresh.Temp.Path()};
        const DeleteSetOutcome out = DeleteSet(where, c.name, nullptr);
        if (!c.shrinkTo.empty())
            fresh.WriteIndex(c.shrinkTo);
        UndeleteSet(where, *out.Deleted, nullptr);
        EXPECT_EQ(fresh.ReadIndex(), CrLf(c.after));
        EXPECT_TRUE(fresh.SetFileExists("Noir/Noir.set"));
        // The undo removes the holding folder too once nothing is left in it.
        EXPECT_FALSE(fresh.Temp.Exists("Deleted sets"));
    }
}

TEST_F(DeleteSetTest, UndoRefusesWhenTheNameIsTakenOrTheFolderGone) {
    inst.WriteNoir();
    inst.WriteIndex({"Noir"});
    const DeletedSet deleted = *DeleteSet(installation, "Noir", &trash).Deleted;
    // Takes the name twice over, with a folder in Sets/ and with an index line in another case, so
    // this part does not tell which of the two the undo refuses.
    inst.WriteNoir();
    inst.WriteIndex({"NOIR"});
    const FolderContents before = inst.Temp.Contents();

    EXPECT_THROW(UndeleteSet(installation, deleted, &trash), QuorvaneError);
    EXPECT_EQ(inst.Temp.Contents(), before);
    // A refused undo must leave the deleted set where it is, so that it can still be brought back
    // later.
    EXPECT_TRUE(home.Exists("Trash/files/Noir/Noir.set"));

    // Clears the index and the folder first, so that the missing trash folder is the only reason
    // left for the undo to fail.
    inst.WriteIndex({});
    std::filesystem::remove_all(inst.Temp / "Sets/Noir");
    std::filesystem::remove_all(home / "Trash/files/Noir"); // the trash was emptied
    // A plain try block rather than EXPECT_THROW, because the message has to be looked at as well.
    try {
        UndeleteSet(installation, deleted, &trash);
        ADD_FAILURE() << "no error";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find("no longer in the trash"), std::string::npos) << e.what();
    }
    // The index must not gain a line for a set whose folder could not come back.
    EXPECT_EQ(inst.ReadIndex(), "");
}

// Without a trash on the folder's drive the set waits in "Deleted sets/".
TEST_F(DeleteSetTest, ATrashThatCannotTakeItLeavesItInTheInstallation) {
    inst.WriteNoir();
    inst.WriteIndex({"Noir"});
    home.Write("Trash", "a file where the trash's folder goes");

    const DeleteSetOutcome out = DeleteSet(installation, "Noir", &trash);

    EXPECT_FALSE(out.Deleted->InTrash);
    EXPECT_TRUE(inst.Temp.Exists("Deleted sets/Noir/Noir.set"));
    EXPECT_EQ(inst.ReadIndex(), "");
}

TEST_F(DeleteSetTest, MissingDefinitionChangesNothing) {
    // The folder and the index line exist, but no Ghost.set does. Without a definition the folder
    // does not count as a set and stays untouched.
    inst.WriteSetFile("Ghost/m.txt", "a\r\n");
    inst.WriteIndex({"Ghost"});
    const FolderContents before = inst.Temp.Contents();

    EXPECT_EQ(DeleteSet(installation, "Ghost", &trash).Result, DeleteSetResult::NoDefinition);

    EXPECT_EQ(inst.Temp.Contents(), before);
}

TEST_F(DeleteSetTest, FindsDefinitionAndFolderWhateverTheirCase) {
    // Three spellings differ here: the extension is ".Set", the folder is "Case" and the index
    // says "case". On a file system that tells case apart, a path built from the index line would
    // find nothing.
    inst.WriteSetFile("Case/Case.Set", "[Main]\r\nMaleFilename=m.txt\r\n");
    inst.WriteSetFile("Case/m.txt", "a\r\n");
    inst.WriteIndex({"case"});

    EXPECT_EQ(DeleteSet(installation, "case", nullptr).Result, DeleteSetResult::Deleted);

    EXPECT_FALSE(inst.SetFileExists("Case"));
    // The moved folder keeps its spelling on disk, not the one from the index or the call.
    EXPECT_TRUE(inst.Temp.Exists("Deleted sets/Case/m.txt"));
}

TEST_F(DeleteSetTest, RefusesSetNamesThatLeaveSetsDir) {
    // A complete set outside Sets/, with a definition and an index line, so that only the check of
    // the name can stop the delete; a lookup would succeed.
    inst.Temp.Write("Outside/Outside.set", "[Main]\r\nMaleFilename=m.txt\r\n");
    inst.Temp.Write("Outside/m.txt", "keep");
    inst.WriteIndex({"../Outside", ""});
    const FolderContents before = inst.Temp.Contents();

    for (const std::string name : {"../Outside", "", "..", "a/b"})
        EXPECT_EQ(DeleteSet(installation, name, &trash).Result, DeleteSetResult::NotBareName) << name;

    EXPECT_EQ(inst.Temp.Contents(), before);
}

TEST_F(DeleteSetTest, MissingIndexFailsAndDeletesNothing) {
    // No index is written in this test, so the delete has nothing to take the set's line from.
    inst.WriteSet("Lone", {"m", "s", "p"}, {{}, {}, {}}, {});
    const auto before = inst.Temp.Contents();

    EXPECT_THROW(DeleteSet(installation, "Lone", &trash), QuorvaneError);

    EXPECT_EQ(inst.Temp.Contents(), before);
    // The trash is in another temporary folder than the snapshot, so it needs its own check.
    EXPECT_FALSE(home.Exists("Trash/files/Lone"));
}

} // namespace
} // namespace quorvane
