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
        inst.WriteSet("Noir", {"m.txt", "s.txt", "p.txt"}, {{"Sam"}, {"kiss"}, {"bar"}},
                      {{"Cops", "cops.txt", {"Joe"}},
                       {"Crooks", "crooks.txt", {"Vic"}},
                       {"Cars", "cars.txt", {"Ford"}}});
        inst.WriteSetFile("Noir/Noir.set", inst.ReadSetFile("Noir/Noir.set") +
                                               "\r\n[Options]\r\nNotPeople=2\r\nChance=1:40\r\n");
        inst.WriteSetFile("Noir/crooks.txt.pic", "[Pictures]\r\nVic=vic.png\r\n");
        inst.WriteIndex({"Alpha", "Noir"});
        Open();
    }
    void Open() { LoadSetFile(model, inst.SetsDir, inst.SetsDir + "Noir/Noir.set"); }
    // The sections as the definition file now names them: name=file, one a line.
    std::vector<std::string> SectionsOnDisk(const std::string& set = "Noir") const {
        TIniFile ini(inst.SetsDir + set + "/" + set + ".set");
        std::vector<std::string> out;
        for (int i = 0; i <= ini.ReadInteger("Main", "NumberOfSets", -1); ++i)
            out.push_back(ini.ReadString("Sections", "Item" + std::to_string(i), "") + "=" +
                          ini.ReadString("Sections", "Filename" + std::to_string(i), ""));
        return out;
    }
    std::string OptionsOnDisk(const std::string& set = "Noir") const {
        TIniFile ini(inst.SetsDir + set + "/" + set + ".set");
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
        Reshape reshape;
        std::vector<std::string> sections;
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
        Open();
        const FolderContents before = inst.Temp.Contents();
        model.Set.SectionLists[0] = {"Joe", "unsaved"}; // edits stay unsaved, with their section

        const ReshapeUndo undo = ReshapeSet(model, c.reshape, nullptr);

        EXPECT_EQ(SectionsOnDisk(), c.sections);
        EXPECT_EQ(OptionsOnDisk(), c.options);
        ASSERT_EQ(model.Set.NumberOfSets + 1, static_cast<int>(c.sections.size()));
        for (size_t i = 0; i < c.sections.size(); ++i) {
            EXPECT_EQ(model.Set.SectionNames[i] + "=" + NameInFolder(model.Set.SectionFilenames[i]),
                      c.sections[i]);
            if (model.Set.SectionNames[i] == "Cops") {
                EXPECT_EQ(model.Set.SectionLists[i], (std::vector<std::string>{"Joe", "unsaved"}));
            }
        }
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
        EXPECT_EQ(model.Set.SectionLists[0], (std::vector<std::string>{"Joe", "unsaved"}));
        FolderContents after = inst.Temp.Contents();
        EXPECT_EQ(after, before);
    }
}

TEST_F(ReshapeSetTest, RemoveSectionSendsTheListAndItsPicturesToTheTrash) {
    test::TempDir home;
    DesktopTrash trash(home / "Trash/");

    const ReshapeUndo undo = ReshapeSet(model, {Kind::RemoveSection, 1, -1, "", ""}, &trash);

    ASSERT_TRUE(undo.List && undo.List->InTrash);
    EXPECT_EQ(home.Read("Trash/files/Noir - crooks.txt/crooks.txt"), CrLf({"Vic"}));
    EXPECT_TRUE(home.Exists("Trash/files/Noir - crooks.txt/crooks.txt.pic"));
    EXPECT_FALSE(inst.SetFileExists("Noir/crooks.txt"));
    EXPECT_FALSE(inst.Temp.Exists("Deleted sets"));

    UndoReshape(model, undo, &trash);

    EXPECT_EQ(inst.ReadSetFile("Noir/crooks.txt"), CrLf({"Vic"}));
    EXPECT_FALSE(home.Exists("Trash/files/Noir - crooks.txt"));
}

TEST_F(ReshapeSetTest, RenameSetMovesFolderDefinitionAndIndexLineAndBack) {
    inst.WriteSetFile("Noir/vic.png", "png");
    const FolderContents before = inst.Temp.Contents();

    const ReshapeUndo undo = ReshapeSet(model, {Kind::RenameSet, -1, -1, "Pulp", ""}, nullptr);

    EXPECT_FALSE(inst.SetFileExists("Noir"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Alpha", "Pulp"}));
    EXPECT_EQ(TIniFile(inst.SetsDir + "Pulp/Pulp.set").ReadString("Main", "SetName", ""), "Pulp");
    EXPECT_FALSE(inst.SetFileExists("Pulp/Noir.set"));
    EXPECT_EQ(inst.ReadSetFile("Pulp/vic.png"), "png");
    EXPECT_EQ(model.Set.SetFile, inst.SetsDir + "Pulp/Pulp.set");
    EXPECT_EQ(model.Set.SectionFilenames[1], inst.SetsDir + "Pulp/crooks.txt");
    SaveSetLists(model, 0, nullptr, -1, nullptr); // the editor goes on with the renamed set

    UndoReshape(model, undo, nullptr);

    EXPECT_EQ(inst.Temp.Contents(), before);
}

// The wizard's checks: names the file system holds, no two lists in one file, the index's case
// rule; a refused reshape changes nothing.
TEST_F(ReshapeSetTest, RefusesWhatTheWizardRefuses) {
    inst.WriteSet("Other", {"m.txt", "s.txt", "p.txt"}, {{}, {}, {}}, {});
    const struct {
        const char* what;
        Reshape reshape;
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
    };
    const FolderContents before = inst.Temp.Contents();
    for (const auto& c : cases) {
        try {
            ReshapeSet(model, c.reshape, nullptr);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuorvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(inst.Temp.Contents(), before) << c.what;
        EXPECT_EQ(model.Set.NumberOfSets, 2) << c.what;
    }
}

} // namespace
} // namespace quorvane
