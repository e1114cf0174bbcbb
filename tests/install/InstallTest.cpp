// SPDX-License-Identifier: GPL-3.0-or-later
// The installed programs as a writer gets them: cmake --install into scratch prefixes, then
// quorvane-cli run from there with its home and XDG folders in a scratch folder.
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using quorvane::test::CliRun;
using quorvane::test::CrLf;
using quorvane::test::RunShell;
using quorvane::test::ShellQuote;
using quorvane::test::TempDir;

namespace {

// The common stem of the desktop entry, metainfo, MIME and program icon names in the system
// layout. The portable folder names its entry quorvane.desktop instead.
const std::string kAppId = "org.quorvane.Quorvane";

// Runs the build tree's install script with cmake -P. The -D definitions have to stand before -P,
// or the script would not see the prefix and layout.
void Install(const std::string& prefix, const char* layout) {
    const CliRun r =
        RunShell(ShellQuote(QUORVANE_CMAKE_COMMAND) + " -DCMAKE_INSTALL_PREFIX=" + ShellQuote(prefix) +
                 " -DQUORVANE_INSTALL_LAYOUT=" + layout + " -P " +
                 ShellQuote(std::string(QUORVANE_BINARY_DIR) + "/cmake_install.cmake"));
    // A fatal assertion leaves only this function, and the caller goes on, so a failed install is
    // followed by further failures in the tests that look for its files.
    ASSERT_EQ(r.Code, 0) << r.Out << r.Err;
}

// Both layouts installed once for every test; the tests only read them.
class Installed : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Both layouts go into one scratch folder, side
    // by side as usr and Quorvane.
    static void SetUpTestSuite() {
        prefixes = new TempDir;
        Install(*prefixes / "usr", "system");
        Install(*prefixes / "Quorvane", "portable");
    }
    static void TearDownTestSuite() {
        delete prefixes;
        prefixes = nullptr;
    }

    // Without an argument this is the prefix with its closing slash, the form in which the where
    // command prints folders.
    static std::string System(const std::string& rel = "") { return *prefixes / ("usr/" + rel); }
    static std::string Portable(const std::string& rel = "") { return *prefixes / ("Quorvane/" + rel); }

    // quorvane-cli at exe with HOME in the scratch folder and the given XDG variables (others unset).
    CliRun Cli(const std::string& exe, const std::string& args,
               const std::map<std::string, std::string>& xdg = {}) {
        // Clearing the XDG variables keeps the tester's own folders out of the run. The -u options
        // must come before the assignments, and a variable given in xdg is set again after them.
        std::string command = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + ShellQuote(user / "home");
        for (const auto& [name, value] : xdg)
            command += " " + name + "=" + ShellQuote(value);
        // args goes in unquoted so that the shell splits it into words; a caller that passes a
        // path in it has to quote the path itself.
        return RunShell(command + " " + ShellQuote(exe) + " " + args);
    }

    // The writer's files: everything in the scratch home and XDG folders.
    std::map<std::string, std::string> UserFiles() const { return user.Contents(); }

    // Shared by the whole suite, and valid only between SetUpTestSuite and TearDownTestSuite.
    static TempDir* prefixes;
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // scratch home.
    TempDir user;
};

TempDir* Installed::prefixes = nullptr;

// Width and height of a PNG, from its header (big-endian, at bytes 16 and 20).
std::pair<unsigned, unsigned> PngSize(const std::string& png) {
    // Each byte becomes unsigned char first, since a plain char may be signed and a byte from 0x80
    // up would fill the higher bits with ones. The bytes 00 00 01 00 give 256.
    auto at = [&](size_t i) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[i])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[i + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[i + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[i + 3]));
    };
    // The height ends at byte 23, so 24 bytes are the least that can be read. The size is tested
    // first, which keeps substr within the string. The result 0 by 0 matches no expected icon
    // size, so a bad file fails the comparison.
    if (png.size() < 24 || png.substr(1, 3) != "PNG")
        return {0, 0};
    return {at(16), at(20)};
}

