// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/authoring/DeleteSet.h"
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uWizard.h"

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
            DeleteSet(dir / "Sets/", dir / "sets_info.sets", "Gamma");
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

} // namespace
} // namespace quorvane::test
