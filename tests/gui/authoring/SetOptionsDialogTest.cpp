// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"
#include "gui/authoring/uSetOptions.h"

#include "SetEditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using gui::TfrmSetOptions;
using test::Child;
using SetOptionsDialog = test::SetEditorFixture;

// Triggers the menu command; fill runs on the dialog it shows, which is then closed with button.
void RunDialog(gui::TfrmSetEDitor& editor, const std::function<void(TfrmSetOptions&)>& fill,
               QDialogButtonBox::StandardButton button, bool& shown) {
    // Queued before the trigger because trigger() does not return while the modal dialog runs; the
    // dialog's own event loop then fires this timer. After trigger() returns, the dialog is closed
    // and the callers can read the set file straight away.
    QTimer::singleShot(0, &editor, [&] {
        auto* dialog = qobject_cast<TfrmSetOptions*>(QApplication::activeModalWidget());
        // Null when no modal widget is active or it is of another class. shown then stays false,
        // so the callers' ASSERT_TRUE(shown) fails instead of the test passing with the checks in
        // fill never run.
        if (!dialog)
            return;
        shown = true;
        fill(*dialog);
        Child<QDialogButtonBox>(*dialog, "btnsOkCancel")->button(button)->click();
    });
    editor.findChild<QAction*>("mnuSetOptions")->trigger();
}

TEST_F(SetOptionsDialog, OkWritesTheOptionsIntoTheSetFileAndTheChanceFollows) {
    // The baseline for the comparisons below: the options are expected after this text, which
    // itself must stay byte for byte.
    const std::string before = inst.ReadSetFile("Noir/Noir.set");
    bool shown = false;
    RunDialog(
        *editor,
        [](TfrmSetOptions& d) {
            // With no [Options] in the file, boxes start clear and a label is empty, its default
            // wording visible as the placeholder alone.
            EXPECT_FALSE(Child<QCheckBox>(d, "chkWeights")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(d, "txtLeadLabel")->text(), "");
            EXPECT_EQ(Child<QLineEdit>(d, "txtLeadLabel")->placeholderText(), "Main Lead");
            // A failing ASSERT leaves this lambda, not the test. RunDialog still clicks the button
            // afterwards, so the dialog closes and the run cannot hang.
            ASSERT_EQ(Child<QListWidget>(d, "chklbNotPeople")->count(), 2);
            EXPECT_EQ(Child<QListWidget>(d, "chklbNotPeople")->item(1)->text(), "Crooks");
            Child<QCheckBox>(d, "chkWeights")->setChecked(true);
            Child<QLineEdit>(d, "txtLeadLabel")->setText("Detective");
            Child<QLineEdit>(d, "txtSituationLabel")->setText("Tension");
            // Rows count from 0, so this ticks the second one, Crooks. It yields NotPeople=1 in
            // the file, while row 0 stays unticked.
            Child<QListWidget>(d, "chklbNotPeople")->item(1)->setCheckState(Qt::Checked);
        },
        QDialogButtonBox::Ok, shown);
    ASSERT_TRUE(shown);
    // The section is appended after a blank line with CRLF endings. Options left at their
    // defaults, such as Templates or the scene label, get no line of their own.
    EXPECT_EQ(
        inst.ReadSetFile("Noir/Noir.set"),
        before +
            "\r\n[Options]\r\nWeights=1\r\nLeadLabel=Detective\r\nSituationLabel=Tension\r\nNotPeople=1\r\n");
    EXPECT_TRUE(prompts.Calls.empty());

    // The weights count at once in the status bar.
    memSections->setPlainText("Joe ^3\nAnn\n");
    // The chance shown is that of the line with the cursor. Joe weighs 3 and Ann, without a mark,
    // 1, so the first line has 3 / (3 + 1) = 75.0%.
    memSections->setTextCursor(QTextCursor(memSections->document()->begin()));
    EXPECT_EQ(lblChance->text(), "75.0%, more often than not");

    // Shown again with what was written; clearing everything leaves no option behind.
    shown = false;
    // shown was reset so that this second run has to prove by itself that a dialog came up.
    RunDialog(
        *editor,
        [](TfrmSetOptions& d) {
            EXPECT_TRUE(Child<QCheckBox>(d, "chkWeights")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(d, "txtLeadLabel")->text(), "Detective");
            EXPECT_EQ(Child<QListWidget>(d, "chklbNotPeople")->item(1)->checkState(), Qt::Checked);
            Child<QCheckBox>(d, "chkWeights")->setChecked(false);
            Child<QLineEdit>(d, "txtLeadLabel")->clear();
            Child<QLineEdit>(d, "txtSituationLabel")->clear();
            Child<QListWidget>(d, "chklbNotPeople")->item(1)->setCheckState(Qt::Unchecked);
        },
        QDialogButtonBox::Ok, shown);
    ASSERT_TRUE(shown);
    // Cleared options lose their lines, but the section header stays, so the file does not return
    // exactly to its first state.
    EXPECT_EQ(inst.ReadSetFile("Noir/Noir.set"), before + "\r\n[Options]\r\n");
}

