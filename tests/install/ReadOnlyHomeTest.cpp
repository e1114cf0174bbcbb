// SPDX-License-Identifier: GPL-3.0-or-later
// The installed quorvane-cli on a home it cannot write: reading commands work from the installed
// defaults, changes fail with the system's reason, and nothing is written anywhere.
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using quorvane::test::CliRun;
using quorvane::test::CrLf;
using quorvane::test::RunShell;
using quorvane::test::ShellQuote;
using quorvane::test::TempDir;

namespace {

class ReadOnlyHome : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix = new TempDir;
        // Another user must reach the installed programs.
        ::chmod(prefix->Path().c_str(), 0755);
        const CliRun r = RunShell(ShellQuote(QUORVANE_CMAKE_COMMAND) + " -DCMAKE_INSTALL_PREFIX=" +
                                  ShellQuote(*prefix / "usr") + " -DQUORVANE_INSTALL_LAYOUT=system -P " +
                                  ShellQuote(std::string(QUORVANE_BINARY_DIR) + "/cmake_install.cmake"));
        ASSERT_EQ(r.Code, 0) << r.Out << r.Err;
    }
    static void TearDownTestSuite() {
        delete prefix;
        prefix = nullptr;
    }

    // The installed quorvane-cli with HOME as given and no XDG folders; user, when given, is a
    // setpriv prefix that runs it as another user.
    static CliRun Cli(const std::string& home, const std::string& args, const std::string& user = "") {
        return RunShell(user + "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + ShellQuote(home) + " " +
                        ShellQuote(*prefix / "usr/bin/quorvane-cli") + " " + args);
    }

    // The installed defaults, as `where` names them.
    static std::string Defaults(const std::string& home) {
        const std::string out = Cli(home, "where").Out;
        const size_t at = out.find("defaults: ");
        return at == std::string::npos ? std::string() : out.substr(at + 10, out.find('\n', at) - at - 10);
    }

    static TempDir* prefix;
    TempDir user;
};

TempDir* ReadOnlyHome::prefix = nullptr;

TEST_F(ReadOnlyHome, ReadingCommandsUseTheInstalledSetsAndChangesSayWhyTheyFail) {
    user.Write("home", "a file where the home folder should be");
    user.Write("fables.qimpf", CrLf({"[Import File]", "SetName=Fables"}));
    const std::string home = user / "home";
    const std::string defaults = Defaults(home);
    ASSERT_FALSE(defaults.empty());
    const auto userBefore = user.Contents();
    const auto installedBefore = prefix->Contents();

    const CliRun sets = Cli(home, "sets");
    EXPECT_EQ(sets.Code, 0) << sets.Err;
    EXPECT_EQ(sets.Err, "");
    EXPECT_EQ(sets.Out, Cli(home, "--dir " + ShellQuote(defaults) + " sets").Out);
    EXPECT_NE(sets.Out.find("Noir"), std::string::npos);

    const std::string draw = " generate --set Noir --sections all --seed 2 --format text";
    const CliRun scene = Cli(home, draw);
    EXPECT_EQ(scene.Code, 0) << scene.Err;
    EXPECT_EQ(scene.Out, Cli(home, "--dir " + ShellQuote(defaults) + draw).Out);
    EXPECT_EQ(Cli(home, "sections --set Noir").Code, 0);

    const CliRun import = Cli(home, "import " + ShellQuote(user / "fables.qimpf"));
    EXPECT_EQ(import.Code, 1);
    EXPECT_EQ(import.Err.rfind("Unable to create file \"" + home + "/", 0), 0u) << import.Err;
    EXPECT_NE(import.Err.find("\": Not a directory\n"), std::string::npos) << import.Err;

    EXPECT_EQ(user.Contents(), userBefore);
    EXPECT_EQ(prefix->Contents(), installedBefore) << "the installation is never written";
}

TEST_F(ReadOnlyHome, AnotherUserWithoutRightsToItsHomeStillDrawsAndIsToldPermissionDenied) {
    // A home that belongs to root: the other user may read it, not write it.
    user.MakeDir("home");
    user.Write("fables.qimpf", CrLf({"[Import File]", "SetName=Fables"}));
    ::chmod(user.Path().c_str(), 0755);
    ::chmod((user / "home").c_str(), 0755);
    ::chmod((user / "fables.qimpf").c_str(), 0644);
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string home = user / "home";

    const CliRun scene = Cli(home, "generate --set Fantasy --sections all --seed 4", asNobody);
    EXPECT_EQ(scene.Code, 0) << scene.Err;
    EXPECT_NE(scene.Out.find("<TABLE"), std::string::npos);
    const CliRun import = Cli(home, "import " + ShellQuote(user / "fables.qimpf"), asNobody);
    EXPECT_EQ(import.Code, 1);
    EXPECT_NE(import.Err.find(": Permission denied\n"), std::string::npos) << import.Err;
    EXPECT_FALSE(user.Exists("home/.local"));
}

} // namespace
