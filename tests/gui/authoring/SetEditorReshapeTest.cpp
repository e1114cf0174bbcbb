// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetEditorFixture.h"
#include "core/session/KeptScenes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QSignalSpy>

namespace quorvane::test {
namespace {

using SetEditorReshapeTest = SetEditorFixture;

QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Each command of the Sections menu changes the set on disk and the section list at once,
// keeps the list being edited unsaved, and Ctrl+Z outside the text areas takes it back.
TEST_F(SetEditorReshapeTest, EachCommandReshapesAtOnceAndCtrlZTakesItBack) {
    TempDir desktop;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(desktop.Path()));
    inst.WriteIndex({"Noir"});
    Scene kept;
    kept.Recipe.SetName = "Noir";
    kept.MainLead = "Sam";
    KeepScene(inst.Inst, kept, "2025-01-02 03:04", "");
    const struct {
        const char* action;
        QStringList answers; // typed into the prompts, in order
        bool confirm;
        QStringList sections;
        const char* setFile; // the definition file afterwards, under Sets/
    } cases[] = {
        {"mnuAddSection", {"Dogs", ""}, false, {"Cops", "Dogs", "Crooks"}, "Noir/Noir.set"},
        {"mnuRenameSection", {"Police"}, false, {"Police", "Crooks"}, "Noir/Noir.set"},
        {"mnuRemoveSection", {}, true, {"Crooks"}, "Noir/Noir.set"},
        {"mnuMoveSectionDown", {}, false, {"Crooks", "Cops"}, "Noir/Noir.set"},
        {"mnuRenameSet", {"Pulp"}, false, {"Cops", "Crooks"}, "Pulp/Pulp.set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        const auto before = inst.Temp.Contents();
        cboSections->setCurrentIndex(0);
        Type(memSections, "unsaved ");
        QSignalSpy changed(editor.get(), &gui::TfrmSetEDitor::ShapeChanged);
        for (const QString& a : c.answers)
            prompts.TextAnswers.push_back(a);
        if (c.confirm)
            prompts.ConfirmAnswers = {true};
        // An empty answer for the file name takes the suggestion the prompt starts with.
        prompts.OnCall = [&](const FakePrompts::Call& call) {
            if (call.What == FakePrompts::Kind::AskText && !prompts.TextAnswers.empty() &&
                prompts.TextAnswers.front().isEmpty())
                prompts.TextAnswers.front() = prompts.LastAskTextInitial;
        };

        Child<QAction>(*editor, c.action)->trigger();
        prompts.OnCall = nullptr;

        ASSERT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
        EXPECT_EQ(Items(cboSections), c.sections);
        EXPECT_TRUE(inst.SetFileExists(c.setFile));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(Child<QAction>(*editor, "mnuUndoReshape")->isEnabled());
        // The kept scene goes with the set's name, and opens under it.
        const std::string keptFile = inst.Temp.Read(kKeptScenesFileName);
        EXPECT_EQ(keptFile.find("## Pulp"),
                  c.setFile == std::string("Pulp/Pulp.set") ? 15u : std::string::npos)
            << keptFile;
        if (c.sections.contains("Cops") || c.sections.contains("Police")) {
            EXPECT_TRUE(editor->HasUnsavedChanges());
        }

        ASSERT_TRUE(Activate());
        cboSections->setFocus();
        QTest::keyClick(cboSections, Qt::Key_Z, Qt::ControlModifier);

        ASSERT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
        EXPECT_EQ(Items(cboSections), (QStringList{"Cops", "Crooks"}));
        EXPECT_EQ(inst.Temp.Contents(), before);
        EXPECT_FALSE(Child<QAction>(*editor, "mnuUndoReshape")->isEnabled());
        EXPECT_TRUE(editor->HasUnsavedChanges()); // the typed text is still there, unsaved
    }
    qunsetenv("XDG_DATA_HOME");
}

// In a text area Ctrl+Z is the area's own undo, never a reshape's.
TEST_F(SetEditorReshapeTest, CtrlZInATextAreaUndoesTyping) {
    prompts.TextAnswers = {"Police"};
    Child<QAction>(*editor, "mnuRenameSection")->trigger();
    ASSERT_TRUE(Activate());
    memSections->setFocus();
    Type(memSections, "x");

    QTest::keyClick(memSections, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(Items(cboSections), (QStringList{"Police", "Crooks"}));
    EXPECT_FALSE(memSections->toPlainText().contains("x"));
}

// Ctrl+Y redoes in a text area, beside Ctrl+Shift+Z; the Edit menu's Undo and Redo act on the
// area in front.
TEST_F(SetEditorReshapeTest, RedoByCtrlYAndTheEditMenu) {
    ASSERT_TRUE(Activate());
    const QString loaded = memSections->toPlainText();
    Type(memSections, "x");
    Child<QAction>(*editor, "mnuUndo")->trigger();
    EXPECT_EQ(memSections->toPlainText(), loaded);
    Child<QAction>(*editor, "mnuRedo")->trigger();
    EXPECT_EQ(memSections->toPlainText(), loaded + "x");
    // Some desktops give a text area Ctrl+Y of its own and some do not: from the chooser, the
    // window's Redo answers it.
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{memSections, Qt::Key_Y, Qt::ControlModifier},
                {memSections, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                {cboSections, Qt::Key_Y, Qt::ControlModifier}};
    for (const auto& k : keys) {
        memSections->undo();
        ASSERT_EQ(memSections->toPlainText(), loaded);
        k.focus->setFocus();
        QTest::keyClick(k.focus, k.key, k.modifiers);
        EXPECT_EQ(memSections->toPlainText(), loaded + "x") << k.focus->objectName().toStdString();
    }
}

// An open list of sections starts below the box, whichever is picked: the item under the
// pointer is never another list than the one clicked for.
TEST_F(SetEditorReshapeTest, TheListChooserOpensBelowItsBox) {
    prompts.TextAnswers = {"Dogs", "dogs.txt", "Cats", "cats.txt"};
    editor->AddSectionClick();
    editor->AddSectionClick();
    for (QComboBox* chooser : {cboSections, cboDetails}) {
        chooser->setCurrentIndex(chooser->count() - 1);
        if (chooser == cboDetails)
            ShowTab(0);
        chooser->showPopup();
        QWidget* popup = chooser->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        EXPECT_GE(popup->geometry().top(), chooser->mapToGlobal(QPoint(0, chooser->height())).y() - 2)
            << chooser->objectName().toStdString();
        chooser->hidePopup();
    }
}

// Remove asks, naming the section, with No the default; No changes nothing.
TEST_F(SetEditorReshapeTest, RemoveAsksNamingTheSection) {
    const auto before = inst.Temp.Contents();
    Child<QAction>(*editor, "mnuRemoveSection")->trigger();

    ASSERT_EQ(prompts.CallsOf(FakePrompts::Kind::Confirm).size(), 1u);
    EXPECT_TRUE(prompts.Confirmations()[0].startsWith("Remove the section \"Cops\"?"));
    EXPECT_TRUE(prompts.CallsOf(FakePrompts::Kind::Confirm)[0].DefaultNo);
    EXPECT_EQ(inst.Temp.Contents(), before);
}

// Ctrl+PgDown and Ctrl+PgUp step through the lists of the page in front, also from inside a text
// area, and stop at the ends; a status message goes when the text changes.
TEST_F(SetEditorReshapeTest, CtrlPageKeysStepThroughTheListsAndTypingClearsTheMessage) {
    ASSERT_TRUE(Activate());
    memSections->setFocus();
    const struct {
        int key;
        int section;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(memSections, static_cast<Qt::Key>(step.key), Qt::ControlModifier);
        EXPECT_EQ(cboSections->currentIndex(), step.section);
    }
    ShowTab(0);
    memDetails->setFocus();
    QTest::keyClick(memDetails, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(cboDetails->currentIndex(), 1);

    StatusBar1->showMessage("\"x\" was not found.");
    Type(memDetails, "y");
    EXPECT_TRUE(StatusBar1->currentMessage().isEmpty());
}

} // namespace
} // namespace quorvane::test
