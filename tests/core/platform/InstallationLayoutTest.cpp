// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLayout.h"
#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>

using namespace quorvane;
using quorvane::test::TempDir;

namespace {

EnvironmentLookup Environment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(InstallationLayout, ProgramFolderWithSetIndexIsPortable) {
    TempDir dir;
    dir.Write("bin/sets_info.sets", "A\r\n");
    // The folder goes in without its closing slash and comes back with one, so file names can be
    // appended directly. HOME is set to show that it has no effect here.
    const InstallationLayout l =
        ResolveInstallation(dir / "bin", "quorvane", Environment({{"HOME", "/home/w"}}));
    EXPECT_EQ(l.Mode, InstallationMode::Portable);
    EXPECT_EQ(l.ProgramDir, dir / "bin/");
    EXPECT_EQ(l.DataDir, dir / "bin/");
    EXPECT_EQ(l.SettingsFile, dir / "bin/quorvane.config");
    EXPECT_EQ(l.PagesDir, dir / "bin/");
    EXPECT_EQ(l.StartPage, dir / "bin/quorvane.html");
    EXPECT_EQ(l.DefaultDataDir, "");
    // The settings file and start page follow the program's name, as beside a renamed program.
    EXPECT_EQ(ResolveInstallation(dir / "bin/", "writer").SettingsFile, dir / "bin/writer.config");
}

TEST(InstallationLayout, ReadOnlyProgramFolderWithSetIndexIsInstalledWithItsDataAsDefault) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    TempDir dir;
    dir.Write("ro/sets_info.sets", "A\r\n");
    // The index is present as in the portable case; only the missing write permission turns the
    // result into an installed layout.
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
    // The layout is taken while the folder is read-only. The mode is put back right after, before
    // any check can fail, because files cannot be removed from a folder without write permission.
    const InstallationLayout l =
        ResolveInstallation(dir / "ro/", "quorvane", Environment({{"HOME", "/home/w"}}));
    ::chmod((dir / "ro").c_str(), 0755);
    EXPECT_EQ(l.Mode, InstallationMode::Installed);
    // The defaults are the program folder itself here, not a folder under share.
    EXPECT_EQ(l.DefaultDataDir, dir / "ro/");
    EXPECT_EQ(l.DataDir, "/home/w/.local/share/quorvane/");
}

// One environment with the two user paths it must lead to. Name becomes the end of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct InstalledCase {
    const char* Name;
    std::map<std::string, std::string> Vars;
    const char* DataDir;
    const char* SettingsFile;
};

class InstalledLayout : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledLayout, UserFoldersFollowXdgAndDefaultsSitUnderShare) {
    TempDir dir;
    dir.MakeDir("usr/bin");
    // No index lies in usr/bin, which makes this an installed layout. The defaults are found from
    // the program folder, usr/bin/ giving usr/share/quorvane-defaults/, and that folder is not
    // created here, so the paths do not depend on its being there.
    const InstallationLayout l =
        ResolveInstallation(dir / "usr/bin/", "quorvane", Environment(GetParam().Vars));
    EXPECT_EQ(l.Mode, InstallationMode::Installed);
    EXPECT_EQ(l.ProgramDir, dir / "usr/bin/");
    EXPECT_EQ(l.DataDir, GetParam().DataDir);
    EXPECT_EQ(l.SettingsFile, GetParam().SettingsFile);
    EXPECT_EQ(l.DefaultDataDir, dir / "usr/share/quorvane-defaults/");
    EXPECT_EQ(l.DefaultSettingsFile, dir / "usr/share/quorvane-defaults/quorvane.config");
    EXPECT_EQ(l.PagesDir, dir / "usr/share/quorvane-defaults/");
    EXPECT_EQ(l.StartPage, dir / "usr/share/quorvane-defaults/quorvane.html");
}

