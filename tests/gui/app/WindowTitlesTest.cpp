// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uSetEditor.h"
#include "gui/authoring/uWizard.h"
#include "gui/help/uAbout.h"
#include "gui/help/uHelp.h"

#include "MainWindowFixture.h"

#include <QComboBox>
#include <QWindow>

#include <functional>

namespace quorvane::test {
namespace {

using WindowTitles = MainWindowTest;

// The captions are the windows' whole titles: the application sets no display name, which
// the window system would append to each of them.
TEST_F(WindowTitles, EveryWindowShowsExactlyItsCaption) {
    // Qt returns the application name when no display name is set, so the two being equal is how
    // an unset display name shows.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QComboBox sets;
    const Installation inst{dir.Path()};
    struct Case {
        QString Title;
        std::function<std::unique_ptr<QWidget>()> Make;
    };
    // Each window is built by a function, so it is created only when its turn comes and destroyed
    // at the end of its pass. The combo box and the installation are declared first because the
    // functions capture them by reference.
    const Case cases[] = {
        {"The Quorvane", [&] { return std::unique_ptr<QWidget>(Start()); }},
        {"Set Selection Tool", [&] { return std::make_unique<gui::TfrmSetSelection>(inst, &sets, nullptr); }},
        {"New Set Wizard", [&] { return std::make_unique<gui::TfrmWizard>(inst); }},
        {"Set Editor", [&] { return std::make_unique<gui::TfrmSetEDitor>(inst); }},
        {"Quorvane Help", [] { return std::make_unique<gui::TfrmHelp>(); }},
        {"About Quorvane",
         [&] { return std::make_unique<gui::TfrmAbout>(nullptr, dir / "quorvane.config", dir.Path()); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> window = c.Make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.Title.toStdString();
        EXPECT_EQ(window->windowTitle(), c.Title);
        // The widget's title is the text it was given, while the QWindow's title is what Qt hands
        // on to the window system. The handle exists only once the native window does, hence the
        // show and the wait before it.
        EXPECT_EQ(window->windowHandle()->title(), c.Title);
        window->close();
    }
}

} // namespace
} // namespace quorvane::test
