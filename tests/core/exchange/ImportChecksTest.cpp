// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quorvane {
namespace {

using test::TempDir;

// Builds small sets in memory, exports them to an exchange file and imports that into a temporary
// installation, to check which names and file layouts the import accepts. Exchange takes the list
// file names in order: the first three are the detail lists, so there must be at least three, and
// the others become sections with one entry each. The tests take a snapshot after all preparation
// and before the import, because a refused or declined import has to leave everything as it was.
// The callback given to ImportSet answers whether an existing set may be replaced.
SetContents Exchange(const std::string& name, const std::vector<std::string>& lists) {
    SetContents set;
    set.SetName = name;
    for (int i = 0; i < 3; ++i) {
        set.DetailFilenames[i] = lists[static_cast<size_t>(i)];
        set.DetailLists[i] = {"detail " + std::to_string(i)};
    }
    // NumberOfSets is the highest section index: five names give 1, for sections 0 and 1, and
    // three names give -1, for none.
    set.NumberOfSets = static_cast<int32_t>(lists.size()) - 4;
    for (size_t i = 3; i < lists.size(); ++i) {
        set.SectionNames[i - 3] = "section";
        set.SectionFilenames[i - 3] = lists[i];
        set.SectionLists[i - 3] = {"entry"};
    }
    return set;
}

struct NameCase {
    const char* what;
    std::string setName;
    std::vector<std::string> lists; // three details, then sections
    const char* refusal;            // part of the message; nullptr: imports
};

// Refused names write nothing; accepted ones import whole.
TEST(ImportChecks, NamesTheFileSystemCannotHoldOrThatNameOneFile) {
    // With ".txt" added, 251 letters make a name of 255 bytes and 252 make one of 256. The set
    // names below use the same lengths, since the definition file adds the four bytes of ".Set".
    const std::string l255(251, 'l'), l256(252, 'l');
    // Exact repeats of a name are accepted, even between a detail list and a section, while names
    // that differ only in case are refused. The last case differs in the case of an accented
    // letter, so folding ASCII letters alone would miss it.
    const NameCase cases[] = {
        {"list name of 255 bytes", "Long", {l255 + ".txt", "s.txt", "p.txt", "a.txt"}, nullptr},
        {"list name of 256 bytes",
         "Long",
         {l256 + ".txt", "s.txt", "p.txt", "a.txt"},
         "longer than the file system"},
        {"set name whose definition file has 255 bytes",
         std::string(251, 'n'),
         {"m", "s", "p", "a"},
         nullptr},
        {"set name whose definition file has 256 bytes",
         std::string(252, 'n'),
         {"m", "s", "p", "a"},
         "longer than the file system"},
        {"one name twice", "Twice", {"m.txt", "s.txt", "p.txt", "m.txt", "a.txt", "a.txt"}, nullptr},
        {"ASCII case",
         "Case",
         {"m.txt", "s.txt", "p.txt", "a.txt", "A.TXT"},
         "the file name of section 0 \"a.txt\" and the file name of section 1 \"A.TXT\" would name one file"},
        {"detail and section", "Case", {"m.txt", "s.txt", "p.txt", "M.txt"}, "would name one file"},
        // The store's own names: a staged file's, the lock's and the journal's.
        {"a list named like a staged file",
         "Store",
         {"m.txt", "s.txt", "p.txt", ".qvtx2"},
         "the file name of section 0 \".qvtx2\" is a name Quorvane keeps for its own files."},
        {"a detail list named like the lock",
         "Store",
         {".quorvane.lock", "s.txt", "p.txt", "a"},
         "keeps for its own"},
        {"a set named like the journal", ".quorvane.journal", {"m", "s", "p", "a"}, "keeps for its own"},
        {"Unicode case",
         "Case",
         {"\xC3\xA9t\xC3\xA9.txt", "s.txt", "p.txt", "\xC3\x89T\xC3\x89.TXT"},
         "would name one file"},
    };
    for (const NameCase& c : cases) {
        TempDir dir;
        dir.Write("sets_info.sets", "");
        ExportSet(dir / "in.qimpf", Exchange(c.setName, c.lists));
        // The snapshot is taken after the export, so the exchange file itself counts as already
        // there.
        const auto before = dir.Contents();
        if (c.refusal) {
            try {
                // The index is empty, so there is no existing set to ask about and the callback
                // can be null.
                ImportSet(dir / "in.qimpf", Installation{dir.Path()}, nullptr);
                ADD_FAILURE() << c.what << ": imported";
            } catch (const QuorvaneError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos)
                    << c.what << ": " << e.what();
            }
            EXPECT_EQ(dir.Contents(), before) << c.what;
        } else {
            EXPECT_EQ(ImportSet(dir / "in.qimpf", Installation{dir.Path()}, nullptr).Outcome,
                      ImportResult::Status::Imported)
                << c.what;
            const std::string setDir = dir / ("Sets/" + c.setName + "/");
            // LoadWholeSet throws when a list cannot be opened, so this shows that the definition
            // and every list it names were written.
            EXPECT_NO_THROW(LoadWholeSet(dir / "Sets/", setDir + c.setName + ".Set")) << c.what;
        }
    }
}

