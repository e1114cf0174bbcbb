// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"

#include "SetEditorFixture.h"
#include "core/scene/SectionPictures.h"

#include <cstdio>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using gui::TfrmSetEDitor;
using test::Child;
using test::CrLf;
using Answer = gui::Prompts::Answer;

using SetEditorTest = test::SetEditorFixture;

// The tests here share the fixture's set "Noir" and its scripted prompts, which record each dialog
// and hand out queued answers. The starting texts checked here are what later tests build on when
// they type at the end of a list.
TEST_F(SetEditorTest, OpensOnTheSectionsTabShowingTheFirstLists) {
    EXPECT_EQ(editor->windowTitle(), "Set Editor (Noir.set)");
    EXPECT_EQ(PageControl1->currentIndex(), 1);
    EXPECT_EQ(PageControl1->tabText(0), "Detail Files");
    EXPECT_EQ(PageControl1->tabText(1), "Sections Files");
    EXPECT_EQ(cboDetails->count(), 3);
    EXPECT_EQ(cboDetails->itemText(2), "Situations File");
    EXPECT_EQ(cboSections->itemText(1), "Crooks");
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\n");
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\n");
    EXPECT_EQ(memSections->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The active area follows the visible tab, and the toolbar commands work on it.
    EXPECT_EQ(editor->ActiveArea(), memSections);
    // Filling the areas while loading must not count as editing.
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorTest, ToolbarHintsAndMenuShortcuts) {
    // Hints are compared character by character, capitals included, so a change of wording in the
    // editor needs the same change here.
    const std::pair<const char*, const char*> hints[] = {
        {"btnOpen", "Revert to Saved"},
        {"btnSave", "SAve changes to disk"},
        {"btnExportToImport", "Export to Import format"},
        {"btnDeleteDuplicates", "Remove Duplicate Entries (Works on current editor window)"},
        {"btnRemoveBlank", "Remove Blank Lines (Works on current editor window)"},
        {"btnSort", "Sort Entries (Works on current editor window)"},
        {"btnImportFromDisk", "Load from File"},
        {"btnCopy", "Copy To Clipboard"},
        {"btnPaste", "Paste From Clipboard"},
        {"ToolButton4", ""},
        {"btnHelp", "Help"},
    };
    // Separators are written as "|", so the string pins the grouping as well as the order,
    // including the two adjacent separators after the export button.
    QStringList order;
    for (QAction* a : ToolBar1->actions())
        order << (a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(order.join(' '),
              "btnOpen btnSave btnExportToImport | | btnDeleteDuplicates btnRemoveBlank btnSort | "
              "btnImportFromDisk | btnCopy btnPaste | ToolButton4 | btnHelp");
    for (const auto& [name, hint] : hints) {
        auto* action = editor->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->toolTip(), hint) << name;
        // A button may grow wider for its contents but must not be narrower than its 48 pixel
        // icon.
        EXPECT_GE(ToolBar1->widgetForAction(action)->width(), 48) << name;
    }
    EXPECT_EQ(ToolBar1->iconSize(), QSize(48, 48));

    // Each menu is flattened to one string, with "-" for a separator and "=" before a real
    // shortcut. A submenu appears by its title alone, without its items.
    QStringList menus;
    for (QAction* top : MainMenu1->actions()) {
        QStringList items;
        for (QAction* a : top->menu()->actions())
            items << (a->isSeparator()
                          ? QString("-")
                          : a->text() + (a->shortcut().isEmpty() ? "" : "=" + a->shortcut().toString()));
        menus << top->text() + ": " + items.join(", ");
    }
    // Undo shows Ctrl+Z as part of its label, after a tab, while Undo Reshape owns the real
    // shortcut. Qt treats a key sequence held by two enabled actions as ambiguous and triggers
    // neither, so giving Undo a shortcut of its own would break both.
    EXPECT_EQ(menus,
              (QStringList{
                  "File: Open/Revert=Ctrl+O, Save To Disk=Ctrl+S, -, Import From Disk=Ctrl+I, -, Exit",
                  "Edit: Copy=Ctrl+C, Paste=Ctrl+V, -, Undo\tCtrl+Z, Redo=Ctrl+Y, Undo Reshape=Ctrl+Z, -, "
                  "Find=Ctrl+F, "
                  "Find Next=F3, Find Previous=Shift+F3, -, Previous List=Ctrl+PgUp, Next List=Ctrl+PgDown",
                  "Tools: Delete Duplicates=Ctrl+1, Remove Blank Lines=Ctrl+2, Sort=Ctrl+3, -, Sections, "
                  "Helper Lists, "
                  "-, Set Options..., Check Set=Ctrl+K",
                  "Help: Help=F1"}));
}

TEST_F(SetEditorTest, SwitchingKeepsEditsInMemoryUntilSave) {
    ShowTab(0);
    Type(memDetails, "Max\n");
    // Changing the chooser stores the text of the list being left before showing the next. Coming
    // back to it proves that the typed line was kept.
    cboDetails->setCurrentIndex(2);
    EXPECT_EQ(memDetails->toPlainText(), "bar\ndock\n");
    cboDetails->setCurrentIndex(0);
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\nMax\n");

    ShowTab(1);
    Type(memSections, "Lou\n");
    cboSections->setCurrentIndex(1);
    EXPECT_EQ(memSections->toPlainText(), "Vic\n");
    // Switching lists stores in memory alone, so the files still hold their first contents.
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam", "Vera"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));

    // Crooks is edited and then not left, so the save must also collect the text still on screen.
    // Max and Lou come from lists that were stored at an earlier switch.
    Type(memSections, "Rex\n");
    // Without an active window the key press would not trigger the menu shortcut.
    ASSERT_TRUE(Activate());
    QTest::keyClick(memSections, Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(prompts.Messages(), QStringList{"The Changes have been commited to disk"});
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"Sam", "Vera", "Max"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann", "Lou"}));
    EXPECT_EQ(inst.ReadSetFile("Noir/crooks.txt"), CrLf({"Vic", "Rex"}));
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorTest, RevertAsksAndReadsTheDiskAgain) {
    Type(memSections, "typed\n");
    ShowTab(0);
    Type(memDetails, "typed\n");

    editor->btnOpenClick(); // answered No
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\ntyped\n");

    prompts.ConfirmAnswers = {true};
    editor->btnOpenClick();

    // The list holds the same question twice, once for the refused attempt and once for the
    // accepted one.
    EXPECT_EQ(prompts.Confirmations(), QStringList(2, "Do you wish to really load from file?"));
    // Reverting covers both tabs, not just the visible one.
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\n");
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\n");
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorTest, FailedRevertKeepsWhatWasTyped) {
    Type(memSections, "typed\n");
    // The missing file belongs to a list that is not on screen. One unreadable list must make the
    // whole revert fail, before any typed text is replaced.
    std::remove((inst.SetsDir() + "Noir/s.txt").c_str());
    prompts.ConfirmAnswers = {true};

    editor->btnOpenClick();

    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(prompts.Errors()[0].startsWith("Unable to open file"));
    EXPECT_EQ(memSections->toPlainText(), "Joe\nAnn\ntyped\n");
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

// Five entries, b, A, a and two blanks, go through each command. Deleting duplicates ignores case
// and keeps the first of each, blanks included: b, A and one blank. Removing blanks leaves A and a
// alone. Sorting also drops duplicates and puts the remaining blank first.
TEST_F(SetEditorTest, CleanupToolsWorkOnTheActiveAreaOnly) {
    inst.WriteSetFile("Noir/m.txt", CrLf({"b", "A", "a", "", ""}));
    inst.WriteSetFile("Noir/cops.txt", CrLf({"b", "A", "a", "", ""}));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    const struct {
        void (TfrmSetEDitor::*command)();
        QString result;
    } cases[] = {
        {&TfrmSetEDitor::btnDeleteDuplicatesClick, "b\nA\n\n"},
        {&TfrmSetEDitor::btnRemoveBlankClick, "b\nA\na\n"},
        {&TfrmSetEDitor::btnSortClick, "\nA\nb\n"},
    };
    for (const auto& c : cases) {
        // Each command runs once per tab, and both areas are reset before each run, so a command
        // that touched the wrong area would show in the second comparison.
        for (int tab : {0, 1}) {
            memDetails->setPlainText("b\nA\na\n\n\n");
            memSections->setPlainText("b\nA\na\n\n\n");
            ShowTab(tab);
            (editor.get()->*c.command)();
            EXPECT_EQ((tab == 0 ? memDetails : memSections)->toPlainText(), c.result);
            EXPECT_EQ((tab == 0 ? memSections : memDetails)->toPlainText(), "b\nA\na\n\n\n");
        }
    }
    EXPECT_TRUE(prompts.Messages().isEmpty());
    // The cleanup commands change the text in the area and leave the file as it was until a save.
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), CrLf({"b", "A", "a", "", ""}));
}

TEST_F(SetEditorTest, ToolShortcutsReachTheTools) {
    inst.WriteSetFile("Noir/cops.txt", CrLf({"b", "a", ""}));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    // The key press goes through the window's shortcut handling, which needs an active window and
    // the focus inside it.
    ASSERT_TRUE(Activate());
    memSections->setFocus();

    QTest::keyClick(memSections, Qt::Key_3, Qt::ControlModifier);

    EXPECT_EQ(memSections->toPlainText(), "\na\nb\n");
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorTest, LoadFromFileFillsTheActiveAreaAndReachesItsListAtTheSwitch) {
    inst.Temp.Write("import.lst", "one\r\ntwo\r\n");
    prompts.OpenFileAnswers = {inst.Path("import.lst")};

    editor->btnImportFromDiskClick();

    ASSERT_EQ(test::Dialogs(prompts, test::Kind::OpenFile).size(), 1u);
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::OpenFile)[0].Filter,
              "Any Known Types|*.txt;*.lst|Text Files|*.txt|List Files|*.lst|Any File (*.*)|*.*");
    EXPECT_TRUE(test::Dialogs(prompts, test::Kind::OpenFile)[0].MustExist);
    EXPECT_EQ(memSections->toPlainText(), "one\ntwo\n");
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\n");
    // The imported text lives in the area until the list is left. The switch is what moves it into
    // the model, where it replaces the old entries Joe and Ann.
    cboSections->setCurrentIndex(1);
    EXPECT_EQ(editor->Model().Set.SectionLists[0], (std::vector<std::string>{"one", "two"}));

    // The one queued file name is used up, so this second dialog counts as cancelled and must
    // leave the text alone.
    editor->btnImportFromDiskClick(); // cancelled
    EXPECT_EQ(memSections->toPlainText(), "Vic\n");
}

