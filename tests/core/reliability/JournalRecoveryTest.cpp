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

// Runs quorvane-cli with args, first through setpriv when asOther: its exit status, its output,
// its error output, and whether it ended within five seconds (it is killed then).
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
    bool ended = false;
};
CliRun RunCli(const TempDir& dir, std::vector<std::string> args, bool asOther = false) {
    const std::string outPath = dir / "cli-out";
    const std::string errPath = dir / "cli-err";
    args.insert(args.begin(), QUORVANE_CLI_PATH);
    if (asOther)
        args.insert(args.begin(),
                    {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || out < 0 || ::dup2(err, 2) < 0 || ::dup2(out, 1) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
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
    run.out = dir.Read("cli-out");
    run.err = dir.Read("cli-err");
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

CliRun GenerateWithCli(const TempDir& dir) {
    return RunCli(dir, {"generate", "--dir", dir / "inst", "--set", "Demo"});
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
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

// An installation its user can read but not write, with a journal recovery cannot act on: the
// start ends and says once why, reading and generating work, and a writer refuses. CI runs as
// root, which permissions do not stop, so there the programs run as another user.
TEST(ReadOnlyInstallation, AJournalLeftIsToldOnceAndTheSetsStillRead) {
    const bool root = ::geteuid() == 0;
    if (root && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "no setpriv to run the programs as another user";
    const struct {
        const char* what;
        std::string journal;
        // The lock file's permissions, or 0 for none yet (the folder cannot get one).
        mode_t lock;
    } cases[] = {
        {"a whole journal, no lock file", Committed(kStaged), 0},
        {"a whole journal, a lock file anyone may write", Committed(kStaged), 0666},
        {"a journal without its end record, a lock file anyone may write", kStaged, 0666},
        {"a journal without its end record, a lock file its owner alone may write", kStaged, 0644},
    };
    for (const auto& c : cases) {
        TempDir dir;
        StagedInstallation(dir);
        dir.Write("inst/.quorvane.journal", c.journal);
        if (c.lock != 0) {
            dir.Write("inst/.quorvane.lock", "");
            ASSERT_EQ(::chmod((dir / "inst/.quorvane.lock").c_str(), c.lock), 0);
        }
        dir.MakeDir("out");
        // Readable by all, writable by none but root; the export's folder by all.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (e.path().filename() == ".quorvane.lock")
                continue;
            std::filesystem::permissions(e.path(), e.is_directory() ? std::filesystem::perms(0555)
                                                                    : std::filesystem::perms(0444));
        }
        std::filesystem::permissions(dir.Path(), std::filesystem::perms(0777));
        std::filesystem::permissions(dir / "out", std::filesystem::perms(0777));
        const State before = Snapshot(dir);
        const std::string journal = dir / "inst/.quorvane.journal";

        const CliRun generate = RunCli(dir, {"generate", "--dir", dir / "inst", "--set", "Demo"}, root);
        EXPECT_TRUE(generate.ended) << c.what << ": the program did not end within five seconds";
        EXPECT_EQ(generate.status, 0) << c.what << ": " << generate.err;
        EXPECT_EQ(Occurrences(generate.err, journal), 1u) << c.what << ": " << generate.err;
        // The list as it was: recovery changed nothing it could not finish.
        EXPECT_NE(generate.out.find(">old<"), std::string::npos) << c.what << ": " << generate.out;

        const CliRun exported =
            RunCli(dir, {"export", "--dir", dir / "inst", "--set", "Demo", dir / "out/demo.qimpf"}, root);
        EXPECT_TRUE(exported.ended && exported.status == 0) << c.what << ": " << exported.err;

        const CliRun imported =
            RunCli(dir, {"import", "--replace", "--dir", dir / "inst", dir / "out/demo.qimpf"}, root);
        EXPECT_TRUE(imported.ended) << c.what;
        EXPECT_NE(imported.status, 0) << c.what << ": a writer went ahead";
        EXPECT_NE(imported.err.find(journal), std::string::npos) << c.what << ": " << imported.err;

        State after = Snapshot(dir);
        after.erase("out/demo.qimpf");
        EXPECT_EQ(after, before) << c.what;
        // TempDir removes what root may; as another user the folders must be writable again.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
            if (e.is_directory() && !e.is_symlink())
                std::filesystem::permissions(e.path(), std::filesystem::perms(0755));
    }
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
