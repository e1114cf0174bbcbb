// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultInjection.h"
#include "KillWriter.h"
#include "ReliabilitySets.h"
#include "core/authoring/AssignSectionPicture.h"
#include "core/authoring/CreateSet.h"
#include "core/authoring/DeleteSet.h"
#include "core/authoring/ReshapeSet.h"
#include "core/authoring/SetEditorModel.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Transaction.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/ListFile.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::FaultCall;
using quorvane::test::Lines;
using quorvane::test::MakeSet;
using quorvane::test::State;
using quorvane::test::TempDir;

namespace {

// Drives each operation in a table through a fault at one system call after another, then runs
// recovery and checks which state the folder is in. An operation is a setup, which the parent runs
// undisturbed, and a run, which goes to a forked child where the fault is armed. The test records
// the folder before and after one undisturbed run, then counts nth upwards for each kind of fault
// until the child reports that the call never came. The folder is put back before each child
// starts, so a run has to produce the same bytes each time. The deleted set's undo data passes
// from a setup to its run through a global that the fork copies.
const auto kReplace = [](const std::string&) { return true; };

// Small sets: every step is reached, and each run is quick.
SetContents SmallSet(const std::string& name, const std::string& stem, bool otherNames = false) {
    SetContents set = MakeSet(name, stem, 5);
    // With otherNames the set shares no list file with one made without it: leads.txt becomes
    // other-leads.txt and s0.txt becomes other-s0.txt.
    if (otherNames) {
        for (auto& f : set.DetailFilenames)
            f = "other-" + f;
        for (auto& f : set.SectionFilenames)
            f = "other-" + f;
    }
    return set;
}

// The exchange file goes once it is imported, since the whole test folder is compared, not just
// inst/. The picture is written after the import, so the set folder also holds a file that the
// import did not put there.
void WithOldFantasy(const TempDir& dir) {
    dir.Write("inst/sets_info.sets", FormatListText({"Elves", "Dwarves"}));
    dir.MakeDir("inst/Sets");
    ExportSet(dir / "old.qimpf", SmallSet("Fantasy", "old"));
    ImportSet(dir / "old.qimpf", Installation{dir / "inst/"}, kReplace);
    std::filesystem::remove(dir / "old.qimpf");
    dir.Write("inst/Sets/Fantasy/picture.png", "a picture");
}

// The old Fantasy with templates and two helper lists.
void WithOldFantasyHelpers(const TempDir& dir) {
    dir.Write("inst/sets_info.sets", FormatListText({"Elves", "Dwarves"}));
    dir.MakeDir("inst/Sets");
    SetContents set = SmallSet("Fantasy", "old");
    set.Options.Templates = true;
    // Names and entries are matched by position: 0 is Street and 1 is Weather, the indices that
    // the helper operations below pass.
    set.HelperLists = {{"Street", "street.txt"}, {"Weather", "weather.txt"}};
    set.HelperEntries = {Lines("street", 5), Lines("weather", 5)};
    ExportSet(dir / "old.qimpf", set);
    ImportSet(dir / "old.qimpf", Installation{dir / "inst/"}, kReplace);
    std::filesystem::remove(dir / "old.qimpf");
}

// Serves both as a setup step and as a run. The time is a fixed text, because a real clock would
// make each run's bytes differ from the recorded after state. The recipe names Fantasy, which is
// what ties the scene to the set that is renamed.
void KeepOne(const TempDir& dir) {
    Scene scene;
    scene.Recipe.SetName = "Fantasy";
    scene.MainLead = "Ann";
    scene.Setting = "Docks";
    KeepScene(Installation{dir / "inst/"}, scene, "2025-01-02 03:04", "a note");
}

// What the last delete in a setup left for its undo.
DeletedSet lastDeleted;

// Runs in the parent, so the child that undoes the delete inherits lastDeleted through the fork.
// Restoring the folder between runs does not touch it, and it stays valid because the same files
// come back.
void WithFantasyDeleted(const TempDir& dir) {
    WithOldFantasy(dir);
    lastDeleted = *DeleteSet(Installation{dir / "inst/"}, "Fantasy", nullptr).Deleted;
}

// Loads from disk on every call, so each child edits the state just restored and not a model left
// from an earlier run.
SetEditorModel OpenFantasy(const TempDir& dir) {
    SetEditorModel model;
    LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
    return model;
}

// The setup runs once per operation and without faults; run is repeated in a new child for each
// fault position and must depend only on the restored folder and on memory set up before the fork.
struct Operation {
    const char* what;
    std::function<void(const TempDir&)> setup;
    std::function<void(const TempDir&)> run;
    // A file the operation goes on without when it cannot be written, by design.
    const char* optional = nullptr;
};

const Operation kOperations[] = {
    {"import of a new set",
     [](const TempDir& dir) {
         dir.Write("inst/sets_info.sets", FormatListText({"Elves"}));
         dir.MakeDir("inst/Sets");
         ExportSet(dir / "new.qimpf", SmallSet("Fantasy", "new"));
     },
     [](const TempDir& dir) { ImportSet(dir / "new.qimpf", Installation{dir / "inst/"}, kReplace); }},
    // The journal's paths hold whatever folder the next start runs from.
    {"import into an installation named relative to the working folder",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         ExportSet(dir / "new.qimpf", SmallSet("Fantasy", "new"));
     },
     [](const TempDir& dir) {
         // The working folder changes in the child alone. The parent then recovers through dir /
         // "inst/", so a journal written under a relative name has to be understood from another
         // folder.
         if (::chdir(dir.Path().c_str()) != 0)
             throw std::runtime_error("no working folder");
         ImportSet("new.qimpf", Installation{"inst/"}, kReplace);
     }},
    {"import replacing a set with other list names",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         // The new set names none of the old list files, so this covers more than replacing files
         // in place.
         ExportSet(dir / "new.qimpf", SmallSet("Fantasy", "new", true));
     },
     [](const TempDir& dir) { ImportSet(dir / "new.qimpf", Installation{dir / "inst/"}, kReplace); }},
    {"import replacing a set with the same list names",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         // Here the file names are equal and only the contents differ, so a mix would show as old
         // and new lists side by side.
         ExportSet(dir / "new.qimpf", SmallSet("Fantasy", "new"));
     },
     [](const TempDir& dir) { ImportSet(dir / "new.qimpf", Installation{dir / "inst/"}, kReplace); }},
    {"delete", WithOldFantasy,
     [](const TempDir& dir) { DeleteSet(Installation{dir / "inst/"}, "Fantasy", nullptr); }},
    {"undo of a delete", WithFantasyDeleted,
     [](const TempDir& dir) { UndeleteSet(Installation{dir / "inst/"}, lastDeleted, nullptr); }},
    {"rename set, its kept scene following",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         KeepOne(dir);
     },
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         ReshapeSet(model, {Reshape::Kind::RenameSet, -1, -1, "Faerie", ""}, nullptr,
                    [&](Transaction& t, const std::string& from, const std::string& to) {
                        // Staged in the transaction that renames the set, so that the scene and
                        // the set change together or not at all.
                        StageKeptScenesRename(t, Installation{dir / "inst/"}, from, to);
                    });
     }},
    {"remove section", WithOldFantasy,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         ReshapeSet(model, {Reshape::Kind::RemoveSection, 0, -1, "", ""}, nullptr);
     }},
    {"new helper list", WithOldFantasyHelpers,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         ReshapeSet(model, {Reshape::Kind::AddHelper, -1, -1, "Inns", "inns.txt"}, nullptr);
     }},
    {"rename helper list", WithOldFantasyHelpers,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         ReshapeSet(model, {Reshape::Kind::RenameHelper, 1, -1, "Skies", ""}, nullptr);
     }},
    {"remove helper list", WithOldFantasyHelpers,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         ReshapeSet(model, {Reshape::Kind::RemoveHelper, 0, -1, "", ""}, nullptr);
     }},
    {"move section", WithOldFantasy,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         // 0 and 2 are the first and the last of the three sections.
         ReshapeSet(model, {Reshape::Kind::MoveSection, 0, 2, "", ""}, nullptr);
     }},
    {"editor save", WithOldFantasy,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         // The old lists have five lines; the edits have four, four and six, so files both shrink
         // and grow. The other lists keep their contents.
         model.Set.DetailLists[1] = Lines("edited", 4);
         model.Set.SectionLists[0] = Lines("edited section", 4);
         model.Set.SectionLists[2] = Lines("edited section", 6);
         SaveSetLists(model, 0, nullptr, -1, nullptr);
     }},
    {"set options", WithOldFantasy,
     [](const TempDir& dir) {
         SetEditorModel model = OpenFantasy(dir);
         SetOptions options;
         options.Weights = true;
         options.LeadLabel = "Hero";
         SaveSetOptions(model, options);
     }},
    {"wizard create",
     [](const TempDir& dir) {
         dir.Write("inst/sets_info.sets", FormatListText({"Elves"}));
         dir.MakeDir("inst/Sets");
     },
     [](const TempDir& dir) {
         CreateSet(
             dir / "inst/Sets/",
             NewSetInput{"Wizardry", "m.txt", "s.txt", "p.txt", {{"One", "one.txt"}, {"Two", "two.txt"}}});
     }},
    {"picture assignment",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         // This file lies outside inst/ and is in both recorded states. The optional entry below
         // names the copy inside the set folder.
         dir.Write("chosen.png", "a chosen picture");
     },
     [](const TempDir& dir) {
         AssignSectionPicture(OpenFantasy(dir), false, 1, 2, [&] { return dir / "chosen.png"; });
     },
     "inst/Sets/Fantasy/chosen.png"},
    {"first keep", WithOldFantasy, KeepOne},
    {"keep after earlier ones",
     [](const TempDir& dir) {
         WithOldFantasy(dir);
         // The file of kept scenes exists already, so the run has earlier contents to preserve,
         // where the entry above starts without one.
         dir.Write(std::string("inst/") + kKeptScenesFileName,
                   "# Kept scenes\r\n\r\n## Elves, yesterday\r\n");
     },
     KeepOne},
};

