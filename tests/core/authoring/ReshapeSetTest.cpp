// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ReshapeSet.h"

#include "AuthoringFixture.h"
#include "core/platform/Files.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using test::CrLf;
using test::FolderContents;
using Kind = Reshape::Kind;

// Noir with three sections; the options name sections 1 and 2 by number.
class ReshapeSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first three names are the detail lists' files, followed by their contents; after
        // them come the sections, each with its name, file and entries.
        inst.WriteSet("Noir", {"m.txt", "s.txt", "p.txt"}, {{"Sam"}, {"kiss"}, {"bar"}},
                      {{"Cops", "cops.txt", {"Joe"}},
                       {"Crooks", "crooks.txt", {"Vic"}},
                       {"Cars", "cars.txt", {"Ford"}}});
        // Sections count from zero, so NotPeople=2 and Decks=2 mean Cars, and Chance=1:40 means
        // Crooks. The options are appended as raw text, which lets the tests see whether a reshape
        // rewrites the numbers.
        inst.WriteSetFile("Noir/Noir.set", inst.ReadSetFile("Noir/Noir.set") +
                                               "\r\n[Options]\r\nNotPeople=2\r\nChance=1:40\r\nDecks=2\r\n");
        inst.WriteSetFile("Noir/crooks.txt.pic", "[Pictures]\r\nVic=vic.png\r\n");
        inst.WriteIndex({"Alpha", "Noir"});
        // Has to come last, as the model is filled from the files written above.
        Open();
    }
    // Reads the set from disk again, which replaces the model's contents. A test that changes the
    // definition file itself must call this before it reshapes.
    void Open() { LoadSetFile(model, inst.SetsDir, inst.SetsDir + "Noir/Noir.set"); }
    // The sections as the definition file now names them: name=file, one a line.
    std::vector<std::string> SectionsOnDisk(const std::string& set = "Noir") const {
        TIniFile ini(inst.SetsDir + set + "/" + set + ".set");
        std::vector<std::string> out;
        // NumberOfSets is the highest section number, not the count: three sections give 2, hence
        // the "<=". Without the key the default of -1 keeps the loop from running.
        for (int i = 0; i <= ini.ReadInteger("Main", "NumberOfSets", -1); ++i)
            out.push_back(ini.ReadString("Sections", "Item" + std::to_string(i), "") + "=" +
                          ini.ReadString("Sections", "Filename" + std::to_string(i), ""));
        return out;
    }
    // NotPeople and Chance; the deck, which is the section that is not people, as NotPeople.
    std::string OptionsOnDisk(const std::string& set = "Noir") const {
        TIniFile ini(inst.SetsDir + set + "/" + set + ".set");
        // Checked on each call, so every test that reads the options also proves that Decks was
        // renumbered along with NotPeople.
        EXPECT_EQ(ini.ReadString("Options", "Decks", ""), ini.ReadString("Options", "NotPeople", ""));
        // A missing key leaves its half empty, but the space stays: "1 " has no Chance, " 1:40" no
        // NotPeople.
        return ini.ReadString("Options", "NotPeople", "") + " " + ini.ReadString("Options", "Chance", "");
    }

    test::Installation inst;
    SetEditorModel model;
};

