// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/ApplicationSetup.h"
#include "gui/support/GuiApp.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorvane::test {
namespace {

// Checks that SetUpApplication gives Qt the desktop file name of the menu entry that belongs to
// the installation mode. Each case pairs a mode with the entry's source path and the file name it
// is installed under. The test runs the setup in that mode, reads the name back from Qt and
// compares it.
struct DesktopFileCase {
    const char* Name;
    InstallationMode Mode;
    // The menu entry each mode installs (tests/install checks where), from its source.
    const char* Source;
    const char* Installed;
};

class DesktopFileName : public ::testing::TestWithParam<DesktopFileCase> {};

TEST_P(DesktopFileName, NamesTheMenuEntryTheModeInstalls) {
    GuiApp();
    gui::SetUpApplication(GetParam().Mode);
    const std::string name = QGuiApplication::desktopFileName().toStdString();
    // Qt holds the name without its suffix, so "quorvane" has to become "quorvane.desktop" to
    // match the portable case.
    EXPECT_EQ(name + ".desktop", GetParam().Installed);
    EXPECT_TRUE(std::filesystem::exists(std::string(QUORVANE_SOURCE_DIR) + "/" + GetParam().Source))
        << GetParam().Source;
    // The name belongs to the whole process, so the default setup is put back for the tests that
    // follow.
    gui::SetUpApplication();
}

INSTANTIATE_TEST_SUITE_P(Modes, DesktopFileName,
                         ::testing::Values(DesktopFileCase{"Installed", InstallationMode::Installed,
                                                           "packaging/org.quorvane.Quorvane.desktop",
                                                           "org.quorvane.Quorvane.desktop"},
                                           DesktopFileCase{"Portable", InstallationMode::Portable,
                                                           "cmake/quorvane.desktop.in", "quorvane.desktop"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quorvane::test
