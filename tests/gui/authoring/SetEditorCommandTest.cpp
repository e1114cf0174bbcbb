// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uSetEditor.h"
#include "gui/authoring/uWizard.h"

#include "gui/app/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

namespace quorvane {
namespace {

using gui::TfrmSetEDitor;
using gui::TfrmSetSelection;
using gui::TfrmWizard;
using test::Child;
using test::CrLf;

// Acts on the modal windows of one command as they come up, one step per window. A window
// no step expects is closed and counted, so a test never hangs on it.
class ModalScript {
public:
    // Queues a step for the next modal window and fixes the class it must have. A window of
    // another class fails the test and is closed, so that the command waiting on it can return;
    // the step is used up all the same.
    template <class Window> void Then(std::function<void(Window&)> step) {
        // The step is captured by value, as it runs long after this call has returned.
        steps_.push_back([step](QWidget* w) {
            auto* window = qobject_cast<Window*>(w);
            if (!window) {
                ADD_FAILURE() << "unexpected window " << w->metaObject()->className();
                w->close();
                return;
            }
            step(*window);
        });
    }
    // Polls for a modal window every 5 ms. A modal window runs an event loop of its own, in which
    // the timer goes on firing, so the steps run while the test itself is still inside the command
    // that opened the window.
    ModalScript() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // With the queue empty, a window is one too many. It is counted rather than reported
            // here, and the test compares the count with zero.
            if (steps_.empty()) {
                ++unexpected;
                modal->close();
                return;
            }
            // The step leaves the queue before it runs, so each step acts on one window only and
            // the next window meets the next step.
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(modal);
        });
        timer_.start();
    }
    // True once the last step has been taken from the queue. It tells that the expected number of
    // windows came up, not that their steps went well; those report their own failures.
    bool Done() const { return steps_.empty(); }
    int unexpected = 0;

private:
    std::deque<std::function<void(QWidget*)>> steps_;
    // Its handler uses this object's queue. Being declared last, the timer is destroyed first, so
    // no tick can reach a queue that is gone.
    QTimer timer_;
};

class SetEditorCommandTest : public test::MainWindowTest {
protected:
    // Clicks the main window's button. The tests set up their ModalScript before this call,
    // because the windows come up during it and nothing else would close them.
    void RunCommand(gui::TfrmMain& window) {
        QTest::mouseClick(Button(window, "btnSetEditor"), Qt::LeftButton);
    }
    static void CloseEditor(TfrmSetEDitor& editor) { editor.close(); }
};