// The set index compares names with Unicode case rules, and so does the file look-up: a
// variant of an existing name is that set, asked about and replaced in its own folder.
TEST(ImportChecks, ACaseVariantOfAnExistingNameIsThatSet) {
    // These are "émile" and "ÉMILE" in UTF-8. Their first letters differ in a byte outside ASCII,
    // so a comparison that folds only A to Z would take them for two sets.
    const std::string lower = "\xC3\xA9mile", upper = "\xC3\x89MILE";
    for (const bool replace : {false, true}) {
        TempDir dir;
        dir.Write("sets_info.sets", lower + "\r\n");
        ExportSet(dir / "old.qimpf", Exchange(lower, {"m", "s", "p", "a"}));
        // The index already names the set, so the import may ask about it; answering true makes
        // sure the old files are put in place.
        ImportSet(dir / "old.qimpf", Installation{dir.Path()}, [](const std::string&) { return true; });
        ExportSet(dir / "in.qimpf", Exchange(upper, {"m", "s", "p", "b"}));
        const auto before = dir.Contents();
        std::vector<std::string> asked;

        const ImportResult r =
            ImportSet(dir / "in.qimpf", Installation{dir.Path()}, [&](const std::string& name) {
                asked.push_back(name);
                return replace;
            });

        // The question comes once and uses the spelling in the index, not the one in the imported
        // file.
        EXPECT_EQ(asked, std::vector<std::string>{lower});
        if (!replace) {
            EXPECT_EQ(r.Outcome, ImportResult::Status::Declined);
            EXPECT_EQ(dir.Contents(), before);
            continue;
        }
        EXPECT_EQ(r.Outcome, ImportResult::Status::Imported);
        EXPECT_FALSE(r.AddedToIndex);
        EXPECT_EQ(dir.Read("sets_info.sets"), lower + "\r\n");
        EXPECT_FALSE(std::filesystem::exists(dir / ("Sets/" + upper)));
        // Only the second set has a list named "b", so finding it in the old folder shows that the
        // new content went there.
        EXPECT_EQ(dir.Read("Sets/" + lower + "/b"), "entry\r\n");
    }
}

