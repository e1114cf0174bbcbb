// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetEditorFixture.h"
#include "gui/authoring/uCheckSet.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

// The editor open on "Noir" (sections Cops and Crooks) with templates on and a helper list.
class SetEditorTemplates : public test::SetEditorFixture {
protected:
    // The base fixture runs first because it creates the installation and the editor used below.
    // The files are then rewritten and the set loaded again, since the editor otherwise keeps
    // showing the lists it read before the rewrite.
    void SetUp() override {
        test::SetEditorFixture::SetUp();
        // The text is appended, so the definition's existing entries stay as they are. [Lists] has
        // to come last: the helper list commands are tested by comparing the end of this file.
        inst.WriteSetFile("Noir/Noir.set",
                          inst.ReadSetFile("Noir/Noir.set") +
                              "\r\n[Options]\r\nTemplates=1\r\n\r\n[Lists]\r\nStreet=street.txt\r\n");
        inst.WriteSetFile("Noir/street.txt", "Canal Row\r\nMercer Lane\r\n");
        // Tests address the tags of the first entry by column, counted from 0: {{Street}} covers 7
        // to 16 and {{Nowhere}} covers 22 to 32. Changing the words in front of them shifts the
        // tooltip positions used below.
        inst.WriteSetFile("Noir/cops.txt",
                          "Joe of {{Street}} and {{Nowhere}}\r\n{{Crooks:1}}'s {{a|b|c|d|e|f|g|h}}\r\n");
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    }
    // The underline of each tag of a line, in order.
    static std::vector<bool> Underlined(QPlainTextEdit* area, int line) {
        // The colours are read from the layout's additional formats, not from the characters' own
        // formats. One format range stands for one tag, so the size of the result also tells how
        // many tags were coloured.
        std::vector<bool> out;
        for (const QTextLayout::FormatRange& r :
             area->document()->findBlockByNumber(line).layout()->formats())
            out.push_back(r.format.underlineStyle() == QTextCharFormat::WaveUnderline);
        return out;
    }
    // Lines count from 0, and the caret lands at the start of the line.
    void CaretToLine(QPlainTextEdit* area, int line) {
        area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(line)));
    }
};

TEST_F(SetEditorTemplates, ColoursTagsAndUnderlinesWhatIsNotFoundWithATooltip) {
    // Two tags give two ranges: Street is in [Lists] and passes, Nowhere is in neither [Lists] nor
    // the sections.
    EXPECT_EQ(Underlined(memSections, 0), (std::vector<bool>{false, true}));
    // A reference to a participant of a known section and an inline choice are both coloured
    // without an underline.
    EXPECT_EQ(Underlined(memSections, 1), (std::vector<bool>{false, false}));
    // Column 25 falls inside {{Nowhere}}, column 10 inside the known {{Street}} and column 1
    // inside the plain word "Joe", so just the first has something to say.
    EXPECT_EQ(editor->TagToolTip(memSections, 0, 25), "no list named \"Nowhere\" in this set");
    EXPECT_EQ(editor->TagToolTip(memSections, 0, 10), "");
    EXPECT_EQ(editor->TagToolTip(memSections, 0, 1), "");
    // Typing a tag colours it at once.
    Type(memSections, "\n{{Gone}}");
    // The typed text starts with a line break, so the new tag stands alone in the last block and
    // yields exactly one range.
    EXPECT_EQ(Underlined(memSections, memSections->document()->lastBlock().blockNumber()),
              (std::vector<bool>{true}));
}

TEST_F(SetEditorTemplates, PreviewShowsThreeExpansionsOfTheCaretsEntryAndDrawsAgain) {
    auto* pnlPreview = test::Child<QWidget>(*editor, "pnlPreview");
    auto* lblPreview = test::Child<QLabel>(*editor, "lblPreview");
    auto* btnPreviewAgain = test::Child<QPushButton>(*editor, "btnPreviewAgain");
    EXPECT_TRUE(pnlPreview->isVisible());
    CaretToLine(memSections, 1);
    const QStringList lines = lblPreview->text().split('\n');
    ASSERT_EQ(lines.size(), 4) << lblPreview->text().toStdString();
    // The preview has no scene to take participants from, so {{Crooks:1}} appears as the
    // placeholder [Crooks:1], while the choice is really drawn and leaves one letter from a to h.
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(QRegularExpression("^\\[Crooks:1\\]'s [a-h]$").match(lines[k]).hasMatch())
            << lines[k].toStdString();
    // One preview holds three draws from eight letters, 8 * 8 * 8 = 512 possible texts. With even,
    // independent draws, five redraws that all repeat the first are so unlikely that asking for
    // just two different texts is a stable check.
    QStringList seen = {lblPreview->text()};
    for (int k = 0; k < 5; ++k) {
        QTest::mouseClick(btnPreviewAgain, Qt::LeftButton);
        seen.append(lblPreview->text());
    }
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 1);
    // An entry with an unknown list still gets a preview, and the missing name stays visible in
    // it.
    CaretToLine(memSections, 0);
    EXPECT_NE(lblPreview->text().indexOf("Nowhere"), -1) << lblPreview->text().toStdString();
}

