// SPDX-License-Identifier: GPL-3.0-or-later
// The editor acts on what the writer sees: export and pictures take the typed text, the
// clean-up tools can be undone, pictures are marked, and the status and find bars.
#include "SetEditorFixture.h"
#include "core/scene/SectionPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

namespace quorvane::test {
namespace {

using SetEditorShownText = SetEditorFixture;

// Where line sits in an area's viewport, for a drop.
QPoint LinePosition(QPlainTextEdit* area, int line) {
    // Blocks count from 0 and cursorRect answers in viewport coordinates, the ones the drop events
    // below are sent in. The line must exist in the document.
    return area->cursorRect(QTextCursor(area->document()->findBlockByNumber(line))).center();
}

// Plays a file drag from outside: an enter event, which the area has to accept, then the drop at
// the same point. Both go to the viewport, since that is the widget of a scroll area that receives
// drag events. The events only point to the mime data, so it has to outlive both calls.
void DropOn(QPlainTextEdit* area, QPoint at, const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &drop);
}

TEST_F(SetEditorShownText, ExportTakesTheTypedTextAndSaysWhereInTheStatusBar) {
    // Edits one area on each tab, so the export has to collect unsaved text from the page in front
    // and from the one behind it.
    Type(memSections, "Max\n"); // typed, never switched away nor saved
    ShowTab(0);
    Type(memDetails, "Lou\n");
    prompts.SaveFileAnswers = {inst.Path("out.qimpf")};

    editor->btnExportToImportClick();

    const std::string text = inst.Temp.Read("out.qimpf");
    // The saved entries come first and the typed one last, with Count including it: Sam and Vera
    // plus Lou make 3.
    EXPECT_NE(text.find("[Male]\r\nCount=3\r\n1=Sam\r\n2=Vera\r\n3=Lou\r\n"), std::string::npos);
    EXPECT_NE(text.find("[cops.txt]\r\nCount=3\r\n1=Joe\r\n2=Ann\r\n3=Max\r\n"), std::string::npos);
    EXPECT_EQ(StatusBar1->currentMessage(), "Exported to " + inst.Path("out.qimpf") + ".");
    EXPECT_TRUE(prompts.Messages().isEmpty());
    EXPECT_TRUE(prompts.Errors().isEmpty());
    // Export writes no list; the typed text stays an unsaved edit that can still be undone.
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));
    EXPECT_TRUE(editor->HasUnsavedChanges());
    // Each area has its own undo history, so both edits must be taken back before the editor
    // reports nothing unsaved.
    memDetails->undo();
    ShowTab(1);
    memSections->undo();
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\n");
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

// The picture command on a new set: its one section holds one empty entry on disk, and the
// writer types entries without saving.
TEST_F(SetEditorShownText, PictureGoesToTheTypedEntryAtTheCaret) {
    struct Case {
        const char* name;
        int line;
        const char* pictured; // the entry given the picture, or nullptr
        const char* status;
    };
    const Case cases[] = {
        {"first typed line", 0, "Ann", "Picture ann.jpg assigned to \"Ann\"."},
        {"line past the saved list", 2, "Cid", "Picture ann.jpg assigned to \"Cid\"."},
        {"blank line", 1, nullptr, "A blank line cannot have a picture: type the entry first."},
        {"after the last line end", 3, nullptr, "Put the caret on an entry to give it a picture."},
    };
    inst.Temp.Write("pics/ann.jpg", "JPEG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inst.WriteSetFile("Noir/cops.txt", "\r\n");
        // Removes the picture list an earlier case left, otherwise its entry for "Ann" would still
        // be found in the cases that expect no picture.
        std::remove((inst.SetsDir() + "Noir/cops.txt.pic").c_str());
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        memSections->selectAll();
        memSections->insertPlainText("Ann\n\nCid\n");
        CaretTo(memSections, c.line);
        prompts.Calls.clear();
        prompts.OpenFileAnswers = {inst.Path("pics/ann.jpg")};

        editor->ToolButton4Click();

        EXPECT_TRUE(prompts.Errors().isEmpty());
        EXPECT_EQ(StatusBar1->currentMessage(), c.status);
        // The two refused cases must stop before the file dialog opens, although an answer is
        // waiting for it.
        EXPECT_EQ(Dialogs(prompts, Kind::OpenFile).size(), c.pictured ? 1u : 0u);
        // Where no entry should get the picture, "Ann" is looked up instead, to show that the
        // picture did not land on the first line.
        EXPECT_EQ(FindSectionPicture(inst.SetsDir() + "Noir/cops.txt", c.pictured ? c.pictured : "Ann"),
                  c.pictured ? "ann.jpg" : "");
        EXPECT_EQ(memSections->toPlainText(), "Ann\n\nCid\n");
        EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), "\r\n") << "the picture command saves no list";
        prompts.OpenFileAnswers.clear();
    }
}

