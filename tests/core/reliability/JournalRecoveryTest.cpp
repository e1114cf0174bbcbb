// SPDX-License-Identifier: GPL-3.0-or-later
#include "KillWriter.h"
#include "ReliabilitySets.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::State;
using quorvane::test::TempDir;

namespace {

std::string Rec(char tag, const std::vector<std::string>& fields) {
    return FormatJournalRecord(tag, fields);
}

// A journal whose end record is whole: its checksum covers every record before it.
std::string Committed(const std::string& records) {
    return records + FormatJournalEnd(JournalChecksum(records), 42);
}

// An installation with one set, its list staged anew and its rename recorded, as a kill
// leaves it.
void StagedInstallation(const TempDir& dir) {
    dir.Write("inst/sets_info.sets", "Demo\r\n");
    dir.Write("inst/Sets/Demo/Demo.set",
              "[Main]\r\nSetName=Demo\r\nNumberOfSets=0\r\nMaleFilename=m.txt\r\nSexFilename=m.txt\r\n"
              "SituationFilename=m.txt\r\n\r\n[Sections]\r\nItem0=Folk\r\nFilename0=m.txt\r\n");
    dir.Write("inst/Sets/Demo/m.txt", "old\r\n");
    dir.Write("inst/Sets/Demo/.qvtx0", "new\r\n");
    dir.Write("outside/victim.txt", "a stranger's file");
    dir.Write("outside/.qvtx0", "a stranger's staged-looking file");
}

// Every entry below the folder by relative path: a file's bytes, a link's target, or its kind;
// never reads through a link or from anything but a small regular file.
State Snapshot(const TempDir& dir) {
    State out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
        const std::string rel = std::filesystem::relative(e.path(), dir.Path()).string();
        const auto status = e.symlink_status();
        if (e.path().filename() == ".quorvane.lock" && std::filesystem::is_regular_file(status))
            continue; // made by the first taker of the lock, and empty
        if (std::filesystem::is_symlink(status))
            out[rel] = "link to " + std::filesystem::read_symlink(e.path()).string();
        else if (std::filesystem::is_directory(status))
            out[rel] = "<folder>";
        else if (std::filesystem::is_regular_file(status) && e.file_size() < (1u << 20))
            out[rel] = dir.Read(rel);
        else if (std::filesystem::is_regular_file(status))
            out[rel] = "large file of " + std::to_string(e.file_size()) + " bytes";
        else
            out[rel] = "<special>";
    }
    return out;
}

const std::string kStaged =
    Rec('S', {"Sets/Demo/.qvtx0"}) + Rec('R', {"Sets/Demo/.qvtx0", "Sets/Demo/m.txt"});

