// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AuthoringGuiFixture.h"
#include "gui/authoring/uSetEditor.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <memory>

namespace quorvane::test {

// The editor open on the set "Noir", shown, with scripted prompts.
class SetEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GuiApp();
        inst.WriteNoir();
        editor = std::make_unique<gui::TfrmSetEDitor>(inst.Inst);
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        editor->show();
    }
    void TearDown() override {
        // Nothing left to ask about when the fixture closes the window.
        prompts.YesNoCancelAnswers = {gui::Prompts::Answer::No};
        editor.reset();
    }
    void Type(QPlainTextEdit* area, const QString& text) {
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        area->insertPlainText(text);
    }
    // Shortcuts reach only the active window.
    bool Activate() {
        editor->activateWindow();
        return QTest::qWaitForWindowActive(editor.get());
    }
    void ShowTab(int index) { editor->PageControl1->setCurrentIndex(index); }

    GuiInstallation inst;
    FakePrompts prompts;
    std::unique_ptr<gui::TfrmSetEDitor> editor;

    // Puts the caret at the start of line.
    void CaretTo(QPlainTextEdit* area, int line) {
        area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(line)));
    }
};

} // namespace quorvane::test