// Three windows follow one another: the selection dialog, the wizard and the editor on the new
// set. Each step ends by making its window go away, which lets the next one come up.
TEST_F(SetEditorCommandTest, NewSetGoesThroughTheWizardIntoTheIndexAndTheEditor) {
    auto window = Start();
    ModalScript script;
    QString editorTitle, editorSection;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        EXPECT_EQ(Items(Child<QComboBox>(d, "cboSet")), (QStringList{"Alpha", "Beta"}));
        EXPECT_EQ(Child<QComboBox>(d, "cboSet")->currentIndex(), 0);
        Child<QToolButton>(d, "BitBtn1")->click();
    });
    script.Then<TfrmWizard>([](TfrmWizard& w) {
        Child<QLineEdit>(w, "txtSetName")->setText("Gamma");
        Child<QLineEdit>(w, "txtMaleFilename")->setText("leads.txt");
        Child<QLineEdit>(w, "txtSexFilename")->setText("sex.txt");
        Child<QLineEdit>(w, "txtSituationFilename")->setText("places.txt");
        // Brings up the wizard page whose table is filled next: row 0 takes the section's name in
        // column 0 and its file in column 1. The table takes ownership of the items.
        w.ShowPage(2);
        Child<QTableWidget>(w, "sgSets")->setItem(0, 0, new QTableWidgetItem("Knights"));
        Child<QTableWidget>(w, "sgSets")->setItem(0, 1, new QTableWidgetItem("knights.txt"));
        Child<QPushButton>(w, "btnFinished")->click();
    });
    // The editor's texts are copied out here and compared after the command, when the editor may
    // no longer exist.
    script.Then<TfrmSetEDitor>([&](TfrmSetEDitor& e) {
        editorTitle = e.windowTitle();
        editorSection = Child<QComboBox>(e, "cboSections")->currentText();
        e.close();
    });

    RunCommand(*window);

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(editorTitle, "Set Editor (Gamma.set)");
    EXPECT_EQ(editorSection, "Knights");
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma"}));
    // A new section's file starts as a single empty line, not as an empty file.
    EXPECT_EQ(dir.Read("Sets/Gamma/knights.txt"), "\r\n");
    auto* sets = Combo(*window, "cboSets");
    EXPECT_EQ(Items(sets), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(sets->currentText(), "Gamma"); // the new set, selected and loaded
    // The combo box shows only what is selected; the record shows that the set was loaded as well.
    EXPECT_EQ(window->SetsRecord.SetName, "Gamma");
    EXPECT_TRUE(Button(*window, "btnGenerate")->isEnabled());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

// Leaves the command at two points, in the wizard and in the selection dialog, and then compares
// the index, the list and the selection with their state before.
TEST_F(SetEditorCommandTest, CancelledWizardOrClosedDialogChangesNothing) {
    auto window = Start();
    const int selected = Combo(*window, "cboSets")->currentIndex();
    {
        // Each run has its own script in a block of its own. A finished script left alive would go
        // on polling with an empty queue and close the next run's dialog as unexpected.
        ModalScript script;
        script.Then<TfrmSetSelection>([](TfrmSetSelection& d) { Child<QToolButton>(d, "BitBtn1")->click(); });
        script.Then<TfrmWizard>([](TfrmWizard& w) { Child<QPushButton>(w, "btnCancel")->click(); });
        RunCommand(*window);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.unexpected, 0);
    }
    {
        ModalScript script;
        script.Then<TfrmSetSelection>([](TfrmSetSelection& d) { d.close(); });
        RunCommand(*window);
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta"}));
    EXPECT_EQ(Items(Combo(*window, "cboSets")), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(Combo(*window, "cboSets")->currentIndex(), selected);
}

// Index 1 is Beta, while the dialog starts on index 0, so an editor that ignored the choice would
// open Alpha.
TEST_F(SetEditorCommandTest, OpenSetOpensTheEditorOnTheChosenSet) {
    auto window = Start();
    ModalScript script;
    QString title, details;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        Child<QComboBox>(d, "cboSet")->setCurrentIndex(1);
        Child<QToolButton>(d, "BitBtn2")->click();
    });
    script.Then<TfrmSetEDitor>([&](TfrmSetEDitor& e) {
        title = e.windowTitle();
        details = Child<QPlainTextEdit>(e, "memDetails")->toPlainText();
        e.close();
    });

    RunCommand(*window);

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(title, "Set Editor (Beta.set)");
    EXPECT_EQ(details, "Dee\nEve\n");
}

TEST_F(SetEditorCommandTest, OpenSetWithoutAChoiceDoesNothing) {
    auto window = Start();
    ModalScript script;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        // An index of -1 clears a combo box's choice, though the list still has entries.
        Child<QComboBox>(d, "cboSet")->setCurrentIndex(-1);
        Child<QToolButton>(d, "BitBtn2")->click();
    });

    RunCommand(*window);
    // Gives a window that comes up late time to be caught: 30 ms is several ticks of the script's
    // 5 ms timer.
    QTest::qWait(30);

    EXPECT_TRUE(script.Done()); // the selection dialog came up
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(SetEditorCommandTest, EditorThatCannotLoadIsNeverShown) {
    // The file goes before the main window starts. Beta is not the set selected at the start, so
    // it is first needed when the editor opens it.
    std::remove((dir / "Sets/Beta/male.txt").c_str());
    auto window = Start();
    ModalScript script;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        Child<QComboBox>(d, "cboSet")->setCurrentIndex(1);
        Child<QToolButton>(d, "BitBtn2")->click();
    });

    RunCommand(*window);
    QTest::qWait(30);

    // The script has no step for an editor, so one that showed itself even briefly at a tick would
    // be counted here.
    EXPECT_EQ(script.unexpected, 0);
    // Exactly one message is expected, and the assertion also guards the access to the first one
    // below.
    ASSERT_EQ(prompts.Errors().size(), 1);
    // Only the start of the message is compared, up to the file's full path; whatever follows it
    // is left open.
    EXPECT_TRUE(prompts.Errors()[0].startsWith("Unable to open file \"" + QString::fromStdString(dir.Path()) +
                                               "Sets/Beta/male.txt\""));
}

