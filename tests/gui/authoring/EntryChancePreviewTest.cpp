// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"

#include "SetEditorFixture.h"
#include "core/authoring/EntryChance.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

// Checks the label that tells how likely the entry at the caret is to be drawn, with and without
// the set's Weights option. The parameterized test takes its expected texts from PreviewCase and
// goes through typing, caret moves and a change of weight. The two large-list tests always switch
// weights on: one reads the label while a long list is still being appended, the other compares it
// after each edit with a fresh count by EntryChanceText. The set file has to be changed before
// LoadSetFile, since the fixture has already loaded it without weights.
struct PreviewCase {
    bool weighted;
    const char* firstLine;  // Joe, Ann, then "Max ^2" typed: the caret on Joe
    const char* typedLine;  // the caret on the line being typed
    const char* weightZero; // Joe becomes "Joe ^0"
};

class EntryChancePreview : public test::SetEditorFixture,
                           public ::testing::WithParamInterface<PreviewCase> {};

// Lines count from zero here, as Qt's block numbers do.
void CaretToLine(QPlainTextEdit* area, int line) {
    area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(line)));
}

TEST_P(EntryChancePreview, FollowsTheCaretAndTheTyping) {
    const PreviewCase& c = GetParam();
    if (c.weighted) {
        inst.WriteSetFile("Noir/Noir.set",
                          inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nWeights=1\r\n");
        // SetUp loaded the set without the option, so it is loaded again. The fixture's control
        // pointers stay in use, as the editor itself is the same.
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    }
    QPlainTextEdit* area = memSections;
    CaretToLine(area, 0);
    // Joe and Ann carry no weight, so each is one of two in both modes.
    EXPECT_EQ(lblChance->text(), "50.0%, about 1 in 2");
    // Type leaves the caret on the new line. With weights the total is 1 + 1 + 2 = 4, which gives
    // Max 2/4 = 50% and Joe 1/4 = 25%; without them "^2" counts for nothing and each line is one
    // of three.
    Type(area, "Max ^2");
    EXPECT_EQ(lblChance->text(), c.typedLine);
    CaretToLine(area, 0);
    EXPECT_EQ(lblChance->text(), c.firstLine);
    area->moveCursor(QTextCursor::EndOfLine);
    // The caret stands at the end of Joe's line, so the line becomes "Joe ^0". With weights Joe
    // now has 0 of 0 + 1 + 2 = 3 and can't be drawn; without them he remains one of three.
    area->insertPlainText(" ^0");
    EXPECT_EQ(lblChance->text(), c.weightZero);
    // The other tab's list has its own chances.
    ShowTab(0);
    // The details list holds two entries of its own. Had the edits to the sections leaked into its
    // totals, this would not be one in two.
    CaretToLine(memDetails, 1);
    EXPECT_EQ(lblChance->text(), "50.0%, about 1 in 2");
}

// A list longer than the first lines an area shows: the chance counts the whole list while the
// rest is still being appended, and the typed text once it is complete.
using LargeListChance = test::SetEditorFixture;

// The file has 2999 entries of weight 1 and a last one of weight 3, so the total is 3002 although
// there are only 3000 lines. A count of lines, or of the lines appended so far, would give another
// text.
TEST_F(LargeListChance, CountsEveryEntryWhileTheListFills) {
    inst.WriteSetFile("Noir/Noir.set", inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nWeights=1\r\n");
    std::vector<std::string> entries;
    for (int i = 0; i < 2999; ++i)
        entries.push_back("entry number " + std::to_string(i));
    entries.push_back("heavy ^3");
    inst.WriteSetFile("Noir/crooks.txt", test::CrLf(entries));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    cboSections->setCurrentIndex(1);
    // Without this the next check could run on a complete list and prove nothing about one still
    // filling.
    ASSERT_TRUE(editor->IsFilling());
    CaretToLine(memSections, 0);
    // One of 3002 is 0.0333%. The heavy entry that makes the total 3002 rather than 3000 is the
    // last in the file.
    EXPECT_EQ(lblChance->text(), "0.033%, about 1 in 3002");

    // qWaitFor runs the event loop while it waits, which lets the rest of the list arrive; it
    // gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsFilling(); }, 20000));
    CaretToLine(memSections, 2999);
    EXPECT_EQ(lblChance->text(), "0.1%, about 1 in 1001");
    // The typed entry raises the total to 3004, and 2 of 3004 is 1 in 1502.
    Type(memSections, "one more ^2");
    EXPECT_EQ(lblChance->text(), "0.067%, about 1 in 1502");
}

// Each line keeps its own share of the totals: after every kind of edit the preview must equal
// the chance counted afresh over the whole area.
TEST_F(LargeListChance, FollowsEveryKindOfEdit) {
    inst.WriteSetFile("Noir/Noir.set", inst.ReadSetFile("Noir/Noir.set") + "\r\n[Options]\r\nWeights=1\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    QPlainTextEdit* area = memSections;
    area->setFocus();
    const auto lineStart = [&](int line) { CaretToLine(area, line); };
    // The steps share one area and run in this order, each on the text the one before it left.
    // Undo and redo act on the paste just ahead of them, so a step put between them would change
    // what they test.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"lines typed", [&] { Type(area, "\nMax ^2\nSue ^3\n ^4\nLee"); }},
        {"a line's end deleted",
         [&] {
             lineStart(2);
             area->moveCursor(QTextCursor::EndOfLine);
             QTest::keyClick(area, Qt::Key_Delete);
         }},
        {"lines joined",
         [&] {
             // Backspace at the start of "Sue ^3" joins it to the line above, giving "Max ^2Sue
             // ^3": two lines with a share each become one.
             lineStart(3);
             QTest::keyClick(area, Qt::Key_Backspace);
         }},
        {"a weight typed",
         [&] {
             lineStart(0);
             area->moveCursor(QTextCursor::EndOfLine);
             area->insertPlainText(" ^7");
         }},
        {"lines pasted",
         [&] {
             lineStart(1);
             // Four whole lines go in ahead of Ann: a weighted one, a plain one, a blank one and
             // one of weight zero.
             area->insertPlainText("A ^9\nB\n\nC ^0\n");
         }},
        {"undone", [&] { area->undo(); }},
        {"redone", [&] { area->redo(); }},
        {"two lines selected and deleted",
         [&] {
             lineStart(1);
             area->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
             area->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
             area->textCursor().removeSelectedText();
         }},
        {"all replaced",
         [&] {
             area->selectAll();
             // Inserting over a selection is one edit, so the single undo of the last step brings
             // the whole former text back.
             area->insertPlainText("X ^5\nY");
         }},
        {"all undone", [&] { area->undo(); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // A text that ends with a line end yields an empty last item, just as the area has an
        // empty last line, so an index into the list is also a line number.
        const QStringList lines = area->toPlainText().split('\n');
        std::vector<std::string> entries;
        for (const QString& line : lines)
            entries.push_back(line.toStdString());
        // One edit changes the total and with it the share of lines it did not touch, so the label
        // is checked on each line and not only on the edited one.
        for (int line = 0; line < static_cast<int>(entries.size()); ++line) {
            CaretToLine(area, line);
            // The expected text is counted from the plain lines alone, with weights on, and owes
            // nothing to the totals the editor carries from edit to edit.
            EXPECT_EQ(lblChance->text().toStdString(),
                      EntryChanceText(entries, static_cast<size_t>(line), true))
                << what << ", line " << line;
        }
    }
}

// The columns are Joe's line, the typed line, and Joe with "^0". The unweighted row is the same
// throughout, since three lines share the draw evenly whatever is written after them.
INSTANTIATE_TEST_SUITE_P(
    Sets, EntryChancePreview,
    ::testing::Values(PreviewCase{false, "33.3%, about 1 in 3", "33.3%, about 1 in 3", "33.3%, about 1 in 3"},
                      PreviewCase{true, "25.0%, about 1 in 4", "50.0%, about 1 in 2", "0%, never drawn"}),
    [](const auto& info) { return std::string(info.param.weighted ? "Weighted" : "Unweighted"); });

} // namespace
} // namespace quorvane