// Runs quorvane-cli generate on the installation: its exit status, its error output, and
// whether it ended within five seconds (it is killed then).
struct CliRun {
    int status = -1;
    std::string err;
    bool ended = false;
};
CliRun GenerateWithCli(const TempDir& dir) {
    const std::string errPath = dir / "cli-err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = ::open("/dev/null", O_WRONLY);
        if (err < 0 || out < 0 || ::dup2(err, 2) < 0 || ::dup2(out, 1) < 0)
            ::_exit(127);
        const std::string inst = dir / "inst";
        ::execl(QUORVANE_CLI_PATH, QUORVANE_CLI_PATH, "generate", "--dir", inst.c_str(), "--set", "Demo",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    CliRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(run.ended = ::waitpid(pid, &status, WNOHANG) == pid) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!run.ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = dir.Read("cli-err");
    std::filesystem::remove(errPath);
    return run;
}

// Journals that no transaction writes, and journals that recovery cannot finish: nothing
// changes inside or outside the installation, the start reports the journal by name, writers
// refuse with the same message, readers read, and both programs start.
TEST(HostileJournal, NothingChangesAndBothStartsReportTheJournal) {
    const std::string outside = "../outside/victim.txt";
    const struct {
        const char* what;
        std::function<void(const TempDir&)> plant;
    } cases[] = {
        {"an absolute path to remove",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", Committed(Rec('X', {d / "outside/victim.txt"})));
         }},
        {"a path that climbs out",
         [&](const TempDir& d) { d.Write("inst/.quorvane.journal", Committed(Rec('X', {outside}))); }},
        {"a staged file outside",
         [](const TempDir& d) { d.Write("inst/.quorvane.journal", Rec('S', {"../outside/.qvtx0"})); }},
        {"a staged name that is no staged file",
         [](const TempDir& d) { d.Write("inst/.quorvane.journal", Rec('S', {"Sets/Demo/m.txt"})); }},
        {"a rename of a file never staged",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", Committed(Rec('R', {"Sets/Demo/.qvtx0", "Sets/Demo/m.txt"})));
         }},
        {"a rename into another folder",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", Committed(Rec('S', {"Sets/Demo/.qvtx0"}) +
                                                         Rec('R', {"Sets/Demo/.qvtx0", "Sets/m.txt"})));
         }},
        {"a rename over the store's own file",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", Committed(Rec('S', {"Sets/Demo/.qvtx0"}) +
                                                         Rec('R', {"Sets/Demo/.qvtx0", "Sets/Demo/.qvtx1"})));
         }},
        {"a folder made outside",
         [&](const TempDir& d) { d.Write("inst/.quorvane.journal", Rec('M', {"../outside"})); }},
        {"a folder removed outside",
         [&](const TempDir& d) { d.Write("inst/.quorvane.journal", Committed(Rec('Y', {"/tmp"}))); }},
        {"another installation's records",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal",
                     Committed(Rec('S', {d / "outside/.qvtx0"}) +
                               Rec('R', {d / "outside/.qvtx0", d / "outside/victim.txt"})));
         }},
        {"binary bytes",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", std::string("\x7f\x00\xff\x01:\n\n", 7));
         }},
        {"an unknown record",
         [](const TempDir& d) { d.Write("inst/.quorvane.journal", "Z3:abc\n" + kStaged); }},
        {"records after the end record",
         [](const TempDir& d) { d.Write("inst/.quorvane.journal", Committed(kStaged) + kStaged); }},
        {"a folder", [](const TempDir& d) { d.MakeDir("inst/.quorvane.journal"); }},
        {"a pipe", [](const TempDir& d) { ::mkfifo((d / "inst/.quorvane.journal").c_str(), 0600); }},
        {"a link to an endless device",
         [](const TempDir& d) {
             std::filesystem::create_symlink("/dev/zero", d / "inst/.quorvane.journal");
         }},
        {"a terabyte with holes",
         [](const TempDir& d) {
             d.Write("inst/.quorvane.journal", kStaged);
             std::filesystem::resize_file(d / "inst/.quorvane.journal", uintmax_t{1} << 40);
         }},
        {"a whole journal through a linked folder",
         [](const TempDir& d) {
             std::filesystem::create_symlink(d / "outside", d / "inst/Sets/Linked");
             d.Write("inst/.quorvane.journal",
                     Committed(Rec('S', {"Sets/Linked/.qvtx0"}) +
                               Rec('R', {"Sets/Linked/.qvtx0", "Sets/Linked/victim.txt"})));
         }},
        {"a whole journal whose rename cannot be done",
         [](const TempDir& d) {
             d.MakeDir("inst/Sets/Demo/extra.txt/in the way");
             d.Write("inst/.quorvane.journal",
                     Committed(Rec('S', {"Sets/Demo/.qvtx0"}) +
                               Rec('R', {"Sets/Demo/.qvtx0", "Sets/Demo/extra.txt"})));
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        StagedInstallation(dir);
        c.plant(dir);
        const State before = Snapshot(dir);
        const std::string journal = dir / "inst/.quorvane.journal";

        const std::string message = RecoverInstallation(dir / "inst/");
        EXPECT_NE(message.find("\"" + journal + "\""), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(Snapshot(dir), before) << c.what;
        try {
            Transaction writer(dir / "inst/", 0);
            ADD_FAILURE() << c.what << ": a writer went ahead";
        } catch (const QuorvaneError& e) {
            EXPECT_EQ(std::string(e.what()), message) << c.what;
        }
        EXPECT_NO_THROW(InstallationLock(dir / "inst/", InstallationLock::Mode::Shared, 200)) << c.what;

        const CliRun cli = GenerateWithCli(dir);
        EXPECT_TRUE(cli.ended) << c.what << ": the program did not end within five seconds";
        EXPECT_EQ(cli.status, 0) << c.what << ": " << cli.err;
        EXPECT_NE(cli.err.find(journal), std::string::npos) << c.what << ": " << cli.err;
        EXPECT_EQ(Snapshot(dir), before) << c.what;
    }
}

// A kill anywhere before the end record is whole leaves a journal recovery undoes: every target
// keeps its old bytes and no staged file stays, however the end record came to be missing.
TEST(TransactionJournal, WithoutAWholeEndRecordEveryTargetKeepsItsOldBytes) {
    const std::string end = FormatJournalEnd(JournalChecksum(kStaged), 7);
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"no end record", kStaged},
        {"an end record torn", kStaged + end.substr(0, end.size() - 3)},
        {"an end record whose checksum does not match",
         kStaged + FormatJournalEnd(JournalChecksum("other"), 7)},
        {"an end record of an earlier version, without a checksum", kStaged + "E\n"},
        {"a record torn before the end record", kStaged + "R16:Sets/Demo/.qv"},
        {"duplicated records", Rec('S', {"Sets/Demo/.qvtx0"}) + kStaged + kStaged},
    };
    for (const auto& c : cases) {
        TempDir dir;
        StagedInstallation(dir);
        dir.Write("inst/.quorvane.journal", c.journal);
        const State before = dir.Contents();
        EXPECT_EQ(RecoverInstallation(dir / "inst/"), "") << c.what;
        EXPECT_EQ(dir.Read("inst/Sets/Demo/m.txt"), "old\r\n") << c.what;
        EXPECT_FALSE(dir.Exists("inst/Sets/Demo/.qvtx0")) << c.what;
        EXPECT_FALSE(dir.Exists("inst/.quorvane.journal")) << c.what;
        EXPECT_EQ(dir.Read("outside/.qvtx0"), before.at("outside/.qvtx0")) << c.what;
    }
    // An empty journal, left by a kill before its first record, names nothing: it goes, and a
    // file that only looks staged stays.
    {
        TempDir dir;
        StagedInstallation(dir);
        dir.Write("inst/.quorvane.journal", "");
        EXPECT_EQ(RecoverInstallation(dir / "inst/"), "");
        EXPECT_FALSE(dir.Exists("inst/.quorvane.journal"));
        EXPECT_EQ(dir.Read("inst/Sets/Demo/.qvtx0"), "new\r\n");
    }
    // The same records with a whole end record are finished.
    TempDir dir;
    StagedInstallation(dir);
    dir.Write("inst/.quorvane.journal", Committed(kStaged + kStaged));
    EXPECT_EQ(RecoverInstallation(dir / "inst/"), "");
    EXPECT_EQ(dir.Read("inst/Sets/Demo/m.txt"), "new\r\n");
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 1); // outside/.qvtx0, none of ours
}