TEST_F(SetEditorCommandTest, DeleteSetInsideTheDialogRefreshesTheMainSetList) {
    auto window = Start();
    // Answers the question asked before deleting. The answer comes from the scripted prompts, so
    // no window comes up for it and the script needs no step.
    prompts.ConfirmAnswers = {true};
    ModalScript script;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        Child<QToolButton>(d, "btnDeleteSet")->click(); // Alpha, the loaded set
        // The dialog's own list is already without the set while the dialog is still open; the
        // main window's list is checked after the command.
        EXPECT_EQ(Items(Child<QComboBox>(d, "cboSet")), QStringList{"Beta"});
        d.close();
    });

    RunCommand(*window);

    EXPECT_EQ(Items(Combo(*window, "cboSets")), QStringList{"Beta"});
    EXPECT_FALSE(dir.Exists("Sets/Alpha"));
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Beta"}));
    // The set selected before is gone: the first one is selected and loaded.
    EXPECT_EQ(Combo(*window, "cboSets")->currentText(), "Beta");
    EXPECT_EQ(window->SetsRecord.SetName, "Beta");
}

TEST_F(SetEditorCommandTest, AfterDeleteOrImportExistingTheMainListSelectsTheRightSet) {
    // The saved index has to be on disk before Start() reads it. Index 1 is Beta, so a selection
    // that merely fell back to the first set would show up as Alpha.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=1"}));
    WriteSet("Gamma", {"Gil"}, {{"Folk", "folk.txt", {"F1"}}});
    dir.Write("sets_info.sets", CrLf({"Alpha", "Beta", "Gamma"}));
    auto window = Start(); // Beta selected
    prompts.ConfirmAnswers = {true};
    prompts.OpenFileAnswers = {QString::fromStdString(dir / "Sets/Gamma/Gamma.set")};
    // One script serves both runs of the command: the second step stays queued until the second
    // dialog comes up.
    ModalScript script;
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        Child<QComboBox>(d, "cboSet")->setCurrentIndex(2);
        Child<QToolButton>(d, "btnDeleteSet")->click(); // Gamma, not the one selected in the main window
        d.close();
    });
    script.Then<TfrmSetSelection>([](TfrmSetSelection& d) {
        Child<QToolButton>(d, "btnDeleteSet1")->click(); // Import Existing puts Gamma back
        d.close();
    });

    // Delete removes Gamma's folder; it is written again for Import Existing to find.
    RunCommand(*window);
    // Deleting a set other than the selected one keeps the selection.
    EXPECT_EQ(Combo(*window, "cboSets")->currentText(), "Beta");
    EXPECT_EQ(window->SetsRecord.SetName, "Beta");
    // Only the files come back here; the index still lacks Gamma until the import adds it.
    WriteSet("Gamma", {"Gil"}, {{"Folk", "folk.txt", {"F1"}}});
    RunCommand(*window);
    EXPECT_EQ(Items(Combo(*window, "cboSets")), (QStringList{"Alpha", "Beta", "Gamma"}));
    // An imported set becomes the selected one, in place of Beta, and is loaded.
    EXPECT_EQ(Combo(*window, "cboSets")->currentText(), "Gamma");
    EXPECT_EQ(window->SetsRecord.SetName, "Gamma");
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

} // namespace
} // namespace quorvane
