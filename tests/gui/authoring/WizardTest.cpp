// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/ModalResult.h"
#include "gui/authoring/uWizard.h"

#include "AuthoringGuiFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using gui::TfrmWizard;
using test::Child;

// Opens a wizard on an installation whose index names just Noir, and looks its controls up by
// object name. The four pages, numbered from 0, are welcome, details, sets and finalisation.
// ShowPage jumps to one directly, while btnNextClick also checks the set name when leaving page 0.
// Finished checks the input of all pages, turns back to the page at fault or creates the set. The
// control pointers belong to the wizard and are valid only as long as it lives.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::GuiApp();
        inst.WriteIndex({"Noir"});
        wizard = std::make_unique<TfrmWizard>(inst.Inst);
        wizard->show();
        pcWizard = Child<QStackedWidget>(*wizard, "pcWizard");
        imgWizard = Child<QLabel>(*wizard, "imgWizard");
        txtSetName = Child<QLineEdit>(*wizard, "txtSetName");
        txtMaleFilename = Child<QLineEdit>(*wizard, "txtMaleFilename");
        txtSexFilename = Child<QLineEdit>(*wizard, "txtSexFilename");
        txtSituationFilename = Child<QLineEdit>(*wizard, "txtSituationFilename");
        seSets = Child<QSpinBox>(*wizard, "seSets");
        sgSets = Child<QTableWidget>(*wizard, "sgSets");
        btnBack = Child<QPushButton>(*wizard, "btnBack");
        btnNext = Child<QPushButton>(*wizard, "btnNext");
        btnFinished = Child<QPushButton>(*wizard, "btnFinished");
        btnCancel = Child<QPushButton>(*wizard, "btnCancel");
        BitBtn3 = Child<QPushButton>(*wizard, "BitBtn3");
    }
    // The table takes ownership of the item and deletes the one it replaces, so pointers from an
    // earlier item() call must not be kept. Works for cells that have no item yet, where
    // item()->setText() would hit null.
    void SetCell(int row, int column, const QString& text) {
        sgSets->setItem(row, column, new QTableWidgetItem(text));
    }
    // A cell without an item reads as empty, so tests need not tell it apart from a cell with
    // empty text.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = sgSets->item(row, column);
        return item ? item->text() : QString();
    }
    // Fills in a set that Finished accepts and ends on the last page. Calling it again overwrites
    // each field, which the bad input test uses to undo the damage of the case before.
    void FillValidSet(int sections) {
        txtSetName->setText("Fantasy");
        txtMaleFilename->setText("male.txt");
        txtSexFilename->setText("sex.txt");
        txtSituationFilename->setText("sit.txt");
        seSets->setValue(sections);
        // Has to come after the section count and before the cells: showing this page gives the
        // grid its rows.
        wizard->ShowPage(2);
        for (int i = 0; i < sections; ++i) {
            // The name goes in before the file name, as a new name may fill in a suggested file
            // name, which the next line then replaces. Numbers start at 0, so two sections get
            // list0.txt and list1.txt.
            SetCell(i, 0, QString("Section %1").arg(i));
            SetCell(i, 1, QString("list%1.txt").arg(i));
        }
        wizard->ShowPage(3);
    }

    test::GuiInstallation inst;
    test::FakePrompts prompts;
    std::unique_ptr<TfrmWizard> wizard;
    // The wizard's controls, found by their names.
    QStackedWidget* pcWizard = nullptr;
    QLabel* imgWizard = nullptr;
    QLineEdit* txtSetName = nullptr;
    QLineEdit* txtMaleFilename = nullptr;
    QLineEdit* txtSexFilename = nullptr;
    QLineEdit* txtSituationFilename = nullptr;
    QSpinBox* seSets = nullptr;
    QTableWidget* sgSets = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnFinished = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

TEST_F(WizardTest, OpensOnTheWelcomePageWithEmptyFieldsAndOneSection) {
    EXPECT_EQ(wizard->windowTitle(), "New Set Wizard");
    EXPECT_EQ(wizard->PageIndex(), 0);
    EXPECT_TRUE(txtSetName->text().isEmpty());
    EXPECT_EQ(seSets->value(), 1);
    EXPECT_EQ(seSets->minimum(), 1);
    EXPECT_EQ(seSets->maximum(), 100);
    const char* headings[] = {"Welcome", "Details", "Sets", "Finalisation"};
    for (int i = 0; i < 4; ++i) {
        QStringList texts;
        for (auto* label : pcWizard->widget(i)->findChildren<QLabel*>())
            texts << label->text();
        // The heading has to be the first label found on its page. value(0) gives an empty string
        // for a page without labels, which fails the check instead of reading past the end.
        EXPECT_EQ(texts.value(0), headings[i]);
    }
    EXPECT_EQ(imgWizard->width(), 160);
}