TEST_F(SetEditorShownText, EachCleanupToolIsOneUndoableEditKeepingTheCaretOnItsEntry) {
    struct Case {
        const char* name;
        void (gui::TfrmSetEDitor::*tool)();
        QString before;
        int caret;
        QString after;
        int caretAfter;
    };
    const Case cases[] = {
        {"delete duplicates", &gui::TfrmSetEDitor::btnDeleteDuplicatesClick, "b\nA\na\n\n\nc\n", 5,
         "b\nA\n\nc\n", 3},
        {"remove blank lines", &gui::TfrmSetEDitor::btnRemoveBlankClick, "b\n\nA\n\nc\n", 4, "b\nA\nc\n", 2},
        {"sort", &gui::TfrmSetEDitor::btnSortClick, "b\nA\nc\na\n", 0, "A\nb\nc\n", 1},
    };
    for (int tab : {0, 1}) {
        QPlainTextEdit* area = tab == 0 ? memDetails : memSections;
        ShowTab(tab);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tab == 0 ? " on details" : " on sections"));
            // Replacing a selection keeps the undo history, whereas setPlainText would clear it.
            area->selectAll();
            area->insertPlainText(c.before); // typed, so unsaved
            CaretTo(area, c.caret);

            (editor.get()->*c.tool)();

            EXPECT_EQ(area->toPlainText(), c.after);
            EXPECT_EQ(area->textCursor().blockNumber(), c.caretAfter);
            ASSERT_TRUE(area->document()->isUndoAvailable());
            // A single undo has to restore the whole text from before the tool. It must neither
            // stop halfway nor take the typing back with it.
            area->undo();
            EXPECT_EQ(area->toPlainText(), c.before);
        }
    }
}

