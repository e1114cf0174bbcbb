// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/ModalResult.h"
#include "gui/authoring/uSelection.h"

#include "AuthoringGuiFixture.h"
#include "core/platform/FolderTrash.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using gui::TfrmSetSelection;
using test::Child;
using test::CrLf;

// Returns the texts in row order, so comparing the result checks names, order and duplicates at
// once.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Gives the tests an installation with the Noir set, an index naming Noir and Other, and a dialog
// working on it. Set names live in three places that have to agree after each change: the index
// file, the dialog's cboSet and mainSets, the outside list handed to the dialog. Tests act through
// clicks or by calling the button handlers, then compare the three. FakePrompts answers the
// questions from its queued answers and records them.
class SetSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::GuiApp();
        inst.WriteNoir();
        inst.WriteIndex({"Noir", "Other"});
        mainSets.addItems({"Noir", "Other"});
        mainSets.setCurrentIndex(0);
        dialog = std::make_unique<TfrmSetSelection>(inst.Inst, &mainSets, &trash);
        // The names are put in here, after construction, and match mainSets and the index, so that
        // all three start out equal.
        Child<QComboBox>(*dialog, "cboSet")->addItems({"Noir", "Other"});
        Child<QComboBox>(*dialog, "cboSet")->setCurrentIndex(0);
    }

    test::GuiInstallation inst;
    test::TempDir home;
    // The trash lies in a temporary folder of its own, apart from inst. Contents of inst can then
    // be compared before and after a delete and undo without trash files getting in the way.
    DesktopTrash trash{home / "Trash/"};
    test::FakePrompts prompts;
    QComboBox mainSets;
    // Declared last and so destroyed first, while the list and the trash it was given pointers to
    // still exist.
    std::unique_ptr<TfrmSetSelection> dialog;
};

TEST_F(SetSelectionTest, LaysOutTheFourButtonsAndTheSetList) {
    EXPECT_EQ(dialog->windowTitle(), "Set Selection Tool");
    // Pairs object names with captions, since the names alone mislead: btnDeleteSet1 is the import
    // button.
    const std::pair<const char*, const char*> buttons[] = {{"BitBtn1", "New Set"},
                                                           {"BitBtn2", "Open Set"},
                                                           {"btnDeleteSet", "Delete Set"},
                                                           {"btnDeleteSet1", "Import Existing"}};
    for (const auto& [name, caption] : buttons) {
        auto* button = dialog->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->size(), QSize(108, 100));
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_FALSE(Child<QComboBox>(*dialog, "cboSet")->isEditable());
}

TEST_F(SetSelectionTest, EndsWithYesNoOrCancel) {
    const std::pair<std::function<void(TfrmSetSelection&)>, int> cases[] = {
        {[](TfrmSetSelection& d) { QTest::mouseClick(Child<QToolButton>(d, "BitBtn1"), Qt::LeftButton); },
         gui::mrYes},
        {[](TfrmSetSelection& d) { QTest::mouseClick(Child<QToolButton>(d, "BitBtn2"), Qt::LeftButton); },
         gui::mrNo},
        {[](TfrmSetSelection& d) { d.close(); }, gui::mrCancel},
        {[](TfrmSetSelection& d) { QTest::keyClick(&d, Qt::Key_Escape); }, gui::mrCancel},
    };
    for (const auto& [act, expected] : cases) {
        // Each case needs a fresh dialog, because the action ends it and sets its result. The
        // close box and Escape both have to give mrCancel.
        TfrmSetSelection d(inst.Inst, &mainSets, &trash);
        d.show();
        act(d);
        EXPECT_EQ(d.result(), expected);
        EXPECT_FALSE(d.isVisible());
    }
    // Pins the numbers themselves; the cases above compare with the constants and would still pass
    // if a value changed.
    EXPECT_EQ(6, gui::mrYes);
    EXPECT_EQ(7, gui::mrNo);
    EXPECT_EQ(2, gui::mrCancel);
}

