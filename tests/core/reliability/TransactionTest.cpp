// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Transaction.h"
#include "KillWriter.h"
#include "ReliabilitySets.h"
#include "core/authoring/CreateSet.h"
#include "core/authoring/DeleteSet.h"
#include "core/authoring/ReshapeSet.h"
#include "core/authoring/SetEditorModel.h"
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/SetIndex.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::Lines;
using quorvane::test::MakeSet;
using quorvane::test::Restore;
using quorvane::test::State;
using quorvane::test::TempDir;

namespace {

// Checks that changes to an installation are all or nothing when the writer is killed, runs beside
// other writers, runs out of room or fails in its own code. The kill tests pass a setup and a
// writer to KillAndStart, which records the old and new folder, kills the writer at random
// moments, recovers and tallies what it finds; ExpectWholeOldOrNew then judges the tally. The
// remaining tests work on the lock, the journal and the streamed writes directly. Writers run in
// forked children, so their death, signal settings and limits do not reach the test process.
const auto kReplace = [](const std::string&) { return true; };

// Runs f in a child process; its exit status (0 when f returns, 3 on an exception).
int InChild(const std::function<void()>& f) {
    pid_t pid = ::fork();
    if (pid == 0) {
        try {
            f();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 means that a signal ended the child, which the lock test below expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each judged round adds to exactly one of Old, New and Mixed. Recovered counts rounds that left a
// journal, whichever state followed, and Temps counts leftover files over all rounds. FirstMixed
// describes the first mixed round only.
struct KillTally {
    int Old = 0, New = 0, Recovered = 0, Mixed = 0, Temps = 0;
    std::string FirstMixed;
};

// The old state from setup, the new one from one whole run of write in a child; then write
// is killed at random moments, rounds times, and after each kill one start (RecoverInstallation)
// must leave the whole folder old or new, byte for byte, with no temporary file.
KillTally KillAndStart(const std::function<void(const TempDir&)>& setup,
                       const std::function<void(const TempDir&)>& write, int rounds) {
    TempDir dir;
    setup(dir);
    const State before = dir.Contents();
    const auto start = std::chrono::steady_clock::now();
    // This one run serves twice: it produces the new state and its duration sets the range of the
    // kill times.
    EXPECT_EQ(InChild([&] { write(dir); }), 0);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    const State after = dir.Contents();
    EXPECT_NE(before, after) << "the writer changed nothing";

    KillTally tally;
    // A short operation gives the commit a narrow window: aim more rounds (other seeds) until
    // kills have landed before, inside and after it, or the test proved nothing.
    for (uint32_t seed = 7; seed < 7 + 8; ++seed) {
        // The range is one and a half times the measured run: a run of 20000 us gives kills within
        // 30000 us, so some can land after the commit. The callbacks write, judge the folder after
        // a kill and put the old state back.
        test::KillWriterRepeatedly(
            rounds, seed, static_cast<int>(micros * 3 / 2), [&](int) { write(dir); },
            [&](int round) {
                // Must be looked up before the recovery, which leaves no journal behind. The bool
                // adds 0 or 1.
                tally.Recovered += dir.Exists("inst/.quorvane.journal");
                RecoverInstallation(dir / "inst/");
                const State now = dir.Contents();
                tally.Temps += test::CountTempFiles(dir.Files());
                if (now == before) {
                    ++tally.Old;
                } else if (now == after) {
                    ++tally.New;
                } else if (++tally.Mixed == 1) {
                    // Names the files whose bytes match neither state. A file that is missing, or
                    // that is wholly old or wholly new, is not listed.
                    for (const auto& [rel, bytes] : now) {
                        auto b = before.find(rel), a = after.find(rel);
                        if ((b == before.end() || b->second != bytes) &&
                            (a == after.end() || a->second != bytes))
                            tally.FirstMixed += "round " + std::to_string(round) + ": " + rel + " ";
                    }
                }
            },
            [&] { Restore(dir, before); });
        // A single mix already decides the test. Otherwise the seeds 7 to 14 are tried in turn
        // until an old state, a new state and a journal have each been seen.
        if (tally.Mixed > 0 || (tally.Old > 0 && tally.New > 0 && tally.Recovered > 0))
            break;
    }
    std::cout << "kills " << rounds << " per seed within " << micros * 3 / 2 << " us: old " << tally.Old
              << ", new " << tally.New << ", journal found " << tally.Recovered << ", mixed " << tally.Mixed
              << "\n";
    return tally;
}

// Mixed and Temps must be zero for the writer to pass. The three lower bounds check the test
// itself: without them, kills that all came too early or too late would pass as well.
void ExpectWholeOldOrNew(const KillTally& t) {
    EXPECT_EQ(t.Mixed, 0) << t.FirstMixed;
    EXPECT_EQ(t.Temps, 0);
    // Some kills must land before the commit and some after, or the test proved nothing.
    EXPECT_GT(t.Old, 0);
    EXPECT_GT(t.New, 0);
    EXPECT_GT(t.Recovered, 0);
}

// The index may name sets that have no folder; the callers use long lists of names just to make
// the index a larger file to write.
void SetUpInstallation(const TempDir& dir, const std::vector<std::string>& index) {
    dir.Write("inst/sets_info.sets", FormatListText(index));
    dir.MakeDir("inst/Sets");
}

// Builds the old state with lists of 3000 lines, the default of MakeSet. The exchange file is
// removed so that it is not part of the compared folder.
void ImportOldFantasy(const TempDir& dir) {
    SetUpInstallation(dir, Lines("Set", 200));
    ExportSet(dir / "old.qimpf", MakeSet("Fantasy", "old"));
    ImportSet(dir / "old.qimpf", Installation{dir / "inst/"}, kReplace);
    std::filesystem::remove(dir / "old.qimpf");
    dir.Write("inst/Sets/Fantasy/picture.png", "a picture the import does not write");
}

// Rounds per seed; with at most eight seeds a test makes no more than 192 kills.
const int kRounds = 24;

// The old state has no Fantasy folder, so a kill must leave either no trace of the set or all of
// it along with its index entry. The exchange file stays in place and belongs to both states.
TEST(TransactionKill, ImportOfANewSet) {
    const KillTally t = KillAndStart(
        [](const TempDir& dir) {
            SetUpInstallation(dir, Lines("Set", 200));
            ExportSet(dir / "new.qimpf", MakeSet("Fantasy", "new"));
        },
        [](const TempDir& dir) { ImportSet(dir / "new.qimpf", Installation{dir / "inst/"}, kReplace); },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// Old and new set use the same file names with different lines, so a half-finished import would
// show as new lists beside old ones.
TEST(TransactionKill, ImportReplacingASet) {
    const KillTally t = KillAndStart(
        [](const TempDir& dir) {
            ImportOldFantasy(dir);
            ExportSet(dir / "new.qimpf", MakeSet("Fantasy", "new"));
        },
        [](const TempDir& dir) { ImportSet(dir / "new.qimpf", Installation{dir / "inst/"}, kReplace); },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// The wizard is given names but no list entries, so the length of the write comes from forty
// sections and an index of 2000 names.
TEST(TransactionKill, WizardCreate) {
    NewSetInput in{"Wizardry", "m.txt", "s.txt", "p.txt", {}};
    for (int i = 0; i < 40; ++i)
        in.Sections.push_back({"Section " + std::to_string(i), "list" + std::to_string(i) + ".txt"});
    const KillTally t = KillAndStart([](const TempDir& dir) { SetUpInstallation(dir, Lines("Set", 2000)); },
                                     [&](const TempDir& dir) { CreateSet(dir / "inst/Sets/", in); }, kRounds);
    ExpectWholeOldOrNew(t);
}

// All six lists change from 3000 to 4000 lines, so one old list among new ones counts as a mix.
// The model is loaded inside the writer because each round starts from the restored folder.
TEST(TransactionKill, EditorSave) {
    const KillTally t = KillAndStart(
        ImportOldFantasy,
        [](const TempDir& dir) {
            SetEditorModel model;
            LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
            for (int i = 0; i < 3; ++i)
                model.Set.DetailLists[i] = Lines("edited", 4000);
            for (int i = 0; i <= 2; ++i)
                model.Set.SectionLists[i] = Lines("edited section", 4000);
            SaveSetLists(model, 0, nullptr, -1, nullptr);
        },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// The set folder also holds a picture that no import wrote; it is part of the comparison, so it
// has to share the fate of the rest.
TEST(TransactionKill, Delete) {
    const KillTally t = KillAndStart(
        ImportOldFantasy,
        [](const TempDir& dir) { DeleteSet(Installation{dir / "inst/"}, "Fantasy", nullptr); }, kRounds);
    ExpectWholeOldOrNew(t);
}

// The setup keeps a scene made from Fantasy, so the file of kept scenes has to change with the
// set. A renamed set with a scene still under the old name would be tallied as mixed.
TEST(TransactionKill, RenameSet) {
    const KillTally t = KillAndStart(
        [](const TempDir& dir) {
            ImportOldFantasy(dir);
            Scene scene;
            scene.Recipe.SetName = "Fantasy";
            scene.MainLead = "Ann";
            KeepScene(Installation{dir / "inst/"}, scene, "2025-01-02 03:04", "");
        },
        [](const TempDir& dir) {
            SetEditorModel model;
            LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
            // The kept scene follows in the same transaction.
            ReshapeSet(model, {Reshape::Kind::RenameSet, -1, -1, "Faerie", ""}, nullptr,
                       [&](Transaction& transaction, const std::string& from, const std::string& to) {
                           StageKeptScenesRename(transaction, Installation{dir / "inst/"}, from, to);
                       });
        },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// Removing section 1 from s0.txt, s1.txt, s2.txt moves s2.txt to place 1. The name check therefore
// fails on a repeated run, which would otherwise remove a second section and reach a state that is
// neither old nor new.
TEST(TransactionKill, RemoveSection) {
    const KillTally t = KillAndStart(
        ImportOldFantasy,
        [](const TempDir& dir) {
            SetEditorModel model;
            LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
            // The writer runs again until it is killed: only the first run removes.
            if (NameInFolder(model.Set.SectionFilenames[1]) == "s1.txt")
                ReshapeSet(model, {Reshape::Kind::RemoveSection, 1, -1, "", ""}, nullptr);
        },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// Two helper lists exist at first. After one removal the size is 1, so a repeated run changes
// nothing and the folder stays equal to the recorded new state.
TEST(TransactionKill, RemoveHelperList) {
    const KillTally t = KillAndStart(
        [](const TempDir& dir) {
            SetUpInstallation(dir, Lines("Set", 200));
            SetContents set = MakeSet("Fantasy", "old");
            set.Options.Templates = true;
            set.HelperLists = {{"Street", "street.txt"}, {"Weather", "weather.txt"}};
            set.HelperEntries = {Lines("street", 3000), Lines("weather", 3000)};
            ExportSet(dir / "old.qimpf", set);
            ImportSet(dir / "old.qimpf", Installation{dir / "inst/"}, kReplace);
            std::filesystem::remove(dir / "old.qimpf");
        },
        [](const TempDir& dir) {
            SetEditorModel model;
            LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
            if (model.Set.HelperLists.size() == 2) // only the first run removes
                ReshapeSet(model, {Reshape::Kind::RemoveHelper, 0, -1, "", ""}, nullptr);
        },
        kRounds);
    ExpectWholeOldOrNew(t);
}

// The checker itself: a writer that replaces the same files in place, one after the other,
// must be caught leaving a mix.
TEST(TransactionKill, CatchesAWriterThatIsNotAllOrNothing) {
    // The result is not passed to ExpectWholeOldOrNew, since here a mix is the wanted outcome.
    // KillAndStart stops after the first seed that shows one.
    const KillTally t = KillAndStart(
        ImportOldFantasy,
        [](const TempDir& dir) {
            for (const char* list : {"leads.txt", "sexual.txt", "places.txt", "s0.txt"}) {
                // Opening with trunc empties the file at once, so even a kill before the first
                // byte leaves contents that belong to neither state.
                std::ofstream out(dir / "inst/Sets/Fantasy/" + list, std::ios::trunc);
                out << FormatListText(Lines("in place", 20000));
            }
        },
        kRounds);
    EXPECT_GT(t.Mixed, 0);
}

// What a reader sees of a set: its definition and every list it names, read whole.
std::string WholeSet(const std::string& inst, const std::string& name) {
    // Expects the folder and the definition to carry the set's name, as in Sets/Shared/Shared.Set.
    const SetContents set = LoadWholeSet(inst + "Sets/", inst + "Sets/" + name + "/" + name + ".Set");
    std::string all = set.SetName;
    for (const auto& list : set.DetailLists)
        all += "|" + FormatListText(list);
    // NumberOfSets is the index of the last section, not a count: 2 means the sections 0, 1 and 2,
    // hence the <=.
    for (int i = 0; i <= set.NumberOfSets; ++i)
        all += "|" + set.SectionNames[i] + FormatListText(set.SectionLists[i]);
    return all;
}

// Ten children import at the same time into one installation, six under names of their own and
// four under one name. Each result is compared with the same file imported alone, which shows both
// lost index lines and sets put together from several files.
TEST(TransactionParallel, ImportsOfDifferentAndOfOneNameKeepEveryLineAndNeverMix) {
    TempDir dir;
    SetUpInstallation(dir, {"Existing"});
    const int kDifferent = 6, kSame = 4;
    std::vector<std::string> files;
    std::map<std::string, std::string> expected; // exchange file -> the set it makes
    for (int i = 0; i < kDifferent + kSame; ++i) {
        // 0 to 5 give Set0 to Set5, and 6 to 9 all give Shared. The file number goes into every
        // line, so the four versions of Shared can be told apart.
        const std::string name = i < kDifferent ? "Set" + std::to_string(i) : "Shared";
        files.push_back(dir / ("f" + std::to_string(i) + ".qimpf"));
        ExportSet(files.back(), MakeSet(name, "from file " + std::to_string(i), 2000));
    }
    // Each set as it is when imported alone.
    for (int i = 0; i < kDifferent + kSame; ++i) {
        // A folder of its own for each file, so no other import can influence the expected text.
        TempDir alone;
        SetUpInstallation(alone, {});
        const ImportResult r = ImportSet(files[i], Installation{alone / "inst/"}, kReplace);
        expected[files[i]] = WholeSet(alone / "inst/", r.SetName);
    }

    std::vector<pid_t> children;
    // All children are started before the first is waited for; waiting inside this loop would run
    // the imports one after the other.
    for (const std::string& file : files) {
        pid_t pid = ::fork();
        if (pid == 0) {
            try {
                ImportSet(file, Installation{dir / "inst/"}, kReplace);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Every import has to succeed, so a writer that finds the installation locked must wait
        // its turn and not give up.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::vector<std::string> index = ReadSetIndex(dir / "inst/sets_info.sets");
    // Existing, the six different names and one entry for Shared make 8. A lost update would give
    // fewer, a doubled Shared more.
    EXPECT_EQ(index.size(), 1u + kDifferent + 1u);
    for (int i = 0; i < kDifferent; ++i) {
        EXPECT_TRUE(FindSetName(index, "Set" + std::to_string(i)).has_value()) << i;
        EXPECT_TRUE(test::SameBytes(WholeSet(dir / "inst/", "Set" + std::to_string(i)), expected[files[i]]));
    }
    const std::string shared = WholeSet(dir / "inst/", "Shared");
    int matches = 0;
    for (int i = kDifferent; i < kDifferent + kSame; ++i)
        matches += shared == expected[files[i]];
    // No match would mean lines from several files. More than one cannot happen, as each file's
    // lines carry its own number.
    EXPECT_EQ(matches, 1) << "the shared set is a mix of several files";
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

TEST(TransactionLock, ASecondWriterWaitsThenGivesUpWithTheMessage) {
    TempDir dir;
    // Held by this same process, so the lock has to keep out a second taker within one process
    // too.
    const InstallationLock held(dir.Path(), InstallationLock::Mode::Exclusive);
    try {
        Transaction second(dir.Path(), 50);
        FAIL() << "the lock was taken twice";
    } catch (const QuorvaneError& e) {
        // The message gives the folder without the last character of Path(), so the expected text
        // cuts it off.
        EXPECT_EQ(std::string(e.what()), "Another Quorvane is changing the sets in " +
                                             dir.Path().substr(0, dir.Path().size() - 1) + "; try again.");
    }
    // A reader's shared lock is refused as well while the exclusive one is held.
    EXPECT_THROW(InstallationLock(dir.Path(), InstallationLock::Mode::Shared, 50), QuorvaneError);
}

TEST(TransactionLock, AWriterThatDiesReleasesTheLock) {
    TempDir dir;
    EXPECT_EQ(InChild([&] {
                  // No destructor may release the lock here: the object is leaked and SIGKILL
                  // allows no clean-up, so the release has to come from the end of the process.
                  new InstallationLock(dir.Path(), InstallationLock::Mode::Exclusive); // never released
                  ::raise(SIGKILL);
              }),
              -1);
    // With a wait of 0 the lock must be free at once.
    EXPECT_NO_THROW(Transaction(dir.Path(), 0));
}

// The two journal states a kill can leave, each met by the next taker of the lock.
TEST(TransactionJournal, UncommittedIsUndoneAndCommittedIsFinished) {
    TempDir dir;
    dir.Write("Sets/A/a.txt", "old a");
    dir.Write("Sets/A/b.txt", "old b");
    const State before = dir.Contents();
    // Leaving through _exit without a commit or a destructor keeps the journal and the staged
    // files on disk, as a kill would.
    EXPECT_EQ(InChild([&] {
                  auto* t = new Transaction(dir.Path());
                  t->MakeDirectory(dir / "Sets/New/Deeper/");
                  t->Write(dir / "Sets/New/Deeper/n.txt", "new");
                  t->Write(dir / "Sets/A/a.txt", "new a");
                  ::_exit(0); // staged, never committed
              }),
              0);
    EXPECT_TRUE(dir.Exists(".quorvane.journal"));
    RecoverInstallation(dir.Path());
    // The comparison includes empty folders, so Sets/New and Sets/New/Deeper must be gone too, not
    // just the file in them.
    EXPECT_EQ(dir.Contents(), before);

    // A commit record written whole, then a kill after the first rename.
    dir.Write("Sets/A/.qvtx1", "new b");
    // Describes two staged files and their renames. Only .qvtx1 exists on disk, because the first
    // rename counts as done; recovery has to accept the missing .qvtx0 and go on to the second.
    const std::string records = FormatJournalRecord(JournalTag::Staged, {"Sets/A/.qvtx0"}) +
                                FormatJournalRecord(JournalTag::Staged, {"Sets/A/.qvtx1"}) +
                                FormatJournalRecord(JournalTag::Rename, {"Sets/A/.qvtx0", "Sets/A/a.txt"}) +
                                FormatJournalRecord(JournalTag::Rename, {"Sets/A/.qvtx1", "Sets/A/b.txt"});
    // The end record carries a checksum of the records before it, so records must be complete
    // before it is computed.
    dir.Write(".quorvane.journal", records + FormatJournalEnd(JournalChecksum(records), 1));
    // The outcome of the first rename, which the kill came after.
    dir.Write("Sets/A/a.txt", "new a");
    // Taking the lock is enough to finish the commit, even in shared mode; RecoverInstallation is
    // not called here.
    const InstallationLock next(dir.Path(), InstallationLock::Mode::Shared);
    EXPECT_EQ(dir.Read("Sets/A/a.txt"), "new a");
    EXPECT_EQ(dir.Read("Sets/A/b.txt"), "new b");
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

// A file-size limit stands in for a full disk: the first list that does not fit fails the
// operation, and the installation stays byte for byte as it was.
TEST(TransactionFullDisk, FailedWritesLeaveTheInstallationAsItWas) {
    const struct {
        const char* what;
        std::function<void(const TempDir&)> write;
    } cases[] = {
        {"import of a new set",
         [](const TempDir& dir) { ImportSet(dir / "big.qimpf", Installation{dir / "inst/"}, kReplace); }},
        {"import replacing a set",
         [](const TempDir& dir) {
             ImportSet(dir / "big-fantasy.qimpf", Installation{dir / "inst/"}, kReplace);
         }},
        {"editor save",
         [](const TempDir& dir) {
             SetEditorModel model;
             LoadSetFile(model, dir / "inst/Sets/", dir / "inst/Sets/Fantasy/Fantasy.Set");
             // The shortest of these lines has 15 characters, so 20000 of them need at least
             // 300000 bytes, above the limit of 200000 set below. The set's other lists stay far
             // smaller.
             model.Set.SectionLists[2] = Lines("too long", 20000);
             SaveSetLists(model, 0, nullptr, -1, nullptr);
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ImportOldFantasy(dir);
        // Both exchange files are larger than the limit, so they are written here, before the
        // child sets it.
        ExportSet(dir / "big.qimpf", MakeSet("Big", "big", 20000));
        ExportSet(dir / "big-fantasy.qimpf", MakeSet("Fantasy", "big", 20000));
        const State before = dir.Contents();
        // Ignoring SIGXFSZ makes a write beyond the limit return an error; by default the signal
        // would end the child, and the status would be -1 instead of 3.
        const int status = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{200000, 200000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            c.write(dir);
        });
        EXPECT_EQ(status, 3) << c.what << ": the write did not fail";
        // No recovery runs before this comparison: an operation that fails with an exception must
        // undo its own work.
        EXPECT_EQ(dir.Contents(), before) << c.what;
    }
}

// Content handed over in pieces of any size ends up byte for byte in the file, also where it
// crosses the pieces that go to the staged file and where the producer starts again.
TEST(TransactionStreamedWrite, KeepsEveryByteAndStartsAgainCleanly) {
    TempDir dir;
    dir.Write("Sets/A/old.txt", "old");
    std::string expected, restarted;
    // Lines of 0 to 36 letters up to 3 MiB. Their uneven lengths keep line ends from falling at
    // regular places in the 1000-byte pieces.
    for (int i = 0; expected.size() < (size_t{3} << 20); ++i)
        expected += std::string(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26)) + "\r\n";
    const std::string whole(size_t{5} << 19, 'w'); // more than one piece in one go
    {
        Transaction t(dir.Path());
        t.Write(dir / "Sets/A/pieces.txt", [&](Transaction::Output& out) {
            // The last piece may be shorter, as substr stops at the end of the text.
            for (size_t at = 0; at < expected.size(); at += 1000)
                out.Append(std::string_view(expected).substr(at, 1000));
            out.Append(whole);
        });
        t.Write(dir / "Sets/A/old.txt", [&](Transaction::Output& out) {
            out.Append(expected); // gone to the file already when the producer starts again
            out.Append("partly");
            // Drops all that was appended so far, both the 3 MiB and the short piece, so the file
            // ends up as "again" alone.
            out.Restart();
            out.Append("again");
            // Set inside the producer, so the comparison below also fails if the producer was not
            // run.
            restarted = "again";
        });
        // A restart with nothing written before it is allowed, and the file is still created, with
        // no bytes.
        t.Write(dir / "Sets/A/empty.txt", [](Transaction::Output& out) { out.Restart(); });
        t.Commit();
    }
    EXPECT_TRUE(test::SameBytes(dir.Read("Sets/A/pieces.txt"), expected + whole));
    EXPECT_EQ(dir.Read("Sets/A/old.txt"), restarted);
    EXPECT_EQ(dir.Read("Sets/A/empty.txt"), "");
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

// A producer that fails stages nothing of its file, also where that file was staged before,
// and the exception passes on; the rest of the transaction is unharmed.
TEST(TransactionStreamedWrite, AFailingProducerLeavesItsFileAsItWas) {
    TempDir dir;
    dir.Write("Sets/A/a.txt", "old a");
    {
        Transaction t(dir.Path());
        t.Write(dir / "Sets/A/b.txt", "new b");
        // Staged successfully first, so that the failing write below meets an earlier version of
        // the same file.
        t.Write(dir / "Sets/A/a.txt", "staged a");
        const auto fail = [](Transaction::Output& out) {
            out.Append(std::string(size_t{3} << 19, 'x'));
            throw std::runtime_error("producer failed");
        };
        // The failure also withdraws "staged a": after the commit the file holds "old a", not the
        // version staged before.
        EXPECT_THROW(t.Write(dir / "Sets/A/a.txt", fail), std::runtime_error);
        // This file was neither on disk nor staged, so it must not exist afterwards.
        EXPECT_THROW(t.Write(dir / "Sets/A/c.txt", fail), std::runtime_error);
        // The transaction can still be committed after a producer has thrown, and b.txt, staged
        // before the failures, goes through.
        t.Commit();
    }
    EXPECT_EQ(dir.Read("Sets/A/a.txt"), "old a");
    EXPECT_EQ(dir.Read("Sets/A/b.txt"), "new b");
    EXPECT_FALSE(dir.Exists("Sets/A/c.txt"));
    EXPECT_EQ(test::CountTempFiles(dir.Files()), 0);
}

} // namespace