// The set index is renamed only after every other file is in place: when a list's rename fails,
// Commit fails and the index still names only what is there.
TEST(TransactionCommit, AFailedRenameLeavesTheIndexAsItWas) {
    TempDir dir;
    dir.Write("sets_info.sets", "Old\r\n");
    dir.MakeDir("Sets/New");
    {
        Transaction t(dir.Path());
        t.Write(dir / "Sets/New/list.txt", "entry\r\n");
        t.WriteLast(dir / "sets_info.sets", "Old\r\nNew\r\n");
        dir.MakeDir("Sets/New/list.txt/in the way");
        EXPECT_THROW(t.Commit(), QuorvaneError);
    }
    EXPECT_EQ(dir.Read("sets_info.sets"), "Old\r\n");
    // Once the way is clear, the next taker of the lock finishes the commit.
    std::filesystem::remove_all(dir / "Sets/New/list.txt");
    EXPECT_EQ(RecoverInstallation(dir.Path()), "");
    EXPECT_EQ(dir.Read("Sets/New/list.txt"), "entry\r\n");
    EXPECT_EQ(dir.Read("sets_info.sets"), "Old\r\nNew\r\n");
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

// A list of an older set that happens to bear a staged file's name is never taken for one.
TEST(TransactionJournal, AFileNamedLikeAStagedFileIsNeverRemoved) {
    TempDir dir;
    dir.Write("Sets/A/.qvtx0", "a writer's list");
    dir.Write("Sets/A/a.txt", "old");
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto* t = new Transaction(dir.Path());
        t->Write(dir / "Sets/A/a.txt", "new");
        ::_exit(0); // staged, never committed
    }
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(RecoverInstallation(dir.Path()), "");
    {
        Transaction t(dir.Path());
        t.Write(dir / "Sets/A/a.txt", "new");
    } // undone
    EXPECT_EQ(dir.Read("Sets/A/.qvtx0"), "a writer's list");
    EXPECT_EQ(dir.Read("Sets/A/a.txt"), "old");
}

