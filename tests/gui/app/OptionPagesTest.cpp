// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>

namespace quorvane::test {
namespace {

// Drives the wizard pages of the main window and checks how clicks, ticks and set picks change the
// page, captions and controls. Files a test wants changed are written into dir before Start();
// after that the test finds widgets by object name, acts on them and reads their state back. The
// page and caption tests also require prompts.Calls to be empty, so no dialog or message may come
// up on the way.
TEST_F(MainWindowTest, BackAndNextWalkThePagesAndStopAtBothEnds) {
    auto w = Start();
    auto* pages = Find<QStackedWidget>(*w, "pcProjectWizard");
    QPushButton* back = Button(*w, "BitBtn1");
    QPushButton* next = Button(*w, "BitBtn2");
    const char* names[] = {"tsHarem", "tsToUse", "tsMaleLead", "tsOptions"};

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int i = 1; i <= 3; ++i) {
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(pages->currentWidget()->objectName(), names[i]);
    }
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), 3);
    // The walk back starts on index 3, so i runs 2, 1, 0 and names the page before the current
    // one.
    for (int i = 2; i >= 0; --i) {
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(pages->currentWidget()->objectName(), names[i]);
    }
    // Both buttons stay enabled at the ends: the first Back and the fourth Next are clicks that
    // simply change nothing.
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(prompts.Calls.empty());
}

// The pages walk from the keyboard too, and the arrows name their keys where the mouse rests.
TEST_F(MainWindowTest, KeysWalkThePagesAndTheArrowsTooltipsNameTheirKeys) {
    auto w = Start();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* pages = Find<QStackedWidget>(*w, "pcProjectWizard");
    auto* sections = Find<QListWidget>(*w, "chklbSections");
    const struct {
        Qt::Key Key;
        int Page;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                 {Qt::Key_PageUp, 2},   {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 0},   {Qt::Key_PageUp, 0}};
    for (const auto& step : steps) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.get(), step.Key, Qt::ControlModifier);
        // A button's key presses it and lets go a moment later, as a click does.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !Button(*w, "BitBtn1")->isDown() && !Button(*w, "BitBtn2")->isDown(); }));
        EXPECT_EQ(pages->currentIndex(), step.Page) << step.Key;
        if (pages->currentIndex() == 1)
            sections->setFocus(); // the keys work from the list the writer ticks in
    }

    const struct {
        const char* Button;
        const char* Action; // null: the button's own shortcut
        const char* Word;
    } tips[] = {{"BitBtn1", nullptr, "Back"},
                {"BitBtn2", nullptr, "Next"},
                {"btnHistoryBack", "actHistoryBack", "Back"},
                {"btnHistoryForward", "actHistoryForward", "Forward"}};
    for (const auto& t : tips) {
        QPushButton* button = Button(*w, t.Button);
        const QKeySequence key = t.Action ? w->findChild<QAction*>(t.Action)->shortcut() : button->shortcut();
        ASSERT_FALSE(key.isEmpty()) << t.Button;
        EXPECT_TRUE(button->toolTip().startsWith(t.Word)) << button->toolTip().toStdString();
        EXPECT_TRUE(button->toolTip().contains(key.toString(QKeySequence::NativeText)))
            << button->toolTip().toStdString();
    }
    EXPECT_TRUE(prompts.Calls.empty());
}

// A set picked from the open list whose sections are all unticked leads to its sections; a set
// with ticks, or one stepped to with an arrow key, leaves the page as it is.
TEST_F(MainWindowTest, PickingASetWithoutTicksFromTheListLeadsToItsSections) {
    auto w = Start();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* pages = Find<QStackedWidget>(*w, "pcProjectWizard");
    QComboBox* sets = Combo(*w, "cboSets");
    auto* sections = Find<QListWidget>(*w, "chklbSections");
    const auto pickFromList = [&](int row) {
        sets->showPopup();
        QAbstractItemView* view = sets->view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
    };

    pickFromList(1);
    EXPECT_EQ(w->SetsRecord.SetName, "Beta");
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), sections); // Space ticks the first section
    QTest::keyClick(sections, Qt::Key_Space);
    EXPECT_EQ(sections->item(0)->checkState(), Qt::Checked);

    const struct {
        int Row;
        const char* Set;
        int Page;
    } picks[] = {{0, "Alpha", 1}, {1, "Beta", 0}};
    for (const auto& p : picks) {
        w->ShowPage(0);
        pickFromList(p.Row);
        EXPECT_EQ(w->SetsRecord.SetName, p.Set);
        EXPECT_EQ(pages->currentIndex(), p.Page) << p.Set;
    }
    w->ShowPage(0);
    sets->setFocus();
    QTest::keyClick(sets, Qt::Key_Up);
    EXPECT_EQ(w->SetsRecord.SetName, "Alpha");
    EXPECT_EQ(pages->currentIndex(), 0);

    // On the sections page Tick All is one key away.
    w->ShowPage(1);
    Find<QPushButton>(*w, "btnUntickAll")->click();
    sections->setFocus();
    ASSERT_GE(sections->count(), 2);
    QTest::keyClick(sections, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { // the button lets go a moment later, as a click does
        for (int i = 0; i < sections->count(); ++i)
            if (sections->item(i)->checkState() != Qt::Checked)
                return false;
        return true;
    }));
    EXPECT_TRUE(prompts.Calls.empty());
}