TEST_F(Installed, SystemLayoutHasTheProgramsDefaultDataAndDesktopFiles) {
    const std::string defaults = "share/quorvane-defaults/";
    for (const std::string& rel : std::vector<std::string>{
             "bin/quorvane", "bin/quorvane-cli", defaults + "sets_info.sets",
             defaults + "Sets/Fantasy/Fantasy.set", defaults + "Sets/Noir/Noir.set",
             defaults + "quorvane.html", defaults + "quorvane.config", defaults + "help/Main.html",
             "share/doc/quorvane/readme.txt", "share/doc/quorvane/license.txt",
             "share/applications/" + kAppId + ".desktop", "share/metainfo/" + kAppId + ".metainfo.xml",
             "share/mime/packages/" + kAppId + ".xml", "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
             "share/icons/hicolor/scalable/mimetypes/application-x-quorvane-set.svg",
             "share/man/man1/quorvane-cli.1.gz", "share/man/man1/quorvane.1.gz",
             "share/bash-completion/completions/quorvane-cli", "share/zsh/vendor-completions/_quorvane-cli"})
        EXPECT_TRUE(prefixes->Exists("usr/" + rel)) << rel;
    // Nothing of the portable folder lands in the prefix itself, and nothing in share/quorvane/,
    // the writer's own folder when the prefix is ~/.local.
    for (const char* rel : {"usr/sets_info.sets", "usr/Sets", "usr/bin/sets_info.sets", "usr/share/quorvane"})
        EXPECT_FALSE(prefixes->Exists(rel)) << rel;

    // The folder name and the picture must agree: for 48, the file in 48x48 has to state 48 by 48
    // in its own header. This holds for the program icon and the set file icon alike.
    for (const unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string folder =
            "usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        for (const std::string& rel :
             {folder + "/apps/" + kAppId + ".png", folder + "/mimetypes/application-x-quorvane-set.png"}) {
            // Stops here when the file is missing, so the failure names the path before anything
            // tries to read it.
            ASSERT_TRUE(prefixes->Exists(rel)) << rel;
            EXPECT_EQ(PngSize(prefixes->Read(rel)), std::make_pair(size, size)) << rel;
        }
    }
}

// Needs desktop-file-validate, appstreamcli and update-mime-database on the path; without one of
// them its command fails and so does the test.
TEST_F(Installed, ShippedDesktopFilesValidate) {
    for (const std::string& entry :
         {System("share/applications/" + kAppId + ".desktop"), Portable("quorvane.desktop")}) {
        const CliRun r = RunShell("desktop-file-validate " + ShellQuote(entry));
        EXPECT_EQ(r.Code, 0) << entry << "\n" << r.Out << r.Err;
        EXPECT_EQ(r.Out, "") << entry; // warnings too
    }
    // With --no-net the check does not depend on the web addresses in the file being reachable.
    const CliRun meta = RunShell("appstreamcli validate --no-net " +
                                 ShellQuote(System("share/metainfo/" + kAppId + ".metainfo.xml")));
    EXPECT_EQ(meta.Code, 0) << meta.Out << meta.Err;

    // The file type: a MIME database built from the shipped XML maps *.qimpf to it.
    TempDir mime;
    // update-mime-database reads its XML from the packages folder below the one it is given, and
    // writes globs2 beside that folder.
    mime.MakeDir("packages");
    ASSERT_EQ(RunShell("cp " + ShellQuote(System("share/mime/packages/" + kAppId + ".xml")) + " " +
                       ShellQuote(mime / "packages/") + " && update-mime-database " + ShellQuote(mime.Path()))
                  .Code,
              0);
    // A line in globs2 starts with a weight, as in "50:type:pattern", so only the part after it is
    // searched for.
    EXPECT_NE(mime.Read("globs2").find("application/x-quorvane-set:*.qimpf"), std::string::npos)
        << mime.Read("globs2");
    // The menu entry must name the same type as the MIME database, or the desktop would not offer
    // the program for these files.
    EXPECT_NE(prefixes->Read("usr/share/applications/" + kAppId + ".desktop")
                  .find("MimeType=application/x-quorvane-set;"),
              std::string::npos);
}

