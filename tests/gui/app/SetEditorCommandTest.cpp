// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/authoring/DeleteSet.h"
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uWizard.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace quorvane::test {
namespace {

using SetEditorCommandTest = MainWindowTest;

// Runs step on the modal window of class W as soon as it shows.
template <class W, class Step> void WhenShown(QWidget* owner, Step step) {
    QTimer::singleShot(0, owner, [step] {
        auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr) << W::staticMetaObject.className();
        step(*modal);
    });
}

// The wizard lists its set in the index in the one write that creates it; the window only shows
// the index as it is then, so a set deleted before the window goes on is not listed again.
TEST_F(SetEditorCommandTest, NewSetIsListedByTheWizardsOwnWriteAlone) {
    auto w = Start();
    WhenShown<gui::TfrmSetSelection>(w.get(), [&](gui::TfrmSetSelection& selection) {
        WhenShown<gui::TfrmWizard>(w.get(), [&](gui::TfrmWizard& wizard) {
            Child<QLineEdit>(wizard, "txtSetName")->setText("Gamma");
            Child<QLineEdit>(wizard, "txtMaleFilename")->setText("m.txt");
            Child<QLineEdit>(wizard, "txtSexFilename")->setText("s.txt");
            Child<QLineEdit>(wizard, "txtSituationFilename")->setText("p.txt");
            wizard.ShowPage(2);
            Child<QTableWidget>(wizard, "sgSets")->setItem(0, 0, new QTableWidgetItem("Folk"));
            Child<QTableWidget>(wizard, "sgSets")->setItem(0, 1, new QTableWidgetItem("folk.txt"));
            wizard.btnFinishedClick();
            ASSERT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma"}));
            // Another program deletes the new set before the window goes on.
            DeleteSet(quorvane::Installation{dir.Path()}, "Gamma", nullptr);
            // The editor, should the window open one on the deleted set, is closed at once.
            QTimer::singleShot(0, w.get(), [] {
                if (QWidget* editor = QApplication::activeModalWidget())
                    editor->close();
            });
        });
        Child<QToolButton>(selection, "BitBtn1")->click();
    });
    w->btnSetEditorClick();

    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta"}));
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
}

// The dialog opens on the set loaded in the window, so Delete Set and Enter cannot take another;
// the window's Edit menu puts the deleted set back.
TEST_F(SetEditorCommandTest, SelectionOpensOnTheLoadedSetAndUndoDeleteInTheMenuPutsItBack) {
    TempDir desktop;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(desktop / "data"));
    auto w = Start();
    Combo(*w, "cboSets")->setCurrentIndex(1); // Beta, picked as a user picks it
    w->cboSetsChange();
    ASSERT_EQ(w->SetsRecord.SetName, "Beta");
    const auto before = dir.Contents();
    FakePrompts prompts;
    prompts.ConfirmAnswers = {true};
    WhenShown<gui::TfrmSetSelection>(w.get(), [&](gui::TfrmSetSelection& selection) {
        EXPECT_EQ(Child<QComboBox>(selection, "cboSet")->currentText(), "Beta");
        Child<QToolButton>(selection, "btnDeleteSet")->click();
        selection.close();
    });
    w->btnSetEditorClick();

    EXPECT_EQ(prompts.Confirmations(), QStringList{"Do you really wish to delete set?\nBeta"});
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha"}));
    EXPECT_TRUE(desktop.Exists("data/Trash/files/Beta/crowd.txt"));
    auto* undo = Find<QAction>(*w, "actUndoDelete");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Delete of \"Beta\"");

    undo->trigger();

    EXPECT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
    EXPECT_EQ(dir.Contents(), before);
    EXPECT_EQ(Items(Combo(*w, "cboSets")), (QStringList{"Alpha", "Beta"}));
    EXPECT_FALSE(undo->isEnabled());
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace quorvane::test