TEST_F(SetEditorTest, CopyAndPasteGoThroughTheClipboardOfTheActiveArea) {
    QTextCursor cursor = memSections->textCursor();
    cursor.setPosition(0);
    // Position 7 lies just behind "Ann": three letters, one line break, three letters. The
    // selection crosses a line because Qt marks such breaks with a paragraph separator character,
    // and the clipboard must receive a plain line break.
    cursor.setPosition(7, QTextCursor::KeepAnchor); // "Joe\nAnn"
    memSections->setTextCursor(cursor);
    editor->btnCopyClick();
    EXPECT_EQ(prompts.TextsOf(test::Kind::SetClipboard), QStringList{"Joe\nAnn"});

    ShowTab(0);
    // Pasting happens at the caret, so it is moved to the end to make the text append after "Vera"
    // and its line break.
    memDetails->moveCursor(QTextCursor::End);
    editor->btnPasteClick();
    EXPECT_EQ(memDetails->toPlainText(), "Sam\nVera\nJoe\nAnn");

    memDetails->selectAll();
    // The key must take the same route as the button. If the text area handled Ctrl+C itself, the
    // text would not arrive in the prompts' clipboard.
    QTest::keyClick(memDetails, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(prompts.Clipboard, "Sam\nVera\nJoe\nAnn");
}

TEST_F(SetEditorTest, ExportDialog) {
    // The dialog's settings are recorded even when it is cancelled, so they can be checked without
    // writing an export.
    editor->btnExportToImportClick(); // cancelled
    ASSERT_EQ(test::Dialogs(prompts, test::Kind::SaveFile).size(), 1u);
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::SaveFile)[0].Title, "Export to Import File");
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::SaveFile)[0].DefaultSuffix, "qimpf");
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::SaveFile)[0].Filter,
              "Quorvane Import Files (*.qimpf)|*.qimpf");
    EXPECT_TRUE(test::Dialogs(prompts, test::Kind::SaveFile)[0].ConfirmOverwrite);
    EXPECT_FALSE(inst.Temp.Exists("out.qimpf"));
}