// A set's own lead page caption, and its weighted leads shown without their weights; the
// next set without options has the usual caption again.
TEST_F(MainWindowTest, ASetsLeadPageCaptionAndWeightedLeadsFollowTheLoadedSet) {
    // The options are appended to what the file already holds, so the rest of Beta stays as it
    // was.
    dir.Write("Sets/Beta/Beta.set",
              dir.Read("Sets/Beta/Beta.set") + CrLf({"", "[Options]", "Weights=1", "LeadPage=Detective"}));
    dir.Write("Sets/Beta/male.txt", CrLf({"Dee ^3", "Eve"}));
    auto w = Start();
    auto* sets = Find<QComboBox>(*w, "cboSets");
    auto* page = Find<QLabel>(*w, "lblPage");
    QPushButton* next = Button(*w, "BitBtn2");
    // Two steps lead from index 0 to index 2, the lead page.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(page->text().contains("<b>Male Lead</b>")) << page->text().toStdString();
    // A change of index from code does not send activated, so the signal is emitted by hand after
    // it.
    sets->setCurrentIndex(1);
    emit sets->activated(1); // what a user's pick sends
    EXPECT_TRUE(page->text().contains("<b>Detective</b>")) << page->text().toStdString();
    auto* leads = Find<QComboBox>(*w, "cboMaleLead");
    ASSERT_EQ(leads->count(), 2);
    EXPECT_EQ(leads->itemText(0), "Dee");
    sets->setCurrentIndex(0);
    emit sets->activated(0);
    EXPECT_TRUE(page->text().contains("<b>Male Lead</b>")) << page->text().toStdString();
    EXPECT_TRUE(prompts.Calls.empty());
}

TEST_F(MainWindowTest, HaremTickShowsItsControlsAndKeepsTheirValues) {
    auto w = Start();
    QCheckBox* harem = Check(*w, "chkHarem");
    auto* label = Find<QLabel>(*w, "Label3");
    auto* count = Find<QSpinBox>(*w, "seHarem");
    QCheckBox* inTotal = Check(*w, "chkInTotal");
    // isHidden() reads the widget's own flag, so the check does not depend on the window being on
    // screen, as isVisible() would.
    auto shown = [&](bool t) {
        EXPECT_EQ(!label->isHidden(), t);
        EXPECT_EQ(!count->isHidden(), t);
        EXPECT_EQ(count->isEnabled(), t);
        EXPECT_EQ(!inTotal->isHidden(), t);
        EXPECT_EQ(inTotal->isEnabled(), t);
    };

    QTest::mouseClick(harem, Qt::LeftButton, {}, harem->rect().center()); // a real click
    EXPECT_TRUE(harem->isChecked());
    shown(true);
    count->setValue(9);
    inTotal->setChecked(true);

    harem->setChecked(false); // the program's own change runs the same rule
    shown(false);
    EXPECT_EQ(count->value(), 9);
    EXPECT_TRUE(inTotal->isChecked());

    harem->setChecked(true);
    shown(true);
    EXPECT_EQ(count->value(), 9);
    EXPECT_TRUE(inTotal->isChecked());
}

TEST_F(MainWindowTest, SexualTickEnablesForEachWithoutClearingIt) {
    auto w = Start();
    QCheckBox* sexual = Check(*w, "chkGenerateSexual");
    QCheckBox* forEach = Check(*w, "chkGenerateSexualForEach");
    forEach->setChecked(true);
    sexual->setChecked(false);
    EXPECT_FALSE(forEach->isEnabled());
    EXPECT_TRUE(forEach->isChecked());
    sexual->setChecked(true);
    EXPECT_TRUE(forEach->isEnabled());
    EXPECT_TRUE(forEach->isChecked());
}

} // namespace
} // namespace quorvane::test