TEST_F(Installed, FirstRunFillsTheUserDataFolderAndLaterRunsKeepTheWritersChanges) {
    const std::string cli = System("bin/quorvane-cli");
    const auto shipped = prefixes->Contents();
    const std::string data = user / "home/.local/share/quorvane/";

    CliRun r = Cli(cli, "where");
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The whole output is compared, so the order of the lines counts too. The / operator binds
    // tighter than +, so each user path is complete before it is joined to the text.
    EXPECT_EQ(r.Out, "mode: installed\nprogram: " + System("bin/") + "\ndata: " + data +
                         "\nsettings: " + user / "home/.config/quorvane/quorvane.config" +
                         "\npages: " + System("share/quorvane-defaults/") +
                         "\ndefaults: " + System("share/quorvane-defaults/") + "\n");
    EXPECT_TRUE(UserFiles().empty()) << "where writes nothing";

    // The first command that needs the data, and so the one that creates the writer's folders.
    r = Cli(cli, "generate --set Fantasy --sections all --seed 5");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("<TABLE"), std::string::npos);
    EXPECT_EQ(user.Read("home/.local/share/quorvane/sets_info.sets"),
              prefixes->Read("usr/share/quorvane-defaults/sets_info.sets"));
    // Noir is not the set asked for; its presence shows that the default data is copied as a
    // whole.
    EXPECT_EQ(user.Read("home/.local/share/quorvane/Sets/Noir/Noir.set"),
              prefixes->Read("usr/share/quorvane-defaults/Sets/Noir/Noir.set"));
    EXPECT_EQ(user.Read("home/.config/quorvane/quorvane.config"),
              prefixes->Read("usr/share/quorvane-defaults/quorvane.config"));
    EXPECT_FALSE(user.Exists("home/.local/share/quorvane/quorvane.html")) << "pages are read where installed";

    // The writer edits a list, changes a setting and drops a sample set from the index.
    user.Write("home/.local/share/quorvane/Sets/Fantasy/leads.txt",
               CrLf({"A lighthouse keeper who cannot swim"}));
    user.Write("home/.local/share/quorvane/sets_info.sets", CrLf({"Fantasy"}));
    user.Write("home/.config/quorvane/quorvane.config", CrLf({"[Links]", "SearchHost=search.example"}));
    // Taken after the edits, so the comparison below covers the writer's versions and not the
    // shipped ones.
    const auto edited = UserFiles();
    r = Cli(cli, "generate --set Fantasy --seed 5");
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The edited list holds a single line, so a prompt drawn from it can only be this one,
    // whatever the seed.
    EXPECT_NE(r.Out.find("A lighthouse keeper who cannot swim"), std::string::npos);
    EXPECT_NE(r.Out.find("search.example"), std::string::npos);
    // Names and bytes are both compared: a restored default, a set put back in the index or a new
    // file would each fail.
    EXPECT_EQ(UserFiles(), edited);
    EXPECT_EQ(prefixes->Contents(), shipped) << "the installation is never written";
}

TEST_F(Installed, XdgFoldersTakeTheWritersDataAndSettings) {
    const CliRun r = Cli(System("bin/quorvane-cli"), "export --set Noir " + ShellQuote(user / "noir.qimpf"),
                         {{"XDG_DATA_HOME", user / "data"}, {"XDG_CONFIG_HOME", user / "config"}});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(user.Exists("data/quorvane/Sets/Noir/Noir.set"));
    EXPECT_TRUE(user.Exists("config/quorvane/quorvane.config"));
    EXPECT_TRUE(user.Exists("noir.qimpf"));
    // HOME still points into the scratch folder, but with both XDG variables set nothing may be
    // created there.
    EXPECT_FALSE(user.Exists("home"));
}

TEST_F(Installed, PortableFolderKeepsEverythingBesideThePrograms) {
    for (const char* rel : {"quorvane", "quorvane-cli", "sets_info.sets", "Sets/Fantasy/Fantasy.set",
                            "quorvane.html", "quorvane.config", "help/Main.html", "quorvane.desktop"})
        EXPECT_TRUE(prefixes->Exists(std::string("Quorvane/") + rel)) << rel;
    // The portable folder is flat: the programs lie at its top, with no bin or share below it.
    EXPECT_FALSE(prefixes->Exists("Quorvane/bin"));
    EXPECT_FALSE(prefixes->Exists("Quorvane/share"));

    const std::string cli = Portable("quorvane-cli");
    CliRun r = Cli(cli, "where");
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Program, data and pages are all the same folder here, and there is no defaults line as in
    // the installed mode.
    EXPECT_EQ(r.Out, "mode: portable\nprogram: " + Portable() + "\ndata: " + Portable() +
                         "\nsettings: " + Portable("quorvane.config") + "\npages: " + Portable() + "\n");

    r = Cli(cli, "generate --set Noir --sections 0 --seed 3");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("<TABLE"), std::string::npos);
    EXPECT_TRUE(UserFiles().empty()) << "nothing in the home folder";
}