TEST_F(WizardTest, BackAndNextStopAtTheEndsAndAreDisabledThere) {
    // Next refuses to leave page 0 without a valid name, so the walk through the pages needs one.
    txtSetName->setText("Fantasy");
    EXPECT_FALSE(btnBack->isEnabled());
    QTest::mouseClick(btnBack, Qt::LeftButton);
    EXPECT_EQ(wizard->PageIndex(), 0);
    // State expected after each of four clicks on Next. The fourth lands on a button already
    // disabled on page 3, so it repeats the third.
    const struct {
        int page;
        bool back, next;
    } steps[] = {{1, true, true}, {2, true, true}, {3, true, false}, {3, true, false}};
    for (const auto& step : steps) {
        QTest::mouseClick(btnNext, Qt::LeftButton);
        EXPECT_EQ(wizard->PageIndex(), step.page);
        EXPECT_EQ(btnBack->isEnabled(), step.back) << step.page;
        EXPECT_EQ(btnNext->isEnabled(), step.next) << step.page;
    }
    wizard->btnNextClick(); // a disabled button's handler still stops at the end
    EXPECT_EQ(wizard->PageIndex(), 3);
}

// The set name is checked when the first page is left; the detail lists' file names are offered
// from it, and a name the writer typed stays.
TEST_F(WizardTest, FirstPageChecksTheNameAndOffersFileNames) {
    // Refused are the empty name, one that matches the listed Noir apart from case, one with a
    // folder separator and one with a leading blank.
    const struct {
        const char* name;
        bool passes;
    } cases[] = {{"", false}, {"noir", false}, {"a/b", false}, {" Lead", false}, {"Pulp", true}};
    for (const auto& c : cases) {
        wizard->ShowPage(0);
        txtSetName->setText(c.name);
        // Messages pile up over the cases, so each is judged by the growth: one more for a refused
        // name, none for Pulp.
        const auto messages = prompts.Messages().size();
        wizard->btnNextClick();
        EXPECT_EQ(wizard->PageIndex(), c.passes ? 1 : 0) << c.name;
        EXPECT_EQ(prompts.Messages().size(), messages + (c.passes ? 0 : 1)) << c.name;
    }
    EXPECT_EQ(txtMaleFilename->text(), "Pulp leads.txt");
    EXPECT_EQ(txtSexFilename->text(), "Pulp moments.txt");
    EXPECT_EQ(txtSituationFilename->text(), "Pulp settings.txt");
    // Replaces an offered name by a typed one, while the lead file keeps its offer. After the set
    // name changes, the untouched field follows to "Pulp Two leads.txt" and this one must not.
    txtSexFilename->setText("mine.txt");
    wizard->ShowPage(0);
    txtSetName->setText("Pulp Two");
    wizard->btnNextClick();
    EXPECT_EQ(txtMaleFilename->text(), "Pulp Two leads.txt");
    EXPECT_EQ(txtSexFilename->text(), "mine.txt");
}

TEST_F(WizardTest, SectionGridFollowsTheNumberOfSectionsEachTimeItShows) {
    seSets->setValue(3);
    wizard->ShowPage(2);
    EXPECT_EQ(sgSets->rowCount(), 3);
    EXPECT_EQ(sgSets->horizontalHeaderItem(0)->text(), "Section Name");
    EXPECT_EQ(sgSets->horizontalHeaderItem(1)->text(), "Section Filename");
    EXPECT_EQ(sgSets->columnWidth(0), 150);
    EXPECT_EQ(sgSets->columnWidth(1), 200);
    SetCell(0, 0, "Elves");
    // Lies in the third row, which is cut when the count drops to 2; row 0 with Elves is kept.
    SetCell(2, 1, "orcs.txt");

    wizard->ShowPage(1);
    seSets->setValue(2);
    wizard->ShowPage(2);
    EXPECT_EQ(sgSets->rowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "Elves");

    wizard->ShowPage(1);
    // Growing from 2 to 4 rows recreates row 2, which must start out empty.
    seSets->setValue(4);
    wizard->ShowPage(2);
    EXPECT_EQ(sgSets->rowCount(), 4);
    EXPECT_EQ(Cell(2, 1), ""); // the dropped row does not come back
}