// Base folders are given with and without a closing slash to show that exactly one is used in
// joining: "/d" gives "/d/quorvane/" and "/c/" gives "/c/quorvane/quorvane.config".
INSTANTIATE_TEST_SUITE_P(
    Environments, InstalledLayout,
    ::testing::Values(
        InstalledCase{"HomeOnly",
                      {{"HOME", "/home/w"}},
                      "/home/w/.local/share/quorvane/",
                      "/home/w/.config/quorvane/quorvane.config"},
        InstalledCase{"HomeWithSlash",
                      {{"HOME", "/home/w/"}},
                      "/home/w/.local/share/quorvane/",
                      "/home/w/.config/quorvane/quorvane.config"},
        InstalledCase{"XdgSet",
                      {{"HOME", "/home/w"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}},
                      "/d/quorvane/",
                      "/c/quorvane/quorvane.config"},
        // Empty or relative XDG values are to be ignored.
        InstalledCase{"XdgEmptyOrRelative",
                      {{"HOME", "/home/w"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/conf"}},
                      "/home/w/.local/share/quorvane/",
                      "/home/w/.config/quorvane/quorvane.config"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A system prefix below a scratch folder: defaults in usr/share/quorvane-defaults, the writer's folders
// in home/.
class PrepareUserDataTest : public ::testing::Test {
protected:
    // Writes two sets, one with a nested folder, so that a copy must go deeper than one level.
    // Nothing is made under home/, which leaves each test free to put its own files there before
    // the first start.
    PrepareUserDataTest() {
        root.Write("usr/share/quorvane-defaults/sets_info.sets", "Alpha\r\nBeta\r\n");
        root.Write("usr/share/quorvane-defaults/Sets/Alpha/Alpha.set", "[Main]\r\n");
        root.Write("usr/share/quorvane-defaults/Sets/Alpha/male.txt", "Ann\r\n");
        root.Write("usr/share/quorvane-defaults/Sets/Beta/Beta.set", "[Main]\r\n");
        root.Write("usr/share/quorvane-defaults/Sets/Beta/sub/deep.txt", "deep\r\n");
        root.Write("usr/share/quorvane-defaults/quorvane.config", "[Links]\r\nSearchHost=example.org\r\n");
        root.Write("usr/share/quorvane-defaults/quorvane.html", "<html></html>");
        root.MakeDir("usr/bin");
        layout = ResolveInstallation(root / "usr/bin/", "quorvane", Environment({{"HOME", root / "home"}}));
    }

    // Keeps only the paths below home/, with their bytes, so that comparing two results shows a
    // file added, removed or changed.
    std::map<std::string, std::string> UserFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& [path, bytes] : root.Contents())
            if (path.starts_with("home/"))
                out[path] = bytes;
        return out;
    }

    TempDir root;
    InstallationLayout layout;
};

TEST_F(PrepareUserDataTest, FirstStartCopiesTheSetsIndexAndSettingsOnly) {
    // The folders under home/ do not exist yet, so this call must create them, down to
    // Sets/Beta/sub.
    PrepareUserData(layout);
    const std::string data = ".local/share/quorvane/";
    EXPECT_EQ(root.Read("home/" + data + "sets_info.sets"), "Alpha\r\nBeta\r\n");
    EXPECT_EQ(root.Read("home/" + data + "Sets/Alpha/male.txt"), "Ann\r\n");
    EXPECT_EQ(root.Read("home/" + data + "Sets/Beta/sub/deep.txt"), "deep\r\n");
    EXPECT_EQ(root.Read("home/.config/quorvane/quorvane.config"), "[Links]\r\nSearchHost=example.org\r\n");
    // Pages stay where they are installed.
    EXPECT_FALSE(root.Exists("home/" + data + "quorvane.html"));
    EXPECT_FALSE(root.Exists("home/.config/quorvane/quorvane.html"));
}

TEST_F(PrepareUserDataTest, WritersFilesAreNeverReplacedAndDeletedSetsStayDeleted) {
    PrepareUserData(layout);
    const std::string data = "home/.local/share/quorvane/";
    root.Write(data + "Sets/Alpha/male.txt", "Zed\r\n");
    // The index is shortened but still there, and its presence is what stops the second start from
    // copying again.
    root.Write(data + "sets_info.sets", "Alpha\r\n");
    ASSERT_EQ(std::remove((root / (data + "Sets/Beta/Beta.set")).c_str()), 0);
    root.Write("home/.config/quorvane/quorvane.config", "[Main]\r\nChkHarem=1\r\n");
    // Taken after the edits and the removal, so the second start must neither bring back Beta.set
    // nor undo a change.
    const auto before = UserFiles();
    PrepareUserData(layout);
    EXPECT_EQ(UserFiles(), before);
}

TEST_F(PrepareUserDataTest, StartCutShortBeforeTheIndexIsCompletedWithoutTouchingCopiedFiles) {
    const std::string data = "home/.local/share/quorvane/";
    // A copied file without an index is the state an interrupted first start leaves. The next
    // start fills the gaps, here Alpha.set and the index, and skips what is already there.
    root.Write(data + "Sets/Alpha/male.txt", "edited\r\n");
    PrepareUserData(layout);
    EXPECT_EQ(root.Read(data + "Sets/Alpha/male.txt"), "edited\r\n");
    EXPECT_EQ(root.Read(data + "Sets/Alpha/Alpha.set"), "[Main]\r\n");
    EXPECT_EQ(root.Read(data + "sets_info.sets"), "Alpha\r\nBeta\r\n");
}

TEST_F(PrepareUserDataTest, NoDefaultSettingsStillLeavesTheSettingsFolderForTheWindow) {
    // With no default to copy, the folder for the settings must still be made, so that a later
    // save finds it.
    ASSERT_EQ(std::remove((root / "usr/share/quorvane-defaults/quorvane.config").c_str()), 0);
    PrepareUserData(layout);
    EXPECT_TRUE(root.Exists("home/.config/quorvane"));
    EXPECT_FALSE(root.Exists("home/.config/quorvane/quorvane.config"));
}

TEST_F(PrepareUserDataTest, UnwritableDataFolderNamesTheFile) {
    // A regular file in the folder's place makes every path below it fail with "Not a directory".
    root.Write("home/.local/share/quorvane", "a file where the folder goes");
    try {
        PrepareUserData(layout);
        FAIL();
    } catch (const QuorvaneError& e) {
        // The file named is the first one copied, so this also fixes the order: the sets come
        // before the index, and a change of order changes the message. The closing quote and the
        // reason sit in the same literal as the path because / binds tighter than +.
        EXPECT_EQ(std::string(e.what()),
                  "Unable to create file \"" +
                      root / "home/.local/share/quorvane/Sets/Alpha/Alpha.set\": Not a directory");
    }
}

TEST(PrepareUserData, PortableWritesNothing) {
    TempDir dir;
    dir.Write("sets_info.sets", "A\r\n");
    const auto before = dir.Contents();
    // HOME points into the scratch folder, so a copy made by mistake would show up in the
    // comparison.
    PrepareUserData(ResolveInstallation(dir.Path(), "quorvane", Environment({{"HOME", dir / "home"}})));
    EXPECT_EQ(dir.Contents(), before);
}

} // namespace