// A lock file that is a link is never followed: a writer refuses naming it, and a link that
// leads nowhere is removed at the start instead of being created outside.
TEST(InstallationLockFile, ALinkIsNeverFollowed) {
    TempDir dir;
    dir.MakeDir("inst");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "inst/.quorvane.lock");
    EXPECT_EQ(RecoverInstallation(dir / "inst/"), "");
    EXPECT_FALSE(dir.Exists("elsewhere"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "inst/.quorvane.lock"));

    std::filesystem::remove(dir / "inst/.quorvane.lock");
    dir.Write("elsewhere", "");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "inst/.quorvane.lock");
    try {
        Transaction t(dir / "inst/", 0);
        ADD_FAILURE() << "a writer locked through the link";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "inst/.quorvane.lock"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(InstallationLock(dir / "inst/", InstallationLock::Mode::Shared, 0));
}

// What killed atomic writes left beside their files goes at the next start; a file of the
// same shape that a live writer holds open stays, and so does anything else.
TEST(StartCleanup, RemovesOnlyLeftoversOfAtomicWrites) {
    TempDir dir;
    dir.Write("inst/Kept scenes.md", "kept");
    dir.Write("inst/.Kept scenes.md.a1B2c3", "a killed keep");
    dir.Write("inst/quorvane.config", "settings");
    dir.Write("inst/.quorvane.config.Zz9Yy8", "a killed settings write");
    dir.Write("inst/held.txt", "held");
    dir.Write("inst/.gone.txt.Ab12Cd", "beside no file");
    dir.Write("inst/.held.txt.Q1w2E3", "a live write");
    dir.Write("inst/.notes.txt", "a writer's hidden file");
    dir.Write("inst/.notes.txt.short", "not six letters");
    const int held = ::open((dir / "inst/.held.txt.Q1w2E3").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(RecoverInstallation(dir / "inst/"), "");
    ::close(held);
    EXPECT_EQ(dir.Files(),
              (std::vector<std::string>{"inst/.gone.txt.Ab12Cd", "inst/.held.txt.Q1w2E3", "inst/.notes.txt",
                                        "inst/.notes.txt.short", "inst/Kept scenes.md", "inst/held.txt",
                                        "inst/quorvane.config"}));
}

} // namespace