TEST_F(WizardTest, FinishedCreatesTheSetAndEndsWithOk) {
    FillValidSet(2);

    QTest::mouseClick(btnFinished, Qt::LeftButton);

    EXPECT_EQ(wizard->result(), gui::mrOk);
    EXPECT_FALSE(wizard->isVisible());
    // The set name gives both the folder and the definition file in it.
    EXPECT_EQ(wizard->NewSetFile, inst.SetsDir() + "Fantasy/Fantasy.set");
    EXPECT_EQ(wizard->SetName(), "Fantasy");
    // A new list file is not empty but holds one blank line.
    EXPECT_EQ(inst.ReadSetFile("Fantasy/list1.txt"), "\r\n");
    // Items are numbered from 0 in the definition file: the second grid row, filled as "Section 1"
    // with list1.txt, becomes Item1 and Filename1.
    EXPECT_NE(inst.ReadSetFile("Fantasy/Fantasy.set").find("Item1=Section 1\r\nFilename1=list1.txt"),
              std::string::npos);
    // Listed in the same step as its files, so that no set exists without its index line.
    EXPECT_EQ(inst.ReadIndex(), "Noir\r\nFantasy\r\n");
}

TEST_F(WizardTest, FinishedWithoutTheGridShownUsesOneEmptySectionRow) {
    txtSetName->setText("Bare");
    txtMaleFilename->setText("m");
    txtSexFilename->setText("s");
    txtSituationFilename->setText("p");
    // Page 2 was never shown, so no cell has been filled. The handler must cope with that and
    // still find the one section that the count asks for.
    wizard->btnFinishedClick();

    // The message counts sections from 1, so it means grid row 0. The wizard then turns to the
    // grid page, where the writer can correct it.
    EXPECT_EQ(prompts.Messages(), QStringList{"Please enter the filename of section 1."});
    EXPECT_EQ(wizard->PageIndex(), 2);
    EXPECT_FALSE(inst.SetFileExists("Bare"));
}

// One way to break a valid set. spoil is a plain function pointer, so its lambdas capture nothing
// and reach the controls through the wizard passed in; page is where the wizard must end up.
struct BadInput {
    const char* what;
    void (*spoil)(TfrmWizard&);
    int page;
};

TEST_F(WizardTest, BadInputIsReportedOnItsPageAndNothingIsCreated) {
    // The long names sit just beyond the 255 characters that common file systems allow: 252
    // letters plus ".set" make 256, and the section file has 256 by itself. The cells changed here
    // exist because the set is filled with two sections before spoil runs.
    const BadInput cases[] = {
        {"no name", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->clear(); }, 0},
        {"name with a folder", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText("../Evil"); },
         0},
        {"existing name", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText("NOIR"); }, 0},
        {"no main lead file", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtMaleFilename")->clear(); }, 1},
        {"situation file with a folder",
         [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSituationFilename")->setText("a/b"); }, 1},
        {"section without file",
         [](TfrmWizard& w) { Child<QTableWidget>(w, "sgSets")->item(1, 1)->setText(""); }, 2},
        // Names the definition file would give back changed: the set could never load.
        {"blank before the name",
         [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText(" Fantasy"); }, 0},
        {"blank after the name",
         [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText("Fantasy "); }, 0},
        {"quoted name", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText("\"Fantasy\""); }, 0},
        {"NUL in the name",
         [](TfrmWizard& w) {
             // Joined from parts because a C string literal would end at the NUL, leaving the
             // valid name "Fan".
             Child<QLineEdit>(w, "txtSetName")->setText(QString("Fan") + QChar(0) + "tasy");
         },
         0},
        {"name too long",
         [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSetName")->setText(QString(252, 'n')); }, 0},
        {"blank after a file",
         [](TfrmWizard& w) { Child<QLineEdit>(w, "txtSexFilename")->setText("sex.txt "); }, 1},
        {"quoted file", [](TfrmWizard& w) { Child<QLineEdit>(w, "txtMaleFilename")->setText("'male.txt'"); },
         1},
        {"section file too long",
         [](TfrmWizard& w) { Child<QTableWidget>(w, "sgSets")->item(0, 1)->setText(QString(256, 'f')); }, 2},
    };
    for (const BadInput& c : cases) {
        // Cleared for each case, so that exactly one message can be expected below.
        prompts.Calls.clear();
        // One wizard serves all the cases; this repairs what the last case spoiled. It also leaves
        // the wizard on page 3, so reaching the expected page proves that Finished turned back to
        // it.
        FillValidSet(2);
        c.spoil(*wizard);

        wizard->btnFinishedClick();

        EXPECT_EQ(prompts.Messages().size(), 1) << c.what;
        EXPECT_EQ(wizard->PageIndex(), c.page) << c.what;
        EXPECT_TRUE(wizard->isVisible()) << c.what;
        // mrNone means that the wizard has not ended and can be corrected and finished.
        EXPECT_EQ(wizard->result(), gui::mrNone) << c.what;
        // Beyond the index no file may exist, so the checks have to finish before the first write.
        EXPECT_EQ(inst.Temp.Files(), std::vector<std::string>{"sets_info.sets"}) << c.what;
    }
}

// Refused before anything is written, and Finished works once the input is fixed.
TEST_F(WizardTest, AFolderWhereAListGoesIsRefusedAndFinishedWorksOnceFixed) {
    FillValidSet(1);
    // Writing a file below sit.txt makes sit.txt itself a folder, in the very place where the
    // situation list should go.
    inst.WriteSetFile("Fantasy/sit.txt/blocker", "");
    // A list that is already there. The refused attempt must leave its text alone, as the
    // comparison with before shows.
    inst.WriteSetFile("Fantasy/male.txt", "Sam\r\n");
    const auto before = inst.Temp.Contents();

    wizard->btnFinishedClick();

    ASSERT_EQ(prompts.Messages().size(), 1);
    EXPECT_TRUE(prompts.Messages()[0].contains("\"sit.txt\" cannot be used: it is a folder."));
    EXPECT_EQ(inst.Temp.Contents(), before);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), gui::mrNone);

    // Points the list to a free name; the folder sit.txt stays where it is.
    txtSituationFilename->setText("situations.txt");
    wizard->btnFinishedClick();

    EXPECT_TRUE(prompts.Errors().isEmpty());
    // Still the message from the refused attempt: the second one added none.
    EXPECT_EQ(prompts.Messages().size(), 1);
    EXPECT_EQ(wizard->result(), gui::mrOk);
    EXPECT_EQ(inst.ReadSetFile("Fantasy/situations.txt"), "\r\n");
    EXPECT_TRUE(inst.SetFileExists("Fantasy/Fantasy.set"));
}

