// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/SetEditorModel.h"

#include "AuthoringFixture.h"
#include "core/authoring/AssignSectionPicture.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/ListFile.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace quorvane {
namespace {

using test::CrLf;
using Lines = std::vector<std::string>;

class SetEditorModelTest : public ::testing::Test {
public: // the case tables act on the fixture
    void SetUp() override {
        inst.WriteSet("Noir", {"m.txt", "s.txt", "p.txt"}, {{"Sam", "Vera"}, {"kiss"}, {"bar", "dock"}},
                      {{"Cops", "cops.txt", {"Joe", "Ann"}}, {"Crooks", "crooks.txt", {"Vic"}}});
        // The files have to be written before this, since the load throws when a detail list is
        // missing.
        Open();
    }
    // What the window does on open: load, then show detail list 0 and section list 0.
    void Open() {
        LoadSetFile(model, inst.SetsDir, inst.SetsDir + "Noir/Noir.set");
        // A null area means there is no text to take back, so the switch only fetches the list.
        detailArea = SwitchDetail(model, 0, nullptr);
        // SwitchSection returns a null pointer for a set without sections, so this dereference
        // relies on the fixture's set having some.
        sectionArea = *SwitchSection(model, 0, nullptr);
    }
    // The call runs before the assignment: the model first stores the current text in the list
    // shown until now, and then the area is overwritten with list i.
    void SwitchDetailTo(int i) { detailArea = SwitchDetail(model, i, &detailArea); }
    void SwitchSectionTo(int i) { sectionArea = *SwitchSection(model, i, &sectionArea); }

    test::Installation inst;
    SetEditorModel model;
    Lines detailArea, sectionArea;
};

TEST_F(SetEditorModelTest, LoadReadsEveryListUnderTheStoredSetName) {
    EXPECT_EQ(model.Set.SetName, "Noir");
    // NumberOfSets holds the highest section index, not a count: two sections give 1, and no
    // sections give -1.
    EXPECT_EQ(model.Set.NumberOfSets, 1);
    EXPECT_EQ(model.Set.DetailFilenames[2], inst.SetsDir + "Noir/p.txt");
    EXPECT_EQ(model.Set.SectionFilenames[1], inst.SetsDir + "Noir/crooks.txt");
    EXPECT_EQ(model.Set.SectionNames[1], "Crooks");
    EXPECT_EQ(detailArea, (Lines{"Sam", "Vera"}));
    EXPECT_EQ(sectionArea, (Lines{"Joe", "Ann"}));
    EXPECT_EQ(model.LastDetailIndex, 0);
    EXPECT_EQ(model.LastSectionIndex, 0);
}

TEST_F(SetEditorModelTest, SwitchKeepsEditsInMemoryOnly) {
    detailArea = {"Sam", "Vera", "Max"};
    SwitchDetailTo(2);
    EXPECT_EQ(detailArea, (Lines{"bar", "dock"}));
    SwitchDetailTo(0);
    // "Max" can only come from the model here, because m.txt still holds two entries, as checked
    // below.
    EXPECT_EQ(detailArea, (Lines{"Sam", "Vera", "Max"}));

    sectionArea = {"Joe"};
    SwitchSectionTo(1);
    EXPECT_EQ(model.Set.SectionLists[0], (Lines{"Joe"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam", "Vera"}));
    // With null areas only the model's own lists are compared, so this is true only if the
    // switches stored the edits there.
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, nullptr));
}

TEST_F(SetEditorModelTest, TakeAreasKeepsEachAreaInTheListItShowsWithoutWriting) {
    // This puts the details at index 2 while the sections stay at 0, so text stored under the
    // other area's index would show.
    SwitchDetailTo(2);
    const Lines typedDetails{"bar", "dock", "pier"};
    const Lines typedSection{"Joe", "Ann", "Max"};
    TakeAreas(model, &typedDetails, &typedSection);
    EXPECT_EQ(model.Set.DetailLists[2], typedDetails);
    EXPECT_EQ(model.Set.DetailLists[0], (Lines{"Sam", "Vera"}));
    EXPECT_EQ(model.Set.SectionLists[0], typedSection);
    EXPECT_EQ(model.LastDetailIndex, 2);
    EXPECT_EQ(model.LastSectionIndex, 0);
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, nullptr));

