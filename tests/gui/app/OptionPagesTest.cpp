// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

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