// A label the file holds in Windows-1252 keeps its bytes when OK is pressed without editing it;
// an edited one is written as shown.
TEST_F(SetOptionsDialog, LabelsLeftAsShownKeepTheirBytes) {
    const std::string before = inst.ReadSetFile("Noir/Noir.set");
    // The byte E9 is é in Windows-1252 and is not valid UTF-8 in these places, so the labels can
    // be read in the older encoding only.
    inst.WriteSetFile("Noir/Noir.set",
                      before + "\r\n[Options]\r\nLeadLabel=D\xe9tective\r\nSceneLabel=Caf\xe9\r\n");
    // The file was written behind the editor's back; without loading it again the dialog would
    // show the options read earlier.
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    bool shown = false;
    RunDialog(
        *editor,
        [](TfrmSetOptions& d) {
            EXPECT_EQ(Child<QLineEdit>(d, "txtLeadLabel")->text(), QString::fromUtf8("D\u00e9tective"));
            Child<QLineEdit>(d, "txtSceneLabel")->setText(QString::fromUtf8("Caf\u00e9 noir"));
        },
        QDialogButtonBox::Ok, shown);
    ASSERT_TRUE(shown);
    // The untouched lead label keeps its single byte E9, while the edited scene label is written
    // as UTF-8, C3 A9. One file may therefore hold both encodings, and saving must decide label by
    // label.
    EXPECT_EQ(inst.ReadSetFile("Noir/Noir.set"),
              before + "\r\n[Options]\r\nLeadLabel=D\xe9tective\r\nSceneLabel=Caf\xc3\xa9 noir\r\n");
    EXPECT_TRUE(prompts.Calls.empty());
}

TEST_F(SetOptionsDialog, CancelWritesNothing) {
    const std::string before = inst.ReadSetFile("Noir/Noir.set");
    bool shown = false;
    // The box is ticked so that Cancel has a change to throw away; with an unchanged dialog the
    // file comparison would prove nothing.
    RunDialog(
        *editor, [](TfrmSetOptions& d) { Child<QCheckBox>(d, "chkWeights")->setChecked(true); },
        QDialogButtonBox::Cancel, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(inst.ReadSetFile("Noir/Noir.set"), before);
    EXPECT_TRUE(prompts.Calls.empty());
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

// Templates can be switched on, and options the dialog does not show (Chance) survive an OK.
TEST_F(SetOptionsDialog, TemplatesSwitchAndOptionsNotShownStay) {
    inst.WriteSetFile("Noir/Noir.set",
                      inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nChance=1:30\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    bool shown = false;
    RunDialog(
        *editor,
        [](TfrmSetOptions& d) {
            auto* templates = Child<QCheckBox>(d, "chkTemplates");
            EXPECT_FALSE(templates->isChecked());
            templates->setChecked(true);
        },
        QDialogButtonBox::Ok, shown);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(editor->Model().Set.Options.Templates);
    // Asserted before the index below: Chance=1:30 must be read as exactly one entry, whose
    // Percent is the part after the colon.
    ASSERT_EQ(editor->Model().Set.Options.Chance.size(), 1u);
    EXPECT_EQ(editor->Model().Set.Options.Chance[0].Percent, 30);
    const std::string file = inst.ReadSetFile("Noir/Noir.set");
    // Searches for single lines instead of comparing the whole file, so the order of the two
    // options is left open.
    EXPECT_NE(file.find("Templates=1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Chance=1:30\r\n"), std::string::npos) << file;
}

} // namespace
} // namespace quorvane