    SetEditorModel none; // areas that hold no list take nothing
    const SetEditorModel before = none;
    TakeAreas(none, &typedDetails, &typedSection);
    EXPECT_EQ(none.Set.DetailLists, before.Set.DetailLists);
    EXPECT_EQ(none.Set.SectionLists, before.Set.SectionLists);
}

TEST_F(SetEditorModelTest, UneditedAreaIsNotTakenBack) {
    // This points at the model's own list, not at a copy, so the check after the switch sees what
    // the switch did to it.
    const auto* before = &model.Set.DetailLists[0];
    SwitchDetail(model, 1, nullptr);
    EXPECT_EQ(*before, (Lines{"Sam", "Vera"}));
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, nullptr));
}

TEST_F(SetEditorModelTest, SaveTakesBothAreasAndWritesOnlyListFiles) {
    const std::string definition = inst.ReadSetFile("Noir/Noir.set");
    // Section 1 becomes the shown list, so the index 1 given to the save below names the list that
    // sectionArea belongs to.
    SwitchSectionTo(1);
    sectionArea = {"Vic", "Lou"};
    detailArea = {"Sam"};

    SaveSetLists(model, 0, &detailArea, 1, &sectionArea);

    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/crooks.txt"), CrLf({"Vic", "Lou"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/Noir.set"), definition);
    // After a save, the saved lists are what later edits are compared with.
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, nullptr));
}

TEST_F(SetEditorModelTest, SaveCreatesMissingListFiles) {
    std::remove((inst.SetsDir + "Noir/crooks.txt").c_str());
    // The set is opened again so that the load meets the missing file. A section may be missing at
    // this point; a missing detail list would make the load throw.
    Open();
    EXPECT_TRUE(model.Set.SectionLists[1].empty()); // an unreadable section list opens empty

    SaveSetLists(model, 0, nullptr, 0, nullptr);

    EXPECT_EQ(inst.ReadSetFile("Noir/crooks.txt"), "");
}

// A list file that is there but cannot be read opens empty; Save must not write that empty
// copy over it (a regular file that fails to read even for root: the process's memory).
TEST_F(SetEditorModelTest, SaveLeavesAListItCouldNotReadAsItIs) {
    const int fd = ::open("/proc/self/mem", O_RDONLY);
    char byte;
    // Opening the process's memory succeeds, but offset 0 is normally not mapped, so reading there
    // fails. The probe confirms this before the test relies on it.
    const bool unreadable = fd >= 0 && ::pread(fd, &byte, 1, 0) < 0;
    if (fd >= 0)
        ::close(fd);
    if (!unreadable)
        GTEST_SKIP() << "no regular file that fails to read";
    const std::filesystem::path crooks = inst.SetsDir + "Noir/crooks.txt";
    // The regular file has to go first, since create_symlink fails when the path already exists.
    std::filesystem::remove(crooks);
    std::filesystem::create_symlink("/proc/self/mem", crooks);
    Open();
    // This is an ASSERT because the rest of the test has a meaning only if section 1 really failed
    // to load.
    ASSERT_EQ(model.UnreadSections, std::vector<int>{1});
    detailArea = {"Sam"};

    // The second round shows that a first save does not make the empty copy count as the list's
    // real content, which a later save would then write.
    for (int save = 0; save < 2; ++save) {
        SaveSetLists(model, 0, &detailArea, 0, nullptr);
        EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam"}));
        EXPECT_TRUE(std::filesystem::is_symlink(crooks));
        EXPECT_EQ(std::filesystem::read_symlink(crooks), "/proc/self/mem");
        EXPECT_FALSE(HasUnsavedChanges(model, nullptr, nullptr));
    }
}