// Runs f in a child with the fault armed: 0 when f returned, 3 on an exception, 10 when the
// nth call never came (the operation ended before it), -1 when killed.
int RunWithFault(FaultCall call, int nth, int error, const std::function<void()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Armed after the fork, so the parent's restoring and recovering never meet the fault.
        test::ArmFault(call, nth, error);
        int code = 0;
        try {
            f();
        } catch (...) {
            // The result 10 takes precedence over this code: an exception thrown before the nth
            // call is reported as 10 as well.
            code = 3;
        }
        ::_exit(test::FaultCallsSeen() < nth ? 10 : code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, hence -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Temporary folders on a memory file system while it lives, when there is one: what is tested
// is the order of the steps, and flushes cost nothing there.
class InMemoryFolders {
public:
    InMemoryFolders() {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        // Without a writable /dev/shm the variable keeps its value and the folders go where they
        // usually do.
        if (::access("/dev/shm", W_OK) == 0)
            ::setenv("TMPDIR", "/dev/shm", 1);
    }
    ~InMemoryFolders() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    InMemoryFolders(const InMemoryFolders&) = delete;
    InMemoryFolders& operator=(const InMemoryFolders&) = delete;

private:
    // Empty when TMPDIR was not set at all; the destructor then removes the variable instead of
    // setting it to an empty text.
    std::optional<std::string> old_;
};

// There is no default case; the return after the switch covers a value outside the four
// enumerators.
const char* CallName(FaultCall call) {
    switch (call) {
    case FaultCall::Write:
        return "write";
    case FaultCall::Sync:
        return "flush";
    case FaultCall::Rename:
        return "rename";
    case FaultCall::Unlink:
        return "unlink";
    }
    return "?";
}

// Every write, flush (of files and of folders), rename and unlink of each operation in turn
// fails with an error or ends the process; the next start must leave the installation wholly as
// it was or wholly as the operation makes it, with no staged file, no journal and no message.
TEST(TransactionFault, EachStepFailedOrKilledLeavesEverySetWholeAfterTheNextStart) {
    // An error of 0 stands for killing the process at the call; any other value is the errno the
    // call fails with. Each of the four calls appears once in each form, which makes eight faults.
    const struct {
        FaultCall call;
        int error;
    } faults[] = {
        {FaultCall::Write, ENOSPC}, {FaultCall::Write, 0},  {FaultCall::Sync, EIO},   {FaultCall::Sync, 0},
        {FaultCall::Rename, EXDEV}, {FaultCall::Rename, 0}, {FaultCall::Unlink, EIO}, {FaultCall::Unlink, 0},
    };
    // Must come before the first TempDir, which would otherwise be created before TMPDIR points to
    // memory.
    const InMemoryFolders memory;
    for (const Operation& op : kOperations) {
        TempDir dir;
        op.setup(dir);
        const State before = dir.Contents();
        // The position 1 << 30 is out of reach, so this is a complete run, and 10 is its expected
        // result.
        ASSERT_EQ(RunWithFault(FaultCall::Write, 1 << 30, 0, [&] { op.run(dir); }), 10) << op.what;
        const State after = dir.Contents();
        ASSERT_NE(before, after) << op.what << " changed nothing";
        State afterWithout = after;
        if (op.optional) {
            // Erasing exactly one entry proves that the complete run did create the optional file
            // under this name.
            ASSERT_EQ(afterWithout.erase(op.optional), 1u) << op.what;
        }
        int failed = 0, killed = 0, ended = 0;
        for (const auto& fault : faults) {
            // If an operation makes three renames, nth 1 to 3 each hit one, and nth 4 returns 10
            // and ends the loop.
            for (int nth = 1;; ++nth) {
                test::Restore(dir, before);
                const int status = RunWithFault(fault.call, nth, fault.error, [&] { op.run(dir); });
                const std::string where = std::string(op.what) + ", " + CallName(fault.call) + " " +
                                          std::to_string(nth) + (fault.error ? " failed" : " killed");
                // Recovery has to come before the folder is read: a killed child may leave a
                // journal and staged files, which are allowed only until the next start.
                EXPECT_EQ(RecoverInstallation(dir / "inst/"), "") << where;
                const State now = dir.Contents();
                EXPECT_TRUE(now == before || now == after || (op.optional && now == afterWithout))
                    << where << " left a mix";
                EXPECT_EQ(test::CountTempFiles(dir.Files()), 0) << where;
                // Tested after the state checks, so the last, undisturbed run is checked as well.
                if (status == 10)
                    break;
                // Whatever it flushes, a write that cannot be made durable is no success.
                if (fault.call == FaultCall::Sync && fault.error != 0) {
                    EXPECT_EQ(status, 3) << where << " was taken for success";
                }
                // A run that met the fault and still returned normally has status 0 and counts in
                // neither tally.
                failed += status == 3;
                killed += status == -1;
                // Stops an operation that keeps making new calls from looping without end.
                ASSERT_LT(nth, 1000) << where;
            }
            ++ended;
        }
        // A fault that no step reaches, or that the operation shrugs off, proved nothing.
        EXPECT_GT(failed, 0) << op.what;
        EXPECT_GT(killed, 0) << op.what;
        // Each fault kind must have been followed to a run that it no longer reached, eight in
        // all.
        EXPECT_EQ(ended, std::size(faults));
    }
}

} // namespace
