// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/WindowCommandLine.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

// Tests the window program's command line at two levels. The table test passes argument vectors
// straight to the two parsing functions and compares the file list and the information flag for
// each row. A lone 0xE9 byte, which is not valid UTF-8, must come back unchanged, and after "--"
// even "--version" and "-" count as files. The second test runs the built program through a shell
// and judges it by exit code, standard output and standard error.
TEST(WindowCommandLine, FilesKeepTheirBytesAndOptionsAreNotFiles) {
    struct Case {
        std::vector<std::string> Argv;
        std::vector<std::string> Files;
        bool Information;
    };
    const Case cases[] = {
        {{"quorvane"}, {}, false},
        {{"quorvane", "fable.qimpf", "second.qimpf"}, {"fable.qimpf", "second.qimpf"}, false},
        {{"quorvane", "caf\xe9.qimpf"}, {"caf\xe9.qimpf"}, false},
        {{"quorvane", "--version"}, {}, true},
        {{"quorvane", "-h", "x.qimpf"}, {"x.qimpf"}, true},
        {{"quorvane", "--", "--version", "-"}, {"--version", "-"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Argv.back());
        // The parsers take char* as main does, so argv points into these strings. The vector must
        // not grow once the pointers are taken.
        std::vector<std::string> copies = c.Argv;
        std::vector<char*> argv;
        for (std::string& a : copies)
            argv.push_back(a.data());
        EXPECT_EQ(gui::FileArguments(static_cast<int>(argv.size()), argv.data()), c.Files);
        EXPECT_EQ(gui::AsksForInformation(static_cast<int>(argv.size()), argv.data()), c.Information);
    }
}

TEST(WindowCommandLine, VersionAndHelpNeedNoDisplayAndUsageErrorsExitWithTwo) {
    const std::string window = ShellQuote(QUORVANE_WINDOW_PATH);
    // With these variables unset, a program that connected to a display before answering would
    // fail instead of exiting with 0.
    const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    const CliRun version = RunShell(headless + window + " --version");
    EXPECT_EQ(version.Code, 0) << version.Err;
    EXPECT_EQ(version.Out, "quorvane 2.0\n");
    const CliRun help = RunShell(headless + window + " --help");
    EXPECT_EQ(help.Code, 0) << help.Err;
    for (const char* part : {"--version", "--help", "[file]", ".qimpf"})
        EXPECT_NE(help.Out.find(part), std::string::npos) << part << "\n" << help.Out;
    // Qt's own options are still taken before the answer.
    EXPECT_EQ(RunShell(window + " -platform offscreen --version").Out, "quorvane 2.0\n");
    const CliRun unknown = RunShell("QT_QPA_PLATFORM=offscreen " + window + " --bogus");
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_NE(unknown.Err.find("'bogus'"), std::string::npos) << unknown.Err;
    EXPECT_EQ(unknown.Out, "");
}

} // namespace
} // namespace quorvane::test