// A list that could not be read when the set was opened is read again for an export, or the
// export fails naming it; what the writer typed into it, or saved, is the list.
TEST_F(SetEditorModelTest, ExportReadsAListUnreadAtOpenOrFailsNamingIt) {
    const std::string crooks = inst.SetsDir + "Noir/crooks.txt";
    const struct {
        const char* what;
        // These are plain function pointers, so the lambdas cannot capture the fixture and receive
        // it as a parameter instead.
        void (*after)(SetEditorModelTest&); // between the open and the export
        std::optional<Lines> exported;      // nothing: the export fails
    } cases[] = {
        {"still missing", [](SetEditorModelTest&) {}, std::nullopt},
        {"a folder now", [](SetEditorModelTest& t) { t.inst.WriteSetFile("Noir/crooks.txt/x", ""); },
         std::nullopt},
        {"written meanwhile",
         [](SetEditorModelTest& t) {
             // The model is not opened again after this write, so the two entries can reach the
             // export only if SetToExport reads the file itself.
             t.inst.WriteSetFile("Noir/crooks.txt", CrLf({"Vic", "Lou"}));
         },
         Lines{"Vic", "Lou"}},
        {"typed into",
         [](SetEditorModelTest& t) {
             // Section 1 has to be the shown list before the text is taken, or "Max" would end up
             // in section 0.
             t.SwitchSectionTo(1);
             t.sectionArea = {"Max"};
             TakeAreas(t.model, nullptr, &t.sectionArea);
         },
         Lines{"Max"}},
        {"saved empty", [](SetEditorModelTest& t) { SaveSetLists(t.model, 0, nullptr, 0, nullptr); },
         Lines{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The "a folder now" case leaves crooks.txt behind as a folder, so remove_all is needed
        // before SetUp can write a file there again.
        std::filesystem::remove_all(crooks);
        SetUp();
        // SetUp has written and opened the complete set; deleting the file and opening once more
        // is what leaves section 1 unread.
        std::remove(crooks.c_str());
        Open();
        c.after(*this);
        // The caller provides this storage because the reference SetToExport returns may point
        // into it, so it has to live as long as that reference is used.
        std::optional<SetContents> copy;
        if (!c.exported) {
            try {
                SetToExport(model, copy);
                ADD_FAILURE() << "exported";
            } catch (const QuorvaneError& e) {
                EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + crooks + "\"");
            }
            continue;
        }
        const SetContents& set = SetToExport(model, copy);
        // For "saved empty" the expected list is empty and the export does not fail: the save
        // created the missing file, so an empty list is now its true content.
        EXPECT_EQ(set.SectionLists[1], *c.exported);
        EXPECT_EQ(set.SectionLists[0], (Lines{"Joe", "Ann"}));
    }
    // Nothing unread: the editor's own copy, not a second one.
    std::filesystem::remove_all(crooks);
    SetUp();
    std::optional<SetContents> copy;
    // Comparing addresses proves that the model's own set is returned, which comparing contents
    // could not tell from an equal copy.
    EXPECT_EQ(&SetToExport(model, copy), &model.Set);
    EXPECT_FALSE(copy.has_value());
}

TEST_F(SetEditorModelTest, FailedSaveWritesNothingAndKeepsTheLists) {
    detailArea = {"new"};
    std::remove((inst.SetsDir + "Noir/s.txt").c_str());
    // Writing a file below s.txt turns that name into a folder, so this list cannot be saved. It
    // is the middle one of the three detail lists, so the checks of m.txt and p.txt catch a write
    // made on either side of the failure.
    inst.WriteSetFile("Noir/s.txt/blocker", "");

    EXPECT_THROW(SaveSetLists(model, 0, &detailArea, 0, nullptr), QuorvaneError);

    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam", "Vera"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/p.txt"), CrLf({"bar", "dock"}));
    // The area's text was taken into the model although the save failed, so what was typed is not
    // lost.
    EXPECT_EQ(model.Set.DetailLists[0], (Lines{"new"}));
}

TEST_F(SetEditorModelTest, RevertReadsEverythingAgain) {
    detailArea = {"typed"};
    sectionArea = {"typed"};
    // The switch stores "typed" in the model's list 0, so opening again has to replace the model's
    // copy and not just the area.
    SwitchDetailTo(1);

    Open();

    EXPECT_EQ(detailArea, (Lines{"Sam", "Vera"}));
    EXPECT_EQ(sectionArea, (Lines{"Joe", "Ann"}));
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, nullptr));
}