// A list the editor could not read when it opened the set is read at the export, or the export
// fails naming it and writes nothing.
TEST_F(SetEditorTest, ExportReadsAListUnreadAtOpenOrFailsNamingIt) {
    // The list vanishes before the load, so the editor opens the set without its entries. An
    // export must not pass that off as an empty list.
    std::remove((inst.SetsDir() + "Noir/crooks.txt").c_str());
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    const QString out = inst.Path("out.qimpf");

    prompts.SaveFileAnswers = {out};
    editor->btnExportToImportClick();
    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(prompts.Errors()[0].contains(QString::fromStdString(inst.SetsDir() + "Noir/crooks.txt")));
    EXPECT_FALSE(inst.Temp.Exists("out.qimpf"));

    // The file returns without a reload, so the next export has to try the disk again. The error
    // count stays at the 1 from the first attempt.
    inst.WriteSetFile("Noir/crooks.txt", CrLf({"Vic", "Lou"}));
    prompts.SaveFileAnswers = {out};
    editor->btnExportToImportClick();
    EXPECT_EQ(prompts.Errors().size(), 1);
    EXPECT_NE(inst.Temp.Read("out.qimpf").find("[crooks.txt]\r\nCount=2\r\n1=Vic\r\n2=Lou\r\n"),
              std::string::npos);
}