TEST_F(SetSelectionTest, DeleteSetNamesTheSetMovesItsFolderAndCtrlZPutsItBack) {
    // A file that the set definition does not mention. It must travel with the rest, which shows
    // that the folder is moved whole and not file by file from the definition.
    inst.WriteSetFile("Noir/cop.png", "a picture no key names");
    // Taken after the extra picture is written, so the undo has to bring that back as well.
    const auto before = inst.Temp.Contents();
    Child<QComboBox>(*dialog, "cboSet")->setCurrentIndex(1);
    Child<QComboBox>(*dialog, "cboSet")->setCurrentIndex(0);
    prompts.ConfirmAnswers = {true};
    dialog->show();

    QTest::mouseClick(Child<QToolButton>(*dialog, "btnDeleteSet"), Qt::LeftButton);

    ASSERT_EQ(prompts.CallsOf(test::Kind::Confirm).size(), 1u);
    EXPECT_EQ(prompts.Confirmations(), QStringList{"Do you really wish to delete set?\nNoir"});
    // The question must have No as its default button, so that pressing Enter by habit deletes
    // nothing.
    EXPECT_TRUE(prompts.CallsOf(test::Kind::Confirm)[0].DefaultNo);
    EXPECT_FALSE(inst.SetFileExists("Noir"));
    EXPECT_TRUE(home.Exists("Trash/files/Noir/cop.png"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Other"}));
    EXPECT_EQ(Items(Child<QComboBox>(*dialog, "cboSet")), QStringList{"Other"});
    EXPECT_EQ(Items(&mainSets), QStringList{"Other"});
    EXPECT_TRUE(dialog->isVisible()); // the dialog stays open
    // LastDeleted holds what Ctrl+Z can put back. It is set by the delete and empty again after
    // the undo.
    ASSERT_TRUE(dialog->LastDeleted);
    EXPECT_TRUE(Child<QLabel>(*dialog, "lblDeleted")->isVisible());
    EXPECT_TRUE(Child<QLabel>(*dialog, "lblDeleted")->text().contains("the trash"));

    // Shortcuts are matched in the active window, so the key press has to wait until the dialog is
    // active. It is sent to the combo box to show that undo also works while a child has the
    // focus.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(Child<QComboBox>(*dialog, "cboSet"), Qt::Key_Z, Qt::ControlModifier);

    EXPECT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
    // Covers the folder and the index together: the index line must return to its old place before
    // Other, not at the end.
    EXPECT_EQ(inst.Temp.Contents(), before);
    EXPECT_FALSE(dialog->LastDeleted);
    EXPECT_EQ(Items(Child<QComboBox>(*dialog, "cboSet")), (QStringList{"Noir", "Other"}));
    // The restored set is also selected again.
    EXPECT_EQ(Child<QComboBox>(*dialog, "cboSet")->currentText(), "Noir");
    EXPECT_EQ(Items(&mainSets), (QStringList{"Noir", "Other"}));
    EXPECT_FALSE(Child<QLabel>(*dialog, "lblDeleted")->isVisible());
}

TEST_F(SetSelectionTest, DeleteSetWithNoOrWithoutSelectionChangesNothing) {
    dialog->btnDeleteSetClick(); // answered No
    Child<QComboBox>(*dialog, "cboSet")->setCurrentIndex(-1);
    dialog->btnDeleteSetClick(); // nothing selected: nothing asked

    // One question for both calls: the first was asked and declined, the second returned before
    // asking.
    EXPECT_EQ(prompts.Confirmations().size(), 1);
    EXPECT_TRUE(inst.SetFileExists("Noir/Noir.set"));
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Noir", "Other"}));
    EXPECT_EQ(Items(&mainSets), (QStringList{"Noir", "Other"}));
}

TEST_F(SetSelectionTest, RefreshingTheMainListLoadsNothing) {
    // Counts index changes of the outside list. A listener there could load a set, so the dialog
    // has to refresh the list without this signal getting out.
    QSignalSpy picks(&mainSets, &QComboBox::currentIndexChanged);
    prompts.ConfirmAnswers = {true};

    dialog->btnDeleteSetClick();

    EXPECT_EQ(picks.count(), 0);
    // The index really went from 0 to -1, as the selected Noir is gone. That no signal was counted
    // is therefore due to the refresh keeping quiet, not to nothing having changed.
    EXPECT_EQ(mainSets.currentIndex(), -1);
}

TEST_F(SetSelectionTest, ImportExistingAddsTheNameOnce) {
    // One answer is used per file dialog. The set name is the file name without folder and
    // extension, so the first gives Fantasy. The second, OTHER, differs from the listed Other in
    // case alone.
    prompts.OpenFileAnswers = {inst.Path("elsewhere/Fantasy.set"), inst.Path("x/OTHER.set")};

    dialog->btnDeleteSet1Click();

    ASSERT_EQ(test::Dialogs(prompts, test::Kind::OpenFile).size(), 1u);
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::OpenFile)[0].Title, "Import Existing");
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::OpenFile)[0].Filter, "Set File|*.set");
    // A new name goes to the end of the index and of both lists, and becomes the selection in the
    // dialog.
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Noir", "Other", "Fantasy"}));
    EXPECT_EQ(Items(Child<QComboBox>(*dialog, "cboSet")), (QStringList{"Noir", "Other", "Fantasy"}));
    EXPECT_EQ(Child<QComboBox>(*dialog, "cboSet")->currentText(), "Fantasy");
    EXPECT_EQ(Items(&mainSets), (QStringList{"Noir", "Other", "Fantasy"}));
    EXPECT_TRUE(prompts.Messages().isEmpty());

    dialog->btnDeleteSet1Click();

    // Names are compared without regard to case, so OTHER counts as listed. Nothing is added, but
    // the selection moves to the existing Other.
    EXPECT_EQ(prompts.Messages(), QStringList{"That set already exists in your set index file"});
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Noir", "Other", "Fantasy"}));
    EXPECT_EQ(Child<QComboBox>(*dialog, "cboSet")->currentText(), "Other");
}

TEST_F(SetSelectionTest, CancelledImportAndMissingIndex) {
    // No answer is queued, which the fake treats as cancelling.
    dialog->btnDeleteSet1Click(); // dialog cancelled
    EXPECT_EQ(inst.ReadIndex(), CrLf({"Noir", "Other"}));

    // Removing the index makes the next import fail at the file, after a name has been chosen.
    std::remove((inst.Temp / "sets_info.sets").c_str());
    prompts.OpenFileAnswers = {inst.Path("a.set")};
    dialog->btnDeleteSet1Click();

    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(
        prompts.Errors()[0].startsWith("Unable to open file \"" + inst.Path("sets_info.sets") + "\"."));
    // A name that could not be recorded in the index must not show up in the list.
    EXPECT_EQ(Items(Child<QComboBox>(*dialog, "cboSet")), (QStringList{"Noir", "Other"}));
}

} // namespace
} // namespace quorvane