TEST_F(SetEditorModelTest, FailedRevertKeepsTheEdits) {
    detailArea = {"typed"};
    SwitchDetailTo(1);
    std::remove((inst.SetsDir + "Noir/p.txt").c_str());

    // A load that throws has to leave the model as it was. Here that means the edited list 0 and
    // the shown index 1, with none of the lists that could still be read replacing the edits.
    EXPECT_THROW(LoadSetFile(model, inst.SetsDir, model.Set.SetFile), QuorvaneError);

    EXPECT_EQ(model.Set.DetailLists[0], (Lines{"typed"}));
    EXPECT_EQ(model.LastDetailIndex, 1);
}

// Load from File fills the area; the list takes it at the next switch.
TEST_F(SetEditorModelTest, LoadedFileReachesThePreviouslyShownSection) {
    inst.Temp.Write("import.lst", "one\r\ntwo\r\n");
    sectionArea = LoadListFile(inst.Temp / "import.lst");

    SwitchSectionTo(1);

    EXPECT_EQ(model.Set.SectionLists[0], (Lines{"one", "two"}));
    EXPECT_EQ(sectionArea, (Lines{"Vic"}));
}

TEST_F(SetEditorModelTest, UnsavedChangesSeeTheAreasAndEditsUndone) {
    EXPECT_FALSE(HasUnsavedChanges(model, &detailArea, &sectionArea));
    Lines edited{"Joe"};
    // The area stands in for the shown section 0: {"Joe"} is compared with the stored {"Joe",
    // "Ann"} although the model has not taken it.
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, &edited));

    sectionArea = {"Joe"};
    SwitchSectionTo(1); // list 0 now differs from disk
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, nullptr));
    SwitchSectionTo(0);
    sectionArea = {"Joe", "Ann"}; // typed back as it was
    // The model's list 0 still holds only "Joe", but the area is compared in its place and equals
    // the file again. A flag set at the first edit would wrongly report a change here.
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, &sectionArea));
}

// The section page's chooser holds the helper lists after the sections: they switch, count as
// unsaved and save like a section list, but Save writes one only when it was edited, and an
// export reads one again that could not be read at open.
TEST_F(SetEditorModelTest, HelperListsAreEditedBesideTheSections) {
    inst.WriteSetFile("Noir/Noir.set",
                      inst.ReadSetFile("Noir/Noir.set") +
                          "[Options]\r\nTemplates=1\r\n[Lists]\r\nStreet=street.txt\r\nBar=bars.txt\r\n");
    inst.WriteSetFile("Noir/street.txt", "Elm\nOak\n"); // as a writer's own editor left it
    Open();
    ASSERT_EQ(model.UnreadHelpers, std::vector<int>{1}); // bars.txt is missing
    EXPECT_EQ(SectionAreaPick(model), 0);
    EXPECT_EQ(HelperOfPick(model, 1), -1);
    EXPECT_EQ(HelperOfPick(model, 2), 0);
    EXPECT_EQ(HelperOfPick(model, 4), -1);

    SwitchSectionTo(2);
    EXPECT_EQ(sectionArea, (Lines{"Elm", "Oak"}));
    EXPECT_EQ(model.LastSectionIndex, -1);
    EXPECT_EQ(model.LastHelperIndex, 0);
    EXPECT_EQ(SectionAreaPick(model), 2);
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, &sectionArea));
    EXPECT_THROW(SwitchSection(model, 4, nullptr), QuorvaneError);

    // Saved unedited: neither helper file is touched, the missing one not made.
    SaveSetLists(model, 0, nullptr, 2, nullptr);
    EXPECT_EQ(inst.ReadSetFile("Noir/street.txt"), "Elm\nOak\n");
    EXPECT_FALSE(inst.SetFileExists("Noir/bars.txt"));
    std::optional<SetContents> copy;
    EXPECT_THROW(SetToExport(model, copy), QuorvaneError); // never exported empty for being unread
    inst.WriteSetFile("Noir/bars.txt", CrLf({"Rick's"}));
    EXPECT_EQ(SetToExport(model, copy).HelperEntries[1], Lines{"Rick's"});

    sectionArea = {"Elm", "Ash"};
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, &sectionArea));
    SwitchSectionTo(1);
    EXPECT_EQ(sectionArea, Lines{"Vic"});
    EXPECT_TRUE(HasUnsavedChanges(model, nullptr, nullptr));
    SwitchSectionTo(2);
    EXPECT_EQ(sectionArea, (Lines{"Elm", "Ash"}));
    SaveSetLists(model, 0, nullptr, 2, &sectionArea);
    EXPECT_EQ(inst.ReadSetFile("Noir/street.txt"), CrLf({"Elm", "Ash"}));
    EXPECT_FALSE(inst.SetFileExists("Noir/bars.txt.qvtx0"));
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, nullptr));
}