TEST_F(SetEditorTest, PictureCommandOnBothTabs) {
    inst.Temp.Write("pics/ann.jpg", "JPEG");
    ShowTab(0);
    editor->ToolButton4Click();
    // On the details tab the command explains itself and stops before any file dialog opens.
    EXPECT_EQ(prompts.Messages(), QStringList{"Can Only Select Images For Sections"});
    EXPECT_TRUE(test::Dialogs(prompts, test::Kind::OpenFile).empty());

    ShowTab(1);
    CaretTo(memSections, 1);
    prompts.OpenFileAnswers = {inst.Path("pics/ann.jpg")};
    editor->ToolButton4Click();

    ASSERT_EQ(test::Dialogs(prompts, test::Kind::OpenFile).size(), 1u);
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::OpenFile)[0].Title, "Open existing Image file");
    EXPECT_EQ(test::Dialogs(prompts, test::Kind::OpenFile)[0].Filter,
              "Pictures|*.jpg;*.jpeg;*.png;*.gif;*.bmp|JPEG Images|*.jpg;*.jpeg|PNG Images|*.png|"
              "GIF Images|*.gif|Bitmap Images|*.bmp");
    // The picture is linked to the entry under its bare file name, which works because the file
    // itself is copied beside the list, as the next check shows.
    EXPECT_EQ(FindSectionPicture(inst.SetsDir() + "Noir/cops.txt", "Ann"), "ann.jpg");
    EXPECT_EQ(inst.ReadSetFile("Noir/ann.jpg"), "JPEG");
    // Still the one message from the details tab: success is reported in the status bar and needs
    // no click.
    EXPECT_EQ(prompts.Messages().size(), 1);
    EXPECT_EQ(StatusBar1->currentMessage(), "Picture ann.jpg assigned to \"Ann\".");
}

