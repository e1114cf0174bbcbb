// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/AfterFirstPaint.h"
#include "gui/support/GuiApp.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quorvane::test {
namespace {

// Later than any test waits, so that only a paint can run the job.
constexpr std::chrono::milliseconds kNever(60000);

class PaintCount : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The job waits for the window's first paint, runs once after it, and never again.
TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaint) {
    GuiApp();
    QWidget window;
    window.resize(200, 100);
    PaintCount count;
    window.installEventFilter(&count);
    int runs = 0;
    int paintsBeforeRun = -1;
    gui::AfterFirstPaint(
        &window,
        [&] {
            ++runs;
            paintsBeforeRun = count.Paints;
        },
        kNever);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_GE(paintsBeforeRun, 1) << "the frame is painted first";
    window.update();
    QTest::qWait(100);
    EXPECT_EQ(runs, 1);
}

// Watching the application, the first paint of any window runs the job: a message shown
// before the main window, say.
TEST(AfterFirstPaint, WatchingTheApplicationAnyWindowsFirstPaintCounts) {
    GuiApp();
    int runs = 0;
    gui::AfterFirstPaint(
        qApp, [&] { ++runs; }, kNever);
    QWidget message;
    message.resize(120, 60);
    message.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&message));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    QWidget later;
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    QTest::qWait(100);
    EXPECT_EQ(runs, 1);
}

// A window that starts hidden (minimised) still gets its job done.
TEST(AfterFirstPaint, RunsForAWindowNeverPainted) {
    GuiApp();
    auto window = std::make_unique<QWidget>();
    int runs = 0;
    gui::AfterFirstPaint(window.get(), [&] { ++runs; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    // Gone with its window: nothing is left to run.
    gui::AfterFirstPaint(window.get(), [&] { ++runs; });
    window.reset();
    QTest::qWait(700);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace quorvane::test