// A second install over the first, as an upgrade does, never touches what the writer changed:
// with the ~/.local prefix, whose share/quorvane/ is the writer's data folder, and over a portable
// folder, which is the writer's data folder itself.
struct ReinstallCase {
    const char* Name;
    const char* Prefix; // below the scratch folder
    const char* Layout;
    const char* Cli;     // below the prefix
    // Ends with a slash, because file names are appended to it directly.
    const char* DataDir; // the writer's sets and index, below the scratch folder
    const char* Config;  // the writer's options, below the scratch folder
};

class Reinstall : public ::testing::TestWithParam<ReinstallCase> {};

// Installs, runs once, edits the writer's files, installs again and expects the edits both on disk
// and in the next output.
TEST_P(Reinstall, KeepsTheWritersSetsIndexAndOptions) {
    const ReinstallCase& c = GetParam();
    // A folder of its own rather than the shared one of the Installed tests, since this test
    // writes inside the prefix.
    TempDir user;
    const std::string prefix = user / c.Prefix;
    Install(prefix, c.Layout);
    auto cli = [&](const std::string& args) {
        return RunShell("env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + ShellQuote(user / "home") + " " +
                        ShellQuote(prefix + "/" + c.Cli) + " " + args);
    };
    // In the HomeLocal case this run creates the data folder, which the install itself leaves out.
    // The portable folder already has its data from the install.
    CliRun r = cli("generate --set Fantasy --sections all --seed 5");
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::string data = c.DataDir;
    // Confirms that DataDir is where the program keeps its data, before the edits are written
    // there.
    ASSERT_TRUE(user.Exists(data + "sets_info.sets"));

    user.Write(data + "Sets/Fantasy/leads.txt", CrLf({"A lighthouse keeper who cannot swim"}));
    user.Write(data + "sets_info.sets", CrLf({"Fantasy"}));
    user.Write(c.Config, CrLf({"[Links]", "SearchHost=search.example"}));
    // Only the sets, the index and the options are kept for comparison. The prefix lies in the
    // same scratch folder, and an upgrade may well replace the programs in it.
    quorvane::test::FolderContents before;
    for (const auto& [path, bytes] : user.Contents())
        if (path.starts_with(data + "Sets/") || path == data + "sets_info.sets" || path == c.Config)
            before[path] = bytes;

    Install(prefix, c.Layout);
    quorvane::test::FolderContents after;
    // Only paths known from before are taken, so files the second install adds are ignored. One it
    // removed is missing from after, which makes the comparison fail.
    for (const auto& [path, bytes] : user.Contents())
        if (before.count(path))
            after[path] = bytes;
    EXPECT_EQ(after, before);
    EXPECT_EQ(user.Read(data + "sets_info.sets"), CrLf({"Fantasy"}));
    // The kept files must also still be in use: the edited line and the search host have to appear
    // in the new output.
    r = cli("generate --set Fantasy --seed 5");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("A lighthouse keeper who cannot swim"), std::string::npos);
    EXPECT_NE(r.Out.find("search.example"), std::string::npos);
}

// In the first case HOME is "home" and the prefix "home/.local", so the writer's data folder lies
// inside the prefix while the options lie outside it. In the second case both are in the prefix
// itself. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(Prefixes, Reinstall,
                         ::testing::Values(ReinstallCase{"HomeLocal", "home/.local", "auto",
                                                         "bin/quorvane-cli", "home/.local/share/quorvane/",
                                                         "home/.config/quorvane/quorvane.config"},
                                           ReinstallCase{"Portable", "Quorvane", "portable", "quorvane-cli",
                                                         "Quorvane/", "Quorvane/quorvane.config"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