// The definition lies in Folder/ but gives SetName=Real, so its lists are read from and written to
// Real/.
TEST(SetEditorModelPaths, ListsFollowTheStoredSetNameNotTheFolder) {
    test::Installation inst;
    inst.WriteSetFile("Folder/Folder.set",
                      "[Main]\r\nSetName=Real\r\nMaleFilename=m.txt\r\nSexFilename=s.txt\r\n"
                      "SituationFilename=p.txt\r\n");
    for (const char* f : {"m.txt", "s.txt", "p.txt"})
        inst.WriteSetFile(std::string("Real/") + f, "r\r\n");
    SetEditorModel model;

    LoadSetFile(model, inst.SetsDir, inst.SetsDir + "Folder/Folder.set");
    Lines area{"changed"};
    SaveSetLists(model, 0, &area, -1, nullptr);

    // The definition has no NumberOfSets line, which loads as -1, the value for a set without
    // sections. That is why the save above passes -1 with a null area.
    EXPECT_EQ(model.Set.NumberOfSets, -1);
    EXPECT_EQ(SwitchSection(model, -1, nullptr), nullptr);
    EXPECT_EQ(inst.ReadSetFile("Real/m.txt"), CrLf({"changed"}));
    EXPECT_FALSE(inst.SetFileExists("Folder/m.txt"));
    // Text in the section area of a set without sections belongs to no list.
    Lines stray{"stray"};
    EXPECT_FALSE(HasUnsavedChanges(model, nullptr, &stray));
}

// The definition names no detail files at all. Unlike a section list, which opens empty when its
// file is missing, a detail list has to be readable for the load to succeed.
TEST(SetEditorModelPaths, MissingDetailListFailsTheLoad) {
    test::Installation inst;
    inst.WriteSetFile("S/S.set", "[Main]\r\nSetName=S\r\n");
    SetEditorModel model;
    EXPECT_THROW(LoadSetFile(model, inst.SetsDir, inst.SetsDir + "S/S.set"), QuorvaneError);
}

// A list of an older set named like the store's own files is read, never saved: the store
// would take it for one of its own.
TEST(SetEditorModelPaths, SaveRefusesAListNamedLikeTheStoresOwnFiles) {
    for (const std::string name : {".qvtx1", ".quorvane.lock"}) {
        test::Installation inst;
        inst.WriteSetFile("S/S.set", "[Main]\r\nSetName=S\r\nNumberOfSets=0\r\nMaleFilename=m.txt\r\n"
                                     "SexFilename=s.txt\r\nSituationFilename=p.txt\r\n"
                                     "[Sections]\r\nItem0=One\r\nFilename0=" +
                                         name + "\r\n");
        // c_str() gives the four elements one type, const char*, which the braced list needs for
        // its type to be deduced.
        for (const std::string f : {"m.txt", "s.txt", "p.txt", name.c_str()})
            inst.WriteSetFile("S/" + f, "old\r\n");
        SetEditorModel model;
        LoadSetFile(model, inst.SetsDir, inst.SetsDir + "S/S.set");
        Lines section{"new"};
        try {
            // The load above has accepted the name, so the refusal has to come from the save. The
            // detail area is null, which leaves the section as the only edited list.
            SaveSetLists(model, 0, nullptr, 0, &section);
            ADD_FAILURE() << name << " was saved";
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save \"" + inst.SetsDir + "S/" + name + "\": \"" + name +
                                                 "\" is a name Quorvane keeps for its own files.");
        }
        EXPECT_EQ(inst.ReadSetFile("S/" + name), "old\r\n");
    }
}