TEST_F(SetEditorShownText, UndoingACleanupOfTheSavedListLeavesNothingUnsaved) {
    memSections->setPlainText("Joe\nAnn\n"); // as loaded, but as a typed edit
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    // Sorting turns the loaded Joe, Ann into Ann, Joe, which counts as unsaved. Undoing it returns
    // to the loaded text, and the editor must notice that.
    editor->btnSortClick();
    EXPECT_EQ(memSections->toPlainText(), "Ann\nJoe\n");
    EXPECT_TRUE(editor->HasUnsavedChanges());
    memSections->undo();
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorShownText, EntriesWithAPictureAreMarked) {
    EXPECT_TRUE(editor->MarkedLines().isEmpty());
    inst.Temp.Write("pics/ann.jpg", "JPEG");
    CaretTo(memSections, 1);
    prompts.OpenFileAnswers = {inst.Path("pics/ann.jpg")};
    editor->ToolButton4Click();
    EXPECT_EQ(editor->MarkedLines(), QList<int>{1});

    // The marks follow the text: after a pause, lines typed above move them.
    memSections->moveCursor(QTextCursor::Start);
    memSections->insertPlainText("Max\nANN\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->MarkedLines() == QList<int>{1, 3}; }));

    // Marks belong to the section shown: the other section has none, and coming back brings both
    // marks back along with the unsaved lines.
    cboSections->setCurrentIndex(1);
    EXPECT_TRUE(editor->MarkedLines().isEmpty());
    cboSections->setCurrentIndex(0);
    EXPECT_EQ(editor->MarkedLines(), (QList<int>{1, 3}));

    // A picture file already there marks its entries when the set opens.
    inst.WriteSetFile("Noir/crooks.txt.pic", "[Images]\r\nVic=vic.jpg\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    cboSections->setCurrentIndex(1);
    EXPECT_EQ(editor->MarkedLines(), QList<int>{0});
}

// The mark and the report agree: in a set with weights, the picture of "Vic" is Vic's also
// once the writer gives it a weight, and in a set with tags once it is tagged; without either
// "Vic ^5" is another entry.
TEST_F(SetEditorShownText, AWeightOrTagGivenToAnEntryKeepsItsPictureMark) {
    inst.WriteSetFile("Noir/crooks.txt.pic", "[Images]\r\nVic=vic.jpg\r\n");
    // Every case appends its options to this original text, so options from an earlier case do not
    // pile up.
    const std::string plain = inst.ReadSetFile("Noir/Noir.set");
    const struct {
        const char* options;
        const char* suffix;
        QList<int> marked;
    } cases[] = {
        {"[Options]\r\nWeights=1\r\n", " ^5", {0, 1}},
        {"", " ^5", {}},
        {"[Options]\r\nTags=1\r\n", " #he", {0, 1}},
        {"[Options]\r\nWeights=1\r\nTags=1\r\n", " ^5 #he", {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options) + c.suffix);
        inst.WriteSetFile("Noir/Noir.set", plain + c.options);
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        cboSections->setCurrentIndex(1);
        // Starts from the saved "Vic" alone being marked, so the wait below sees a change in every
        // case: to two marks or to none.
        ASSERT_EQ(editor->MarkedLines(), QList<int>{0});
        Type(memSections, QString("Vic") + c.suffix + "\n");
        memSections->moveCursor(QTextCursor::Start);
        memSections->moveCursor(QTextCursor::EndOfLine);
        memSections->insertPlainText(c.suffix);
        // After the pause the marks wait for; QTRY_COMPARE would only return, failing no test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->MarkedLines() == c.marked; }))
            << editor->MarkedLines().size();
    }
}

// The count is of the entries a draw can give: blank lines and, with weights, weights of 0 are none.
TEST_F(SetEditorShownText, TheEntryCountLeavesOutWhatIsNeverDrawn) {
    const std::string plain = inst.ReadSetFile("Noir/Noir.set");
    // The same text "Joe ^0", "Ann ^2" counts 1 with weights, where the 0 rules Joe out, and 2
    // without them, where "^0" is just part of the entry. A line holding only a space counts as
    // blank.
    const struct {
        const char* text;
        bool weights;
        const char* count;
    } cases[] = {
        {"\n", false, "0 entries"}, // a list the wizard made
        {"Joe\n\n\nAnn\n", false, "2 entries"},
        {"Joe\n \n", false, "2 entries"},
        {"Joe ^0\nAnn ^2\n\n", true, "1 entry"},
        {"Joe ^0\nAnn ^2\n", false, "2 entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        inst.WriteSetFile("Noir/Noir.set", plain + (c.weights ? "[Options]\r\nWeights=1\r\n" : ""));
        // The weights option is read from the set file, so the set is loaded again before the text
        // is replaced.
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        memSections->setPlainText(c.text);
        EXPECT_EQ(lblEntries->text(), c.count);
    }
}

TEST_F(SetEditorShownText, StatusBarCountsEntriesAndShowsTheCaret) {
    EXPECT_EQ(lblEntries->text(), "2 entries");
    EXPECT_EQ(lblCaret->text(), "Line 1, Column 1");
    CaretTo(memSections, 1);
    memSections->moveCursor(QTextCursor::EndOfLine);
    // Lines and columns are shown counting from 1, while CaretTo counts lines from 0. Behind the
    // three letters of "Ann" the caret is at column 4.
    EXPECT_EQ(lblCaret->text(), "Line 2, Column 4");
    Type(memSections, "Max");
    // "Max" counts as an entry although no line end follows it.
    EXPECT_EQ(lblEntries->text(), "3 entries");
    EXPECT_EQ(lblCaret->text(), "Line 3, Column 4");
    cboSections->setCurrentIndex(1);
    EXPECT_EQ(lblEntries->text(), "1 entry");
    ShowTab(0);
    cboDetails->setCurrentIndex(2);
    EXPECT_EQ(lblEntries->text(), "2 entries");
    memDetails->clear();
    EXPECT_EQ(lblEntries->text(), "0 entries");
}

TEST_F(SetEditorShownText, FindGoesOnFromTheCaretAndWrapsIgnoringCaseByDefault) {
    memSections->setPlainText("Ann\nJoe\nanna\nBob\n");
    CaretTo(memSections, 0);
    editor->FindClick();
    EXPECT_TRUE(FindBar->isVisible());
    txtFind->setText("ANN");
    struct Step {
        void (gui::TfrmSetEDitor::*command)();
        int line;
        const char* status;
    };
    const Step steps[] = {
        {&gui::TfrmSetEDitor::FindNextClick, 0, ""},
        {&gui::TfrmSetEDitor::FindNextClick, 2, ""},
        {&gui::TfrmSetEDitor::FindNextClick, 0, "Went on from the top."},
        {&gui::TfrmSetEDitor::FindPreviousClick, 2, "Went on from the end."},
        {&gui::TfrmSetEDitor::FindPreviousClick, 0, ""},
    };
    for (const Step& step : steps) {
        (editor.get()->*step.command)();
        const QTextCursor found = memSections->textCursor();
        EXPECT_EQ(found.blockNumber(), step.line);
        EXPECT_EQ(found.selectedText().toLower(), "ann");
        EXPECT_EQ(StatusBar1->currentMessage(), step.status);
    }

    chkMatchCase->setChecked(true);
    txtFind->setText("anna");
    editor->FindNextClick();
    EXPECT_EQ(memSections->textCursor().blockNumber(), 2);
    txtFind->setText("ANNA");
    editor->FindNextClick();
    EXPECT_EQ(StatusBar1->currentMessage(), "\"ANNA\" was not found.");
}

TEST_F(SetEditorShownText, FindKeysOpenSearchAgainAndEscapeClosesOnlyTheBar) {
    ASSERT_TRUE(Activate());
    memSections->setPlainText("Vic\nJoe\nVicky\n");
    CaretTo(memSections, 0);
    memSections->setFocus();
    QTest::keyClick(memSections, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(FindBar->isVisible());
    EXPECT_TRUE(txtFind->hasFocus());
    QTest::keyClicks(txtFind, "vic");
    QTest::keyClick(txtFind, Qt::Key_Return);
    EXPECT_EQ(memSections->textCursor().blockNumber(), 0);

    // Escape in the bar must not reach the window, which would close or ask about the unsaved
    // text. The focus returns to the area searched.
    QTest::keyClick(txtFind, Qt::Key_Escape);
    EXPECT_FALSE(FindBar->isVisible());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(memSections->hasFocus());
    EXPECT_TRUE(prompts.Calls.empty());

    QTest::keyClick(memSections, Qt::Key_F3);
    EXPECT_EQ(memSections->textCursor().blockNumber(), 2);
    QTest::keyClick(memSections, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(memSections->textCursor().blockNumber(), 0);
}

TEST_F(SetEditorShownText, DroppedPicturesGoToTheEntryAndTextFilesAreAppended) {
    inst.Temp.Write("drop/vera.png", "PNG");
    inst.Temp.Write("drop/other.jpg", "JPEG");
    inst.Temp.Write("drop/more.txt", CrLf({"Lou", "Max"}));
    Type(memSections, "Cid"); // typed, no line end yet

    // Of two pictures dropped together the first goes to the entry under the pointer, here the
    // unsaved "Cid", and is copied into the set's folder. The second is not copied.
    DropOn(memSections, LinePosition(memSections, 2),
           {inst.Path("drop/vera.png"), inst.Path("drop/other.jpg")});
    EXPECT_EQ(FindSectionPicture(inst.SetsDir() + "Noir/cops.txt", "Cid"), "vera.png");
    EXPECT_EQ(inst.ReadSetFile("Noir/vera.png"), "PNG");
    EXPECT_FALSE(inst.SetFileExists("Noir/other.jpg"));
    EXPECT_EQ(editor->MarkedLines(), QList<int>{2});
    EXPECT_TRUE(Dialogs(prompts, Kind::OpenFile).empty());

    DropOn(memSections, LinePosition(memSections, 0), {inst.Path("drop/more.txt")});
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\nCid\nLou\nMax\n");
    memSections->undo();
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\nCid");

    ShowTab(0);
    // The details area accepts the drag as well, and the refusal comes as a message on the drop.
    DropOn(memDetails, LinePosition(memDetails, 0), {inst.Path("drop/vera.png")});
    EXPECT_EQ(prompts.Messages(), QStringList{"Can Only Select Images For Sections"});
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

} // namespace
} // namespace quorvane::test