TEST_F(WizardTest, SectionNamesSuggestTheirFileNamesUntilOneIsTyped) {
    seSets->setValue(2);
    wizard->ShowPage(2);
    SetCell(0, 0, "Royal Court");
    EXPECT_EQ(Cell(0, 1), "Royal Court.txt");
    // Changing the item in place must trigger a new suggestion too, not just putting in a new
    // item. The colon, not allowed in Windows file names, becomes an underscore.
    sgSets->item(0, 0)->setText("Court: Inner");
    EXPECT_EQ(Cell(0, 1), "Court_ Inner.txt");

    sgSets->item(0, 1)->setText("court.lst"); // typed: kept from now on
    sgSets->item(0, 0)->setText("Palace");
    EXPECT_EQ(Cell(0, 1), "court.lst");

    // Here the file name comes first. It counts as typed, so naming the section afterwards does
    // not replace it.
    SetCell(1, 1, "mine.txt");
    SetCell(1, 0, "Guards");
    EXPECT_EQ(Cell(1, 1), "mine.txt");
    // Emptying the file name lifts that protection, and the next change of the section name fills
    // it again. The blank added to "Guards " makes it a real change, since setting equal text
    // raises none, and is left out of the suggested name.
    sgSets->item(1, 1)->setText("");
    sgSets->item(1, 0)->setText("Guards ");
    EXPECT_EQ(Cell(1, 1), "Guards.txt");
}

TEST_F(WizardTest, HelpOpensTheWizardPageOnlyWhenItExists) {
    // ModalShownBy gives the class name of the modal window that the action opens, or an empty
    // string if none does. Without the help page the button does nothing visible.
    EXPECT_EQ(test::ModalShownBy(wizard.get(), [&] { QTest::mouseClick(BitBtn3, Qt::LeftButton); }), "");
    // Written while the wizard is open: the page is looked for at each click, not once at the
    // start.
    inst.Temp.Write("help/Wizard.html", "<html><body><p>How to make a set</p></body></html>");
    EXPECT_EQ(test::ModalShownBy(wizard.get(), [&] { QTest::mouseClick(BitBtn3, Qt::LeftButton); }),
              "quorvane::gui::TfrmHelp");
    EXPECT_TRUE(wizard->isVisible());
}

TEST_F(WizardTest, CancelAndCloseBoxEndWithCancelAndLeaveNoTrace) {
    // Filled in completely, so that Cancel has a whole set to discard.
    FillValidSet(1);
    QTest::mouseClick(btnCancel, Qt::LeftButton);
    EXPECT_EQ(wizard->result(), gui::mrCancel);

    // The first wizard has already ended, so the close box is tried on a second one.
    TfrmWizard other(inst.Inst);
    other.show();
    other.close();
    EXPECT_EQ(other.result(), gui::mrCancel);
    // Checked after both endings: neither may have written a file or folder content beside the
    // index.
    EXPECT_EQ(inst.Temp.Files(), std::vector<std::string>{"sets_info.sets"});
}

} // namespace
} // namespace quorvane
