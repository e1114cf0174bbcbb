// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

namespace quorvane::test {
namespace {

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
    for (int i = 2; i >= 0; --i) {
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(pages->currentWidget()->objectName(), names[i]);
    }
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(prompts.Calls.empty());
}

TEST_F(MainWindowTest, HaremTickShowsItsControlsAndKeepsTheirValues) {
    auto w = Start();
    QCheckBox* harem = Check(*w, "chkHarem");
    auto* label = Find<QLabel>(*w, "Label3");
    auto* count = Find<QSpinBox>(*w, "seHarem");
    QCheckBox* inTotal = Check(*w, "chkInTotal");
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
