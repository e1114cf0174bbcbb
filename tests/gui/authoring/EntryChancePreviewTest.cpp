// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"

#include "SetEditorFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

struct PreviewCase {
    bool weighted;
    const char* firstLine;  // Joe, Ann, then "Max ^2" typed: the caret on Joe
    const char* typedLine;  // the caret on the line being typed
    const char* weightZero; // Joe becomes "Joe ^0"
};

class EntryChancePreview : public test::SetEditorFixture,
                           public ::testing::WithParamInterface<PreviewCase> {};

void CaretToLine(QPlainTextEdit* area, int line) {
    area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(line)));
}

TEST_P(EntryChancePreview, FollowsTheCaretAndTheTyping) {
    const PreviewCase& c = GetParam();
    if (c.weighted) {
        inst.WriteSetFile("Noir/Noir.set",
                          inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nWeights=1\r\n");
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    }
    QPlainTextEdit* area = editor->memSections;
    CaretToLine(area, 0);
    EXPECT_EQ(editor->lblChance->text(), "50.0%, about 1 in 2");
    Type(area, "Max ^2");
    EXPECT_EQ(editor->lblChance->text(), c.typedLine);
    CaretToLine(area, 0);
    EXPECT_EQ(editor->lblChance->text(), c.firstLine);
    area->moveCursor(QTextCursor::EndOfLine);
    area->insertPlainText(" ^0");
    EXPECT_EQ(editor->lblChance->text(), c.weightZero);
    // The other tab's list has its own chances.
    ShowTab(0);
    CaretToLine(editor->memDetails, 1);
    EXPECT_EQ(editor->lblChance->text(), "50.0%, about 1 in 2");
}

// A list longer than the first lines an area shows: the chance counts the whole list while the
// rest is still being appended, and the typed text once it is complete.
using LargeListChance = test::SetEditorFixture;

TEST_F(LargeListChance, CountsEveryEntryWhileTheListFills) {
    inst.WriteSetFile("Noir/Noir.set", inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nWeights=1\r\n");
    std::vector<std::string> entries;
    for (int i = 0; i < 2999; ++i)
        entries.push_back("entry number " + std::to_string(i));
    entries.push_back("heavy ^3");
    inst.WriteSetFile("Noir/crooks.txt", test::CrLf(entries));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    editor->cboSections->setCurrentIndex(1);
    ASSERT_TRUE(editor->IsFilling());
    CaretToLine(editor->memSections, 0);
    EXPECT_EQ(editor->lblChance->text(), "0.033%, about 1 in 3002");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsFilling(); }, 20000));
    CaretToLine(editor->memSections, 2999);
    EXPECT_EQ(editor->lblChance->text(), "0.1%, about 1 in 1001");
    Type(editor->memSections, "one more ^2");
    EXPECT_EQ(editor->lblChance->text(), "0.067%, about 1 in 1502");
}

INSTANTIATE_TEST_SUITE_P(
    Sets, EntryChancePreview,
    ::testing::Values(PreviewCase{false, "33.3%, about 1 in 3", "33.3%, about 1 in 3", "33.3%, about 1 in 3"},
                      PreviewCase{true, "25.0%, about 1 in 4", "50.0%, about 1 in 2", "0%, never drawn"}),
    [](const auto& info) { return std::string(info.param.weighted ? "Weighted" : "Unweighted"); });

} // namespace
} // namespace quorvane