TEST(ImportChecks, WhatIsInTheWayIsRefusedBeforeAnythingIsWritten) {
    // The obstacle in the second case is named "FABLES" while the set is "Fables", so it is found
    // only if the look-up ignores case.
    const struct {
        const char* what;
        void (*prepare)(const TempDir&);
        const char* refusal;
    } cases[] = {
        {"a folder where a list goes", [](const TempDir& d) { d.MakeDir("Sets/Fables/a/inside"); },
         "is a folder"},
        {"a file where the set folder goes", [](const TempDir& d) { d.Write("Sets/FABLES", "x"); },
         "is in the way"},
        {"a link to a file outside the installation",
         [](const TempDir& d) {
             // Writing the definition also creates the folder Sets/Fables, which has to exist
             // before a link can be made in it.
             d.Write("Sets/Fables/Fables.Set", "[Main]\r\nSetName=Fables\r\n");
             // This file lies beside the temporary folder, where other test processes may work
             // too; the process number keeps their names apart.
             d.Write("../outside-" + std::to_string(::getpid()), "a stranger's file");
             std::filesystem::create_symlink(d / ("../outside-" + std::to_string(::getpid())),
                                             d / "Sets/Fables/a");
         },
         "is a symbolic link that leads outside the installation"},
        {"a set folder linked outside",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / ("../outside-dir-" + std::to_string(::getpid())));
             std::filesystem::create_symlink(d / ("../outside-dir-" + std::to_string(::getpid())),
                                             d / "Sets/Fables");
         },
         "is a symbolic link that leads outside the installation"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("sets_info.sets", "");
        dir.MakeDir("Sets");
        ExportSet(dir / "in.qimpf", Exchange("Fables", {"m", "s", "p", "a"}));
        c.prepare(dir);
        const auto before = dir.Contents();
        try {
            // The callback agrees to a replacement, so an import that stops here was refused and
            // not declined.
            ImportSet(dir / "in.qimpf", Installation{dir.Path()}, [](const std::string&) { return true; });
            ADD_FAILURE() << c.what << ": imported";
        } catch (const QuorvaneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(dir.Contents(), before) << c.what;
        // The outside file and folder are not below dir, so they are removed here by name, or they
        // would remain for the next case. Passing ec makes a failed removal return an error
        // instead of throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir / ("../outside-" + std::to_string(::getpid())), ec);
        std::filesystem::remove_all(dir / ("../outside-dir-" + std::to_string(::getpid())), ec);
    }

    // A link that stays inside the installation is written through, as the writer set it up.
    TempDir dir;
    dir.Write("sets_info.sets", "");
    dir.Write("Shared/a.txt", "old\r\n");
    dir.MakeDir("Sets/Fables");
    std::filesystem::create_symlink(dir / "Shared/a.txt", dir / "Sets/Fables/a");
    ExportSet(dir / "in.qimpf", Exchange("Fables", {"m", "s", "p", "a"}));
    ImportSet(dir / "in.qimpf", Installation{dir.Path()}, [](const std::string&) { return true; });
    // The new entry has to arrive in the link's target; replacing the link with a regular file
    // would leave "old" in Shared/a.txt.
    EXPECT_EQ(dir.Read("Shared/a.txt"), "entry\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Sets/Fables/a"));
}

TEST(ExportReads, AMissingOrUnreadableListFailsNamingIt) {
    for (const bool folder : {false, true}) {
        TempDir dir;
        dir.Write("sets_info.sets", "");
        ExportSet(dir / "in.qimpf", Exchange("Fables", {"m", "s", "p", "a", "b"}));
        ImportSet(dir / "in.qimpf", Installation{dir.Path()}, nullptr);
        // The file is removed after a successful import, so the definition still names a list "b"
        // that is no longer there.
        std::filesystem::remove(dir / "Sets/Fables/b");
        if (folder)
            dir.MakeDir("Sets/Fables/b");
        try {
            LoadWholeSet(dir / "Sets/", dir / "Sets/Fables/Fables.Set");
            ADD_FAILURE() << "read";
        } catch (const QuorvaneError& e) {
            // Both rounds expect the same message, whether the list is missing or a folder has
            // taken its name.
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + dir / "Sets/Fables/b" + "\"");
        }
    }
}

} // namespace
} // namespace quorvane