TEST_F(SetEditorTest, PictureCommandOnASetWithoutSections) {
    // This definition names no section, so the chooser is empty and there is neither a list nor an
    // entry to give a picture to. The command must end quietly instead of opening a dialog.
    inst.WriteSetFile("Noir/Noir.set", "[Main]\r\nSetName=Noir\r\nMaleFilename=m.txt\r\nSexFilename=s.txt\r\n"
                                       "SituationFilename=p.txt\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    EXPECT_EQ(cboSections->count(), 0);

    editor->ToolButton4Click();

    EXPECT_TRUE(test::Dialogs(prompts, test::Kind::OpenFile).empty());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SetEditorTest, HelpOpensTheEditorPageOnlyWhenItExists) {
    // The helper returns the class name of the modal window that the call brought up, or an empty
    // string when there was none.
    EXPECT_EQ(test::ModalShownBy(editor.get(), [&] { editor->btnHelpClick(); }), "");
    // The page is created while the editor is already open, so its existence has to be checked at
    // each click, not once at the start.
    inst.Temp.Write("help/Editor.html", "<html><body><p>How to edit lists</p></body></html>");
    EXPECT_EQ(test::ModalShownBy(editor.get(), [&] { editor->btnHelpClick(); }), "quorvane::gui::TfrmHelp");
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SetEditorTest, CloseAsksOnlyWithUnsavedEdits) {
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(prompts.TextsOf(test::Kind::AskYesNoCancel).isEmpty());
}

TEST_F(SetEditorTest, CloseConfirmationAnswers) {
    const struct {
        Answer answer;
        int section; // the section typed into; 1 is the last
        bool closed;
        const char* file;
        // Cancel keeps the window open, No closes it and drops the text, Yes writes before
        // closing. The last case types into the last section, whose text is still on screen and
        // has not been stored by a switch.
        std::string onDisk;
    } cases[] = {
        {Answer::Cancel, 0, false, "Noir/cops.txt", CrLf({"Joe", "Ann"})},
        {Answer::No, 0, true, "Noir/cops.txt", CrLf({"Joe", "Ann"})},
        {Answer::Yes, 0, true, "Noir/cops.txt", CrLf({"Joe", "Ann", "Lou"})},
        {Answer::Yes, 1, true, "Noir/crooks.txt", CrLf({"Vic", "Lou"})},
    };
    for (const auto& c : cases) {
        // A Yes case changes the files, so they are written anew each time, and a separate window
        // is used because a closed one cannot serve the next case.
        inst.WriteNoir();
        TfrmSetEDitor window(inst.Inst);
        window.LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        window.show();
        Child<QComboBox>(window, "cboSections")->setCurrentIndex(c.section);
        Type(Child<QPlainTextEdit>(window, "memSections"), "Lou\n");
        // The record is shared by all the cases. Clearing it lets the check below expect exactly
        // one question.
        prompts.Calls.clear();
        prompts.YesNoCancelAnswers = {c.answer};

        window.MenuItem8Click();

        EXPECT_EQ(prompts.TextsOf(test::Kind::AskYesNoCancel), QStringList{"Save changes to disk?"})
            << c.file;
        EXPECT_EQ(window.isVisible(), !c.closed);
        EXPECT_EQ(inst.ReadSetFile(c.file), c.onDisk);
        // After Cancel the window still holds unsaved text. A queued No means that a further
        // question while it is torn down would not ask to save or stay open.
        prompts.YesNoCancelAnswers = {Answer::No};
    }
}

TEST_F(SetEditorTest, CloseBoxAndEscapeAskToo) {
    Type(memSections, "Lou\n");
    // Closing and Escape are separate ways out, and each must ask. Two answers are queued so that
    // both are refused and the window stays.
    prompts.YesNoCancelAnswers = {Answer::Cancel, Answer::Cancel};

    editor->close();
    QTest::keyClick(editor.get(), Qt::Key_Escape);

    EXPECT_EQ(prompts.TextsOf(test::Kind::AskYesNoCancel).size(), 2);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(SetEditorTest, EditUndoneByHandIsNoUnsavedChange) {
    Type(memSections, "x");
    EXPECT_TRUE(editor->HasUnsavedChanges());
    // Deleting the character is a further edit, not an undo, so a mere "modified" flag would stay
    // set. The result has to come from comparing the text with what was loaded.
    memSections->textCursor().deletePreviousChar();
    EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(SetEditorTest, FailedSaveIsReportedWithoutTheConfirmation) {
    Type(memSections, "Lou\n");
    std::remove((inst.SetsDir() + "Noir/p.txt").c_str());
    // Writing a file below "p.txt" turns that name into a folder, which cannot be opened for
    // writing as a list.
    inst.WriteSetFile("Noir/p.txt/blocker", "");

    editor->btnSaveClick();

    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(prompts.Errors()[0].startsWith("Cannot save"));
    EXPECT_TRUE(prompts.Errors()[0].contains("p.txt\": it is a folder."));
    EXPECT_TRUE(prompts.Messages().isEmpty());
    // The edit to Cops was fine in itself, yet it is not on disk: a save that fails for one list
    // leaves the others unwritten too.
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), CrLf({"Joe", "Ann"}));
}

TEST_F(SetEditorTest, ListsKeepTheirOwnEncodingThroughOpenAndSave) {
    // The bytes are Windows-1252: an accented letter, curly quotes and a no-break space. The
    // literal is split after \xA0 because a hex escape runs on as long as hex digits follow and
    // would swallow the "b" of "break".
    const std::string cp1252 = "caf\xE9\r\n\x93quoted\x94\r\nno\xA0"
                               "break\r\n";
    const std::string utf8 = "caf\xC3\xA9\r\n\xE6\x97\xA5\r\n";
    inst.WriteSetFile("Noir/m.txt", cp1252);
    inst.WriteSetFile("Noir/cops.txt", utf8);
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    // A lone E9 byte is not valid UTF-8, so the file has to be read as Windows-1252 for the
    // accented letter to appear.
    EXPECT_EQ(memDetails->toPlainText().split('\n').value(0), QString::fromUtf8("caf\xC3\xA9"));

    editor->btnSaveClick();
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), cp1252);
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt"), utf8);

    // Edited and switched away: still stored in its own encoding.
    ShowTab(0);
    Type(memDetails, QString::fromUtf8("na\xC3\xAFve\n"));
    cboDetails->setCurrentIndex(1);
    editor->btnSaveClick();
    // The new letter is stored as the single byte EF, not as the two UTF-8 bytes it was typed
    // from. The no-break space must survive as well, although Qt's toPlainText turns it into an
    // ordinary space, so the entries cannot be taken from there unchanged.
    EXPECT_EQ(inst.ReadSetFile("Noir/m.txt"), cp1252 + "na\xEFve\r\n");
}