// A crafted definition file (registered through Import Existing, or reached through an index
// line such as "../x") may read lists from anywhere, but Save and the picture command must not
// write outside the set's own folder.
TEST(SetEditorModelPaths, SaveAndPicturesWriteNothingOutsideTheSetFolder) {
    // SetName is the folder below Sets/ that the definition claims, and MainLead and Section are
    // file names looked up in it. Escaping repeats the path these lead to, so the test can read
    // that file back at the end.
    struct Case {
        std::string SetName, MainLead, Section, Escaping; // Escaping: the list outside, from Sets/
    };
    // With SetName "../Out" the list m.txt resolves to Sets/../Out/m.txt, beside Sets/. A
    // subfolder such as "sub/c.txt" is refused as well, and an empty SetName puts the lists
    // directly into Sets/.
    const std::vector<Case> cases = {
        {"../Out", "m.txt", "c.txt", "../Out/m.txt"},
        {"S", "../../m.txt", "c.txt", "S/../../m.txt"},
        {"S", "m.txt", "../c.txt", "S/../c.txt"},
        {"S", "m.txt", "sub/c.txt", "S/sub/c.txt"},
        {"", "m.txt", "c.txt", "m.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Escaping);
        test::Installation inst;
        inst.WriteSetFile("S/S.set", "[Main]\r\nSetName=" + c.SetName +
                                         "\r\nNumberOfSets=0\r\nMaleFilename=" + c.MainLead +
                                         "\r\nSexFilename=s.txt\r\nSituationFilename=p.txt\r\n"
                                         "[Sections]\r\nItem0=One\r\nFilename0=" +
                                         c.Section + "\r\n");
        // An empty name must not add a slash: the lists then go to "m.txt" in Sets/ itself.
        const std::string dir = c.SetName.empty() ? "" : c.SetName + "/";
        // The files are created where the definition leads, inside the set folder or not, because
        // the load has to succeed before the save can be tried.
        for (const std::string& f : {c.MainLead, std::string("s.txt"), std::string("p.txt"), c.Section})
            inst.WriteSetFile(dir + f, "old\r\n");
        inst.Temp.Write("pic.jpg", "JPEG");
        const std::vector<std::string> before = inst.Temp.Files();
        SetEditorModel model;
        LoadSetFile(model, inst.SetsDir, inst.SetsDir + "S/S.set");
        ASSERT_EQ(model.Set.SectionLists[0], (Lines{"old"})); // reading stays allowed

        Lines detail{"new"}, section{"new"};
        try {
            SaveSetLists(model, 0, &detail, 0, &section);
            ADD_FAILURE() << "Save wrote through " << c.Escaping;
        } catch (const QuorvaneError& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot save \"" + inst.SetsDir), std::string::npos)
                << e.what();
        }
        // Only the case with "../../m.txt" is left out: its section c.txt lies properly in S/, so
        // nothing about that section gives the picture command a reason to refuse.
        if (c.SetName != "S" || c.Section != "c.txt") { // the section list lies outside too
            bool asked = false;
            EXPECT_THROW(AssignSectionPicture(model, false, 0, 0,
                                              [&] {
                                                  // This stands for asking the user for a picture. It
                                                  // records the call because the refusal has to come
                                                  // before anyone is asked.
                                                  asked = true;
                                                  return inst.Temp / "pic.jpg";
                                              }),
                         QuorvaneError);
            EXPECT_FALSE(asked);
        }
        // The file list shows files added or lost anywhere in the temporary folder; the bytes of
        // the escaping list are compared separately below.
        EXPECT_EQ(inst.Temp.Files(), before);
        EXPECT_EQ(inst.ReadSetFile(c.Escaping), "old\r\n");
    }
}

} // namespace
} // namespace quorvane
