// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/platform/QuorvaneError.h"
#include "gui/common/ErrorReport.h"

#include <cstdlib>
#include <stdexcept>

namespace quorvane::test {
namespace {

// Covers the path of an exception from a handler to the user: Guarded catches it, the message
// becomes a report with two choices, and the answer decides whether the program goes on.
// FakePrompts stands in for the dialogs, recording the texts and supplying the answers.
TEST(CentralErrorReport, AddsAFullStopOnlyWhenMissing) {
    const std::pair<QString, QString> cases[] = {
        {"Out of bounds.", "Out of bounds."},
        {"Unable to open file \"/a b/c.set\"", "Unable to open file \"/a b/c.set\"."},
        {"", "."},
    };
    for (const auto& [message, first] : cases)
        EXPECT_EQ(gui::CentralErrorText(message),
                  first +
                      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

TEST(CentralErrorReport, GuardReportsAnyExceptionAndOkGoesOn) {
    FakePrompts prompts;
    // Shows that work still runs after two reported errors, and that Guarded returns true only for
    // the call that did not throw.
    bool after = false;
    EXPECT_FALSE(gui::Guarded(nullptr, [] { throw QuorvaneError("List index (3) out of bounds"); }));
    EXPECT_FALSE(gui::Guarded(nullptr, [] { throw std::logic_error("odd"); }));
    EXPECT_TRUE(gui::Guarded(nullptr, [&] { after = true; }));
    EXPECT_TRUE(after);
    ASSERT_EQ(prompts.Errors().size(), 2);
    EXPECT_TRUE(prompts.Errors()[0].startsWith("List index (3) out of bounds.\n\n"));
    EXPECT_TRUE(prompts.Errors()[1].startsWith("odd.\n\n"));
}

TEST(CentralErrorReport, NonUtf8BytesInAMessageAreShownAsWindows1252) {
    FakePrompts prompts;
    // The byte E9 followed by a quote is not valid UTF-8. Read as Windows-1252 it is é, which the
    // expected text spells as C3 A9.
    gui::Guarded(nullptr, [] { throw QuorvaneError("Unable to open file \"/sets/Caf\xe9\""); });
    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(
        prompts.Errors()[0].startsWith(QString::fromUtf8("Unable to open file \"/sets/Caf\xc3\xa9\".")));
}

using MainWindowDeathTest = MainWindowTest;

TEST_F(MainWindowDeathTest, CancelEndsTheProgramAtOnceWithoutSavingSettings) {
    // This style runs the test binary afresh for the child process instead of continuing from a
    // bare fork, which matters when the parent may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit with 0 is reached only if Cancel did not end the program, so the failure code
    // proves that it stopped earlier.
    EXPECT_EXIT(
        {
            auto w = Start();
            prompts.ErrorAnswers = {false};
            w->show();
            Combo(*w, "cboSets")->setCurrentIndex(-1);
            w->btnGenerateClick(); // the handler itself, with no set: an error
            w->close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_FALSE(dir.Exists(SettingsFile()));
}

} // namespace
} // namespace quorvane::test
