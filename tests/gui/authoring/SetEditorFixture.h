// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AuthoringGuiFixture.h"
#include "gui/authoring/uSetEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace quorvane::test {

// The editor open on the set "Noir", shown, with scripted prompts.
class SetEditorFixture : public ::testing::Test {
protected:
    // Order matters: Qt needs its application object before any widget, the set must be on disk
    // before the editor loads it, and the controls can be looked up only once the editor has built
    // them.
    void SetUp() override {
        GuiApp();
        inst.WriteNoir();
        editor = std::make_unique<gui::TfrmSetEDitor>(inst.Inst);
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        editor->show();
        // The editor owns these controls. The pointers hold across a further LoadSetFile on the
        // same editor, but not past the reset in TearDown.
        memSections = Child<QPlainTextEdit>(*editor, "memSections");
        memDetails = Child<QPlainTextEdit>(*editor, "memDetails");
        cboSections = Child<QComboBox>(*editor, "cboSections");
        cboDetails = Child<QComboBox>(*editor, "cboDetails");
        PageControl1 = Child<QTabWidget>(*editor, "PageControl1");
        FindBar = Child<QWidget>(*editor, "FindBar");
        txtFind = Child<QLineEdit>(*editor, "txtFind");
        chkMatchCase = Child<QCheckBox>(*editor, "chkMatchCase");
        StatusBar1 = Child<QStatusBar>(*editor, "StatusBar1");
        lblCaret = Child<QLabel>(*editor, "lblCaret");
        lblEntries = Child<QLabel>(*editor, "lblEntries");
        lblChance = Child<QLabel>(*editor, "lblChance");
        ToolBar1 = Child<QToolBar>(*editor, "ToolBar1");
        MainMenu1 = Child<QMenuBar>(*editor, "MainMenu1");
    }
    void TearDown() override {
        // Nothing left to ask about when the fixture closes the window.
        prompts.YesNoCancelAnswers = {gui::Prompts::Answer::No};
        // The control pointers dangle from here on.
        editor.reset();
    }
    // Appends at the end of the text, wherever the caret was, and leaves the caret there. After a
    // list that ends with a line end the text starts a new line; otherwise it continues the last
    // one. It is one undoable insertion and sends no key events.
    void Type(QPlainTextEdit* area, const QString& text) {
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        area->insertPlainText(text);
    }
    // Shortcuts reach only the active window.
    bool Activate() {
        // Activation is up to the window system and may come late or not at all, so a test has to
        // check the result before it sends shortcuts.
        editor->activateWindow();
        return QTest::qWaitForWindowActive(editor.get());
    }
    // Tab 0 holds memDetails and tab 1 memSections.
    void ShowTab(int index) { PageControl1->setCurrentIndex(index); }

    // Declared ahead of the editor, as the prompts are, so both outlive it if a test ends without
    // TearDown having released it.
    GuiInstallation inst;
    FakePrompts prompts;
    std::unique_ptr<gui::TfrmSetEDitor> editor;
    // The editor's controls, found by their names.
    QPlainTextEdit* memSections = nullptr;
    QPlainTextEdit* memDetails = nullptr;
    QComboBox* cboSections = nullptr;
    QComboBox* cboDetails = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* FindBar = nullptr;
    QLineEdit* txtFind = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* lblCaret = nullptr;
    QLabel* lblEntries = nullptr;
    QLabel* lblChance = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;

    // Puts the caret at the start of line.
    void CaretTo(QPlainTextEdit* area, int line) {
        area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(line)));
    }
};

} // namespace quorvane::test