TEST_F(SetEditorTest, LargeSectionFillsInStepsAndKeepsEveryEntry) {
    std::vector<std::string> entries;
    for (int i = 0; i < 100000; ++i)
        entries.push_back("entry number " + std::to_string(i));
    inst.WriteSetFile("Noir/crooks.txt", CrLf(entries));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");

    cboSections->setCurrentIndex(1);
    // The first lines show at once; typing waits until the list is complete.
    EXPECT_TRUE(editor->IsFilling());
    EXPECT_TRUE(memSections->isReadOnly());
    EXPECT_EQ(memSections->document()->firstBlock().text(), "entry number 0");
    // Waiting keeps the event loop running, which the filling needs in order to go on. The limit
    // is 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsFilling(); }, 20000));
    // 100000 entries, each ended by a line break, leave one empty block at the end, hence 100001.
    EXPECT_EQ(memSections->blockCount(), 100001);
    EXPECT_FALSE(memSections->isReadOnly());
    EXPECT_FALSE(editor->HasUnsavedChanges());

    Type(memSections, "last\n");
    cboSections->setCurrentIndex(0);
    // Leaving a list that is partly filled must not store the partial text as its contents, or the
    // entries not yet shown would be lost. The save must likewise finish the filling before it
    // reads the area.
    cboSections->setCurrentIndex(1); // switched back: filling again
    cboSections->setCurrentIndex(0); // and away before it completed
    cboSections->setCurrentIndex(1);
    editor->btnSaveClick(); // completes the filling first

    entries.push_back("last");
    EXPECT_TRUE(inst.ReadSetFile("Noir/crooks.txt") == CrLf(entries)); // too long to print
    // The typed entry adds one block to the earlier 100001.
    EXPECT_EQ(memSections->blockCount(), 100002);
    EXPECT_FALSE(editor->IsFilling());
}

TEST_F(SetEditorTest, CleanupResultOfALargeListCountsAsAnEdit) {
    std::vector<std::string> entries;
    // The numbers run from 20000 down to 1, so sorting has to move entries, and "1" comes first
    // whether they are compared as text or as numbers.
    for (int i = 0; i < 20000; ++i)
        entries.push_back(std::to_string(20000 - i));
    inst.WriteSetFile("Noir/cops.txt", CrLf(entries));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");

    editor->btnSortClick();

    EXPECT_TRUE(editor->HasUnsavedChanges()); // waits for the sorted text to be complete
    EXPECT_EQ(memSections->document()->firstBlock().text(), "1");
    // All the entries differ, so sorting drops none: 20000 lines and the empty block after the
    // last line break.
    EXPECT_EQ(memSections->blockCount(), 20001);
}

} // namespace
} // namespace quorvane