TEST_F(SetEditorTemplates, CheckSetListsTheProblemsAndADoubleClickGoesToTheLine) {
    inst.WriteSetFile("Noir/crooks.txt", "Vic\r\n{{2d0}}\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    QStringList shown;
    // The check opens a modal dialog that blocks CheckSetClick, so the steps inside the dialog are
    // queued beforehand and run from the dialog's own event loop. Queued after the call, they
    // would come too late. The captured locals outlive the lambda's run because the call returns
    // afterwards.
    QTimer::singleShot(0, editor.get(), [&] {
        auto* dialog = qobject_cast<gui::TfrmCheckSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = test::Child<QListWidget>(*dialog, "lstProblems");
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        // The last row is the bad dice in Crooks, a section other than the one shown, so the jump
        // has to switch lists as well as move the caret.
        list->setCurrentRow(static_cast<int>(shown.size()) - 1);
        dialog->lstProblemsDoubleClick();
    });
    editor->CheckSetClick();
    // Problems come in section order, then by line, with lines counted from 1. {{Crooks:1}} is
    // listed although the editor does not underline it: the section exists, but a scene may lack
    // it. {{2d0}} fails because 0 sides is below the minimum of 1.
    EXPECT_EQ(
        shown,
        (QStringList{"Cops:1: unknown list \"Nowhere\"",
                     "Cops:2: \"{{Crooks:1}}\" reads as empty text in a scene without section \"Crooks\" "
                     "or with fewer than 1 of its participants",
                     "Crooks:2: bad dice \"{{2d0}}\": use 1 to 100 dice of 1 to 1000000 sides, or a range "
                     "low-high"}));
    EXPECT_EQ(cboSections->currentText(), "Crooks");
    // Block numbers start at 0, so the reported "Crooks:2" is block 1.
    EXPECT_EQ(memSections->textCursor().blockNumber(), 1);
    EXPECT_TRUE(prompts.CallsOf(test::Kind::Error).empty());
}

// Delete Duplicates in a set with tags asks before it loses a tag, and changes nothing on No.
TEST_F(SetEditorTemplates, CleanupOfTaggedEntriesNamesTheTagsItWouldLose) {
    // Tags=1 is inserted directly before Templates=1 and so lands in the same [Options] section.
    const std::string definition = inst.ReadSetFile("Noir/Noir.set");
    inst.WriteSetFile("Noir/Noir.set", definition.substr(0, definition.find("Templates=1")) + "Tags=1\r\n" +
                                           definition.substr(definition.find("Templates=1")));
    // Joe and JOE count as duplicates, since neither case nor tags are part of the comparison. The
    // first one survives, so #he is kept and #noble would be lost with the third line.
    inst.WriteSetFile("Noir/cops.txt", "Joe #he\r\nAnn #she\r\nJOE #he #noble\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    prompts.ConfirmAnswers = {false};
    editor->btnDeleteDuplicatesClick();
    EXPECT_EQ(memSections->toPlainText(), "Joe #he\nAnn #she\nJOE #he #noble\n");
    ASSERT_EQ(prompts.CallsOf(test::Kind::Confirm).size(), 1u);
    EXPECT_NE(prompts.CallsOf(test::Kind::Confirm)[0].Text.indexOf("#noble"), -1);
    EXPECT_TRUE(prompts.CallsOf(test::Kind::Confirm)[0].DefaultNo);
    prompts.ConfirmAnswers = {true};
    // Sorting drops duplicates too, so it has to ask the same question. On Yes the three entries
    // become two, and JOE goes with its #noble.
    editor->btnSortClick();
    EXPECT_EQ(memSections->toPlainText(), "Ann #she\nJoe #he\n");
    // Nothing lost: no question.
    Type(memSections, "ANN #she");
    // "ANN #she" repeats an entry whose tag the survivor already carries. It is removed silently,
    // and the count of questions stays at the two asked before.
    editor->btnDeleteDuplicatesClick();
    EXPECT_EQ(memSections->toPlainText(), "Ann #she\nJoe #he\n");
    EXPECT_EQ(prompts.CallsOf(test::Kind::Confirm).size(), 2u);
}

QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The helper lists follow the sections in the chooser, marked; one picked is edited and saved
// like a section, the section commands greyed out and its own offered.
TEST_F(SetEditorTemplates, HelperListsAreEditedFromTheListChooser) {
    ASSERT_EQ(Items(cboSections), (QStringList{"Cops", "Crooks", "Street (helper list)"}));
    // The mark is a font set on the helper list's item alone. A section's item carries no font
    // data at all, which is why validity is checked there instead of a non-italic font.
    EXPECT_TRUE(cboSections->itemData(2, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(cboSections->itemData(1, Qt::FontRole).isValid());
    const auto enabled = [&](const char* action) {
        return test::Child<QAction>(*editor, action)->isEnabled();
    };
    EXPECT_TRUE(enabled("mnuRemoveSection"));
    EXPECT_FALSE(enabled("mnuRemoveHelperList"));

    cboSections->setCurrentIndex(2);
    EXPECT_EQ(memSections->toPlainText(), "Canal Row\nMercer Lane\n");
    for (const char* action :
         {"mnuRenameSection", "mnuRemoveSection", "mnuMoveSectionUp", "mnuMoveSectionDown"})
        EXPECT_FALSE(enabled(action)) << action;
    for (const char* action :
         {"mnuAddSection", "mnuRenameSet", "mnuNewHelperList", "mnuRenameHelperList", "mnuRemoveHelperList"})
        EXPECT_TRUE(enabled(action)) << action;
    editor->ToolButton4Click(); // pictures are for sections: a word, no dialog
    EXPECT_TRUE(prompts.CallsOf(test::Kind::OpenFile).empty());
    EXPECT_FALSE(StatusBar1->currentMessage().isEmpty());

    Type(memSections, "Dock Street");
    // Switching away must keep the typed line in memory and still count it as unsaved while
    // another list is on screen.
    cboSections->setCurrentIndex(0);
    EXPECT_TRUE(editor->HasUnsavedChanges());
    cboSections->setCurrentIndex(2);
    EXPECT_EQ(memSections->toPlainText(), "Canal Row\nMercer Lane\nDock Street\n");
    editor->btnSaveClick();
    EXPECT_EQ(inst.ReadSetFile("Noir/street.txt"), "Canal Row\r\nMercer Lane\r\nDock Street\r\n");
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_TRUE(prompts.CallsOf(test::Kind::Error).empty());
}

// New Helper List..., Rename Helper List... and Remove Helper List each write at once, the main
// window told, and Ctrl+Z outside the text areas takes each back.
TEST_F(SetEditorTemplates, EachHelperListCommandReshapesAtOnceAndCtrlZTakesItBack) {
    // XDG_DATA_HOME is where Linux desktops keep per-user data, the trash included. Pointing it at
    // a temporary folder keeps the test out of the real one.
    test::TempDir desktop;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(desktop.Path()));
    const struct {
        const char* action;
        QStringList answers;
        bool confirm;
        QStringList items;
        const char* lists; // [Lists] as the definition file ends
    } cases[] = {
        {"mnuNewHelperList",
         {"Weather", "weather.txt"},
         false,
         {"Cops", "Crooks", "Street (helper list)", "Weather (helper list)"},
         "Street=street.txt\r\nWeather=weather.txt\r\n"},
        {"mnuRenameHelperList",
         {"Road"},
         false,
         {"Cops", "Crooks", "Road (helper list)"},
         "Road=street.txt\r\n"},
        {"mnuRemoveHelperList", {}, true, {"Cops", "Crooks"}, "[Lists]\r\n"},
    };
    // Each case loads the set afresh and picks Street, the list that rename and remove act on.
    // Renaming changes the key and keeps the file, giving Road=street.txt, and removing the last
    // list leaves the bare [Lists] header.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
        cboSections->setCurrentIndex(2);
        // The snapshot covers the whole temporary installation, so the undo is also held to the
        // list files, not just to the definition.
        const auto before = inst.Temp.Contents();
        // The spy starts after the load, so the count of 1 belongs to the command alone. It is
        // checked before the undo runs.
        QSignalSpy changed(editor.get(), &gui::TfrmSetEDitor::ShapeChanged);
        for (const QString& a : c.answers)
            prompts.TextAnswers.push_back(a);
        if (c.confirm)
            prompts.ConfirmAnswers = {true};

        test::Child<QAction>(*editor, c.action)->trigger();

        ASSERT_TRUE(prompts.CallsOf(test::Kind::Error).empty()) << prompts.Errors().join("\n").toStdString();
        EXPECT_EQ(Items(cboSections), c.items);
        EXPECT_TRUE(inst.ReadSetFile("Noir/Noir.set").ends_with(c.lists))
            << inst.ReadSetFile("Noir/Noir.set");
        EXPECT_EQ(changed.count(), 1);
        if (c.confirm) {
            EXPECT_TRUE(prompts.Confirmations().back().startsWith("Remove the helper list \"Street\"?"));
            EXPECT_TRUE(prompts.CallsOf(test::Kind::Confirm).back().DefaultNo);
        }

        // A shortcut reaches its action only in an active window. The focus goes to the chooser
        // because a text area would take Ctrl+Z as its own undo.
        ASSERT_TRUE(Activate());
        cboSections->setFocus();
        QTest::keyClick(cboSections, Qt::Key_Z, Qt::ControlModifier);

        ASSERT_TRUE(prompts.CallsOf(test::Kind::Error).empty()) << prompts.Errors().join("\n").toStdString();
        EXPECT_EQ(Items(cboSections), (QStringList{"Cops", "Crooks", "Street (helper list)"}));
        EXPECT_EQ(inst.Temp.Contents(), before);
    }
    qunsetenv("XDG_DATA_HOME");
}

// A problem of a helper list opens that list at the line.
TEST_F(SetEditorTemplates, CheckSetGoesToAProblemOfAHelperList) {
    inst.WriteSetFile("Noir/street.txt", "Canal Row\r\n{{Gone}} Lane\r\n");
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    QString chosen;
    QTimer::singleShot(0, editor.get(), [&] {
        auto* dialog = qobject_cast<gui::TfrmCheckSet*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = test::Child<QListWidget>(*dialog, "lstProblems");
        // Cops has problems of its own that are listed first, so the helper list's problem is
        // taken from the end.
        list->setCurrentRow(list->count() - 1);
        chosen = list->currentItem()->text();
        dialog->lstProblemsDoubleClick();
    });
    editor->CheckSetClick();
    EXPECT_EQ(chosen, "Street:2: unknown list \"Gone\"");
    // The report calls the list "Street" while the chooser shows it with a suffix, so the jump
    // cannot simply look for the reported name among the chooser's texts.
    EXPECT_EQ(cboSections->currentText(), "Street (helper list)");
    EXPECT_EQ(memSections->toPlainText(), "Canal Row\n{{Gone}} Lane\n");
    EXPECT_EQ(memSections->textCursor().blockNumber(), 1);
}

// A set without templates: no colour, no preview, and Check Set says so.
TEST_F(SetEditorTemplates, ASetWithoutTemplatesShowsBracesAsPlainText) {
    // 11 is the length of "Templates=1", so exactly that setting is exchanged and the rest of the
    // definition stays.
    inst.WriteSetFile("Noir/Noir.set",
                      inst.ReadSetFile("Noir/Noir.set")
                          .replace(inst.ReadSetFile("Noir/Noir.set").find("Templates=1"), 11, "Templates=0"));
    editor->LoadSetFile(inst.SetsDir() + "Noir/Noir.set");
    // Empty means no format ranges at all, which is stricter than having no underline.
    EXPECT_TRUE(Underlined(memSections, 0).empty());
    EXPECT_FALSE(test::Child<QWidget>(*editor, "pnlPreview")->isVisible());
    EXPECT_EQ(editor->TagToolTip(memSections, 0, 25), "");
    // No timer is needed here: with templates off the check answers with one message through the
    // prompts instead of opening its modal dialog.
    editor->CheckSetClick();
    EXPECT_EQ(prompts.CallsOf(test::Kind::Message).size(), 1u);
}

} // namespace
} // namespace quorvane