// Every reshape changes the file and the model alike, renumbers the options with the sections,
// and its undo gives back the installation byte for byte.
TEST_F(ReshapeSetTest, EachReshapeRenumbersOptionsAndItsUndoGivesBackEveryByte) {
    const struct {
        const char* what;
        // Holds the kind, the section's number, the target number of a move, the name and the
        // file; -1 stands for a number not used, or for the end when adding.
        Reshape reshape;
        std::vector<std::string> sections;
        // Adding Dogs at 0 pushes Crooks from 1 to 2 and Cars from 2 to 3, which gives "3 2:40".
        // Removing Crooks drops its Chance altogether and brings Cars down to 1, which gives "1 ".
        std::string options;
    } cases[] = {
        {"add at the end",
         {Kind::AddSection, -1, -1, "Dogs", "dogs.txt"},
         {"Cops=cops.txt", "Crooks=crooks.txt", "Cars=cars.txt", "Dogs=dogs.txt"},
         "2 1:40"},
        {"add first",
         {Kind::AddSection, 0, -1, "Dogs", "dogs.txt"},
         {"Dogs=dogs.txt", "Cops=cops.txt", "Crooks=crooks.txt", "Cars=cars.txt"},
         "3 2:40"},
        {"rename",
         {Kind::RenameSection, 1, -1, "Gangsters", ""},
         {"Cops=cops.txt", "Gangsters=crooks.txt", "Cars=cars.txt"},
         "2 1:40"},
        {"move up",
         {Kind::MoveSection, 2, 1, "", ""},
         {"Cops=cops.txt", "Cars=cars.txt", "Crooks=crooks.txt"},
         "1 2:40"},
        {"move first down",
         {Kind::MoveSection, 0, 1, "", ""},
         {"Crooks=crooks.txt", "Cops=cops.txt", "Cars=cars.txt"},
         "2 0:40"},
        {"remove", {Kind::RemoveSection, 1, -1, "", ""}, {"Cops=cops.txt", "Cars=cars.txt"}, "1 "},
        {"remove the last",
         {Kind::RemoveSection, 2, -1, "", ""},
         {"Cops=cops.txt", "Crooks=crooks.txt"},
         " 1:40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one installation, so each relies on the undo of the one before.
        // Reopening also drops the "unsaved" entry that the previous case left in the model.
        Open();
        const FolderContents before = inst.Temp.Contents();
        model.Set.SectionLists[0] = {"Joe", "unsaved"}; // edits stay unsaved, with their section

        const ReshapeUndo undo = ReshapeSet(model, c.reshape, nullptr);

        EXPECT_EQ(SectionsOnDisk(), c.sections);
        EXPECT_EQ(OptionsOnDisk(), c.options);
        // An assertion that stops the test, because the loop below indexes the model's vectors by
        // the expected count.
        ASSERT_EQ(model.Set.NumberOfSets + 1, static_cast<int>(c.sections.size()));
        for (size_t i = 0; i < c.sections.size(); ++i) {
            EXPECT_EQ(model.Set.SectionNames[i] + "=" + NameInFolder(model.Set.SectionFilenames[i]),
                      c.sections[i]);
            // Looked up by name because Cops does not stay at 0: adding Dogs first or moving Cops
            // down puts it at 1, and its unsaved entries must move along with it.
            if (model.Set.SectionNames[i] == "Cops") {
                EXPECT_EQ(model.Set.SectionLists[i], (std::vector<std::string>{"Joe", "unsaved"}));
            }
        }
        // Writes the model's options in the form of OptionsOnDisk. There is at most one entry of
        // each kind, so the parts need no separator.
        EXPECT_EQ(c.options, [&] {
            std::string chance;
            for (const auto& ch : model.Set.Options.Chance)
                chance += std::to_string(ch.Section) + ":" + std::to_string(ch.Percent);
            std::string notPeople;
            for (int n : model.Set.Options.NotPeople)
                notPeople += std::to_string(n);
            return notPeople + " " + chance;
        }());

        UndoReshape(model, undo, nullptr);

        EXPECT_EQ(SectionsOnDisk(),
                  (std::vector<std::string>{"Cops=cops.txt", "Crooks=crooks.txt", "Cars=cars.txt"}));
        EXPECT_EQ(OptionsOnDisk(), "2 1:40");
        // The undo restores the files but must not throw away what was typed before the reshape.
        EXPECT_EQ(model.Set.SectionLists[0], (std::vector<std::string>{"Joe", "unsaved"}));
        FolderContents after = inst.Temp.Contents();
        // The snapshot is older than the unsaved edit, so equality also shows that neither the
        // reshape nor the undo wrote that edit to disk.
        EXPECT_EQ(after, before);
    }
}

// Helper lists are added, renamed and removed the same way: [Lists] in its order, the set
// loading again, the sections and their options untouched, and the undo giving back every byte.
TEST_F(ReshapeSetTest, EachHelperListReshapeAndItsUndoGivesBackEveryByte) {
    // The text from SetUp ends with a line break, so the new section header starts on a line of
    // its own.
    inst.WriteSetFile("Noir/Noir.set",
                      inst.ReadSetFile("Noir/Noir.set") + "[Lists]\r\nStreet=street.txt\r\nBar=bars.txt\r\n");
    inst.WriteSetFile("Noir/street.txt", CrLf({"Elm"}));
    inst.WriteSetFile("Noir/bars.txt", CrLf({"Rick's"}));
    const struct {
        const char* what;
        Reshape reshape;
        std::vector<std::string> lists;
        // Empty when the case removes nothing. The folder there is named after the set and the
        // file, and holds the list under its own name.
        const char* deleted; // where the removed list went, under the installation
    } cases[] = {
        {"new",
         {Kind::AddHelper, -1, -1, "Weather", "weather.txt"},
         {"Street=street.txt", "Bar=bars.txt", "Weather=weather.txt"},
         ""},
        {"rename", {Kind::RenameHelper, 0, -1, "Road", ""}, {"Road=street.txt", "Bar=bars.txt"}, ""},
        {"remove",
         {Kind::RemoveHelper, 0, -1, "", ""},
         {"Bar=bars.txt"},
         "Deleted sets/Noir - street.txt/street.txt"},
    };
    const auto listsOf = [](const SetContents& set) {
        std::vector<std::string> out;
        for (const HelperList& h : set.HelperLists)
            out.push_back(h.Name + "=" + NameInFolder(h.Filename));
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        const FolderContents before = inst.Temp.Contents();
        model.Set.HelperEntries[1] = {"Rick's", "unsaved"};
        // A helper list is the one being edited, so no section may be marked as current.
        model.LastSectionIndex = -1;
        model.LastHelperIndex = 1; // the area holds Bar

        const ReshapeUndo undo = ReshapeSet(model, c.reshape, nullptr);

        EXPECT_EQ(listsOf(model.Set), c.lists);
        // A second model read from the file shows that the definition still loads and agrees with
        // the model in memory.
        SetEditorModel reread;
        LoadSetFile(reread, inst.SetsDir, inst.SetsDir + "Noir/Noir.set");
        EXPECT_EQ(listsOf(reread.Set), c.lists);
        EXPECT_EQ(SectionsOnDisk(),
                  (std::vector<std::string>{"Cops=cops.txt", "Crooks=crooks.txt", "Cars=cars.txt"}));
        EXPECT_EQ(OptionsOnDisk(), "2 1:40");
        // Bar's expected place: 1 after adding or renaming, 0 once Street before it is removed.
        // The current index and the unsaved entries must both follow it there.
        const int bar =
            static_cast<int>(std::find(c.lists.begin(), c.lists.end(), "Bar=bars.txt") - c.lists.begin());
        EXPECT_EQ(model.LastHelperIndex, bar);
        EXPECT_EQ(model.Set.HelperEntries[static_cast<size_t>(bar)],
                  (std::vector<std::string>{"Rick's", "unsaved"}));
        if (*c.deleted) {
            EXPECT_EQ(inst.Temp.Read(c.deleted), CrLf({"Elm"}));
        }

        UndoReshape(model, undo, nullptr);

        EXPECT_EQ(listsOf(model.Set), (std::vector<std::string>{"Street=street.txt", "Bar=bars.txt"}));
        // After a removal the index has to go back up from 0 to 1, since Street is in front of Bar
        // again.
        EXPECT_EQ(model.LastHelperIndex, 1);
        EXPECT_EQ(model.Set.HelperEntries[1], (std::vector<std::string>{"Rick's", "unsaved"}));
        EXPECT_EQ(inst.Temp.Contents(), before);
    }
}

TEST_F(ReshapeSetTest, RemoveSectionSendsTheListAndItsPicturesToTheTrash) {
    test::TempDir home;
    DesktopTrash trash(home / "Trash/");

    // Section 1 is Crooks, the only section with a picture file, so the list and its ".pic" must
    // travel together.
    const ReshapeUndo undo = ReshapeSet(model, {Kind::RemoveSection, 1, -1, "", ""}, &trash);

    // Tests List before reading through it, so that a reshape that reports no removed list fails
    // here instead of dereferencing nothing.
    ASSERT_TRUE(undo.List && undo.List->InTrash);
    EXPECT_EQ(home.Read("Trash/files/Noir - crooks.txt/crooks.txt"), CrLf({"Vic"}));
    EXPECT_TRUE(home.Exists("Trash/files/Noir - crooks.txt/crooks.txt.pic"));
    EXPECT_FALSE(inst.SetFileExists("Noir/crooks.txt"));
    EXPECT_FALSE(inst.Temp.Exists("Deleted sets"));

    UndoReshape(model, undo, &trash);

    EXPECT_EQ(inst.ReadSetFile("Noir/crooks.txt"), CrLf({"Vic"}));
    // Once the list is back, its folder in the trash has to be gone as well, not just emptied.
    EXPECT_FALSE(home.Exists("Trash/files/Noir - crooks.txt"));
}

TEST_F(ReshapeSetTest, RenameSetMovesFolderDefinitionAndIndexLineAndBack) {
    // No definition names this picture, so it reaches the new folder only if the folder moves as a
    // whole.
    inst.WriteSetFile("Noir/vic.png", "png");
    const FolderContents before = inst.Temp.Contents();

    const ReshapeUndo undo = ReshapeSet(model, {Kind::RenameSet, -1, -1, "Pulp", ""}, nullptr);

    EXPECT_FALSE(inst.SetFileExists("Noir"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Alpha", "Pulp"}));
    EXPECT_EQ(TIniFile(inst.SetsDir + "Pulp/Pulp.set").ReadString("Main", "SetName", ""), "Pulp");
    EXPECT_FALSE(inst.SetFileExists("Pulp/Noir.set"));
    EXPECT_EQ(inst.ReadSetFile("Pulp/vic.png"), "png");
    // The model keeps full paths, so the set file and each list's path have to be changed to the
    // new folder along with the disk.
    EXPECT_EQ(model.Set.SetFile, inst.SetsDir + "Pulp/Pulp.set");
    EXPECT_EQ(model.Set.SectionFilenames[1], inst.SetsDir + "Pulp/crooks.txt");
    // Saving through the model works only if its paths are the new ones. The lists are unedited,
    // so the comparison after the undo also shows that this save changed no bytes.
    SaveSetLists(model, 0, nullptr, -1, nullptr); // the editor goes on with the renamed set

    UndoReshape(model, undo, nullptr);

    EXPECT_EQ(inst.Temp.Contents(), before);
}

// The wizard's checks: names the file system holds, no two lists in one file, the index's case
// rule; a refused reshape changes nothing.
TEST_F(ReshapeSetTest, RefusesWhatTheWizardRefuses) {
    // Other gets a folder but no index line, while Alpha has an index line but no folder. The two
    // rename cases thus test the two ways a name can be taken one at a time.
    inst.WriteSet("Other", {"m.txt", "s.txt", "p.txt"}, {{}, {}, {}}, {});
    inst.WriteSetFile("Noir/Noir.set",
                      inst.ReadSetFile("Noir/Noir.set") + "[Lists]\r\nStreet=street.txt\r\n");
    inst.WriteSetFile("Noir/street.txt", CrLf({"Elm"}));
    // The definition has just gained a helper list on disk, and the model has to know Street for
    // the clashes below to be noticed.
    Open();
    const struct {
        const char* what;
        // "CRooks.txt" clashes with "crooks.txt" because file names are compared without regard to
        // case. Moving section 2 to 3 fails because 2 is the highest number, and removing helper
        // list 1 fails because Street is number 0 and the only one.
        Reshape reshape;
        // A part of the message is enough, but it ties each refusal to its own reason; any
        // QuorvaneError alone would not do.
        const char* message;
    } cases[] = {
        {"a list's file", {Kind::AddSection, -1, -1, "Dogs", "CRooks.txt"}, "is a list of the set already"},
        {"a detail list's file", {Kind::AddSection, -1, -1, "Dogs", "m.txt"}, "is a list of the set already"},
        {"a folder in the name", {Kind::AddSection, -1, -1, "Dogs", "a/b.txt"}, "cannot be used"},
        {"the store's name", {Kind::AddSection, -1, -1, "Dogs", ".qvtx1"}, "keeps for its own files"},
        {"an empty section name", {Kind::RenameSection, 0, -1, "", ""}, "Please enter a section name"},
        {"a blank at the end", {Kind::RenameSection, 0, -1, "Cops ", ""}, "cannot be kept"},
        {"a set in the index", {Kind::RenameSet, -1, -1, "alpha", ""}, "already exists"},
        {"a set's folder", {Kind::RenameSet, -1, -1, "Other", ""}, "already exists"},
        {"only the case", {Kind::RenameSet, -1, -1, "NOIR", ""}, "already exists"},
        {"a slash", {Kind::RenameSet, -1, -1, "No/ir", ""}, "cannot be used"},
        {"no such section", {Kind::MoveSection, 2, 3, "", ""}, "out of bounds"},
        // The set would no longer load: a section and a helper list of one name.
        {"a helper list's name", {Kind::RenameSection, 0, -1, "STREET", ""}, "helper list's name"},
        {"a new section of it", {Kind::AddSection, -1, -1, "street", "dogs.txt"}, "helper list's name"},
        {"a section's file",
         {Kind::AddSection, -1, -1, "Dogs", "Street.txt"},
         "is a list of the set already"},
        {"a helper list of a section's name",
         {Kind::AddHelper, -1, -1, "cops", "c.txt"},
         "a section has the same name"},
        {"a helper list's name again",
         {Kind::AddHelper, -1, -1, "STREET", "s2.txt"},
         "the name is given twice"},
        {"a helper list of a list's file",
         {Kind::AddHelper, -1, -1, "Dogs", "cars.txt"},
         "is a list of the set already"},
        {"a helper list with braces", {Kind::AddHelper, -1, -1, "Do{gs", "d.txt"}, "must not be empty, hold"},
        {"a key that would not read back", {Kind::RenameHelper, 0, -1, "Elm=Oak", ""}, "must not hold \"=\""},
        {"a comment", {Kind::RenameHelper, 0, -1, ";Elm", ""}, "begin with"},
        {"an empty list name", {Kind::RenameHelper, 0, -1, "", ""}, "Please enter a list name"},
        {"no such helper list", {Kind::RemoveHelper, 1, -1, "", ""}, "out of bounds"},
    };
    const FolderContents before = inst.Temp.Contents();
    // All cases use the same model without reopening it. That holds only as long as a refusal
    // changes nothing, which the checks after each case make sure of.
    for (const auto& c : cases) {
        try {
            ReshapeSet(model, c.reshape, nullptr);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuorvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(inst.Temp.Contents(), before) << c.what;
        // The files alone would not show a model changed before the refusal, so its counts are
        // checked too: 2 is the highest section number, and Street the one helper list.
        EXPECT_EQ(model.Set.NumberOfSets, 2) << c.what;
        EXPECT_EQ(model.Set.HelperLists.size(), 1u) << c.what;
    }
}

} // namespace
} // namespace quorvane
