// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/platform/Files.h"
#include "core/platform/Transaction.h"
#include "core/scene/SceneCode.h"
#include "core/setstore/SetFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane {
namespace {

using test::TempDir;

Scene SceneWithLead(const std::string& lead, uint32_t seed = 1) {
    Scene scene;
    scene.Recipe.SetName = "Noir";
    scene.Recipe.Seed = seed;
    scene.MainLead = lead;
    scene.Setting = "Docks";
    return scene;
}

// Whatever the file held, the kept scene starts on lines of its own and nothing before it changes.
TEST(KeptScenes, EachSceneStartsOnItsOwnLinesAfterWhatTheFileHeld) {
    const std::string heading = "## Noir \xE2\x80\x94 " + SceneCodeOf(SceneWithLead("Ann")) + "\n";
    struct Case {
        const char* What;
        std::optional<std::string> Before;
        std::string Start; // of the file after the keep
    } cases[] = {
        {"no file yet", std::nullopt, "# Kept scenes\n\n" + heading},
        {"as the program wrote it", "# Kept scenes\n", "# Kept scenes\n\n" + heading},
        {"edited and saved without a final line end", "# Kept scenes\n\nmy notes",
         "# Kept scenes\n\nmy notes\n\n" + heading},
        {"edited with CR LF line ends", "# Mine\r\nnotes\r\n\r\n", "# Mine\r\nnotes\r\n\r\n" + heading},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.Before)
            dir.Write(kKeptScenesFileName, *c.Before);
        KeepScene(Installation{dir.Path()}, SceneWithLead("Ann"), "2025-01-02 03:04",
                  "First line\n# not a heading");
        const std::string kept = dir.Read(kKeptScenesFileName);
        EXPECT_EQ(kept.substr(0, c.Start.size()), c.Start) << c.What;
        EXPECT_EQ(kept.substr(c.Start.size()),
                  "\n*Kept 2025-01-02 03:04*\n\nFirst line\n\\# not a heading\n\n"
                  "| | |\n|---|---|\n| Main Lead | Ann |\n"
                  "| Number Of Participants In Scene | 1 |\n| Scene | Docks |\n\n")
            << c.What;
    }
}

// A scene of a code kept before, in any spelling of the code, is not kept twice.
// A set renamed takes its kept scenes along, their codes opening the same scenes under the new
// name; other sets' scenes and parts that cannot be read stay as they are, and renaming back
// gives back the file byte for byte.
TEST(KeptScenes, ARenamedSetTakesItsKeptScenesAlong) {
    TempDir dir;
    const Installation installation{dir.Path()};
    Scene fantasy = SceneWithLead("Elf", 7);
    fantasy.Recipe.SetName = "Fantasy";
    KeepScene(installation, SceneWithLead("Ann", 3), "2025-01-02 03:04", "a note");
    KeepScene(installation, fantasy, "2025-01-02 03:05", "");
    KeepScene(installation, SceneWithLead("Bob", 4), "2025-01-02 03:06", "");
    dir.Write(kKeptScenesFileName,
              dir.Read(kKeptScenesFileName) + "## Noir \xE2\x80\x94 NOT-A-CODE\n\nmine\n");
    const std::string before = dir.Read(kKeptScenesFileName);
    const auto rename = [&](const std::string& from, const std::string& to) {
        Transaction transaction(installation.Dir);
        StageKeptScenesRename(transaction, installation, from, to);
        transaction.Commit();
    };

    rename("NOIR", "Pulp"); // the index's letter case rule

    const KeptScenesFile after = ParseKeptScenes(dir.Read(kKeptScenesFileName));
    ASSERT_EQ(after.Scenes.size(), 4u);
    std::vector<std::string> sets;
    for (const KeptScene& scene : after.Scenes)
        sets.push_back(scene.Readable ? scene.SetName : "(unread)");
    EXPECT_EQ(sets, (std::vector<std::string>{"Pulp", "Fantasy", "Pulp", "(unread)"}));
    EXPECT_EQ(DecodeSceneCode(after.Scenes[0].Code).SetName, "Pulp");
    EXPECT_EQ(DecodeSceneCode(after.Scenes[0].Code).Seed, 3u);
    EXPECT_EQ(after.Scenes[0].Note, "a note");
    EXPECT_EQ(after.Scenes[1].Code, SceneCodeOf(fantasy));
    EXPECT_EQ(after.Scenes[3].Raw, "## Noir \xE2\x80\x94 NOT-A-CODE\n\nmine\n");

    rename("Pulp", "Noir");
    EXPECT_EQ(dir.Read(kKeptScenesFileName), before);

    // A set without kept scenes writes nothing, and no file is made.
    TempDir empty;
    Transaction transaction(empty.Path());
    StageKeptScenesRename(transaction, Installation{empty.Path()}, "Noir", "Pulp");
    transaction.Commit();
    EXPECT_FALSE(empty.Exists(kKeptScenesFileName));
}

TEST(KeptScenes, TheSameSceneIsKeptOnce) {
    TempDir dir;
    const Installation installation{dir.Path()};
    const Scene ann = SceneWithLead("Ann");
    EXPECT_FALSE(KeepScene(installation, ann, "t").AlreadyKept);
    const std::string once = dir.Read(kKeptScenesFileName);
    std::string lower = SceneCodeOf(ann);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    dir.Write(kKeptScenesFileName, once); // unchanged bytes stay
    const KeepResult again = KeepScene(installation, ann, "later");
    EXPECT_TRUE(again.AlreadyKept);
    EXPECT_EQ(again.KeptForSet, 1u);
    EXPECT_EQ(dir.Read(kKeptScenesFileName), once);
    EXPECT_NE(ReadKeptScenes(installation).Find(lower), nullptr);
    EXPECT_EQ(KeepMessage(again, "Noir"),
              "Already kept in Kept scenes.md \xE2\x80\x94 1 scene kept for Noir");
    const KeepResult other = KeepScene(installation, SceneWithLead("Bob", 2), "t");
    EXPECT_EQ(KeepMessage(other, "Noir"), "Kept in Kept scenes.md \xE2\x80\x94 2 scenes kept for Noir");
}

// What a person edited is read back; a part that is no kept scene stays byte for byte and is
// marked, and a change to one scene leaves every other byte as it was.
TEST(KeptScenes, AHandEditedFileIsReadBackAndNothingIsDropped) {
    const std::string ann = SceneCodeOf(SceneWithLead("Ann"));
    const std::string bob = SceneCodeOf(SceneWithLead("Bob", 2));
    const std::string dash = " \xE2\x80\x94 ";
    const std::string file =
        "# My scenes\r\n\r\nIntro I wrote.\r\n\r\n"
        // edited by hand, CR LF, a note of two lines, the kept line gone
        "## Noir" +
        dash + ann +
        "\r\n\r\nShe lies.\r\nHe knows.\r\n\r\n"
        "| | |\r\n|---|---|\r\n| Main Lead | Ann \\| Co |\r\n\r\n"
        // a damaged code: kept as it is
        "## Noir" +
        dash +
        "ZZZZ-ZZZZ\n\nsomething\n\n"
        // the earlier layout: heading with the time, code after the table
        "## Noir, 2025-01-02 03:04\r\n\r\n| | |\r\n|---|---|\r\n| Main Lead | Bob |\r\n\r\n"
        "Code: `" +
        bob +
        "`\r\n"
        // a heading of the writer's own
        "## Ideas\nmore\n";
    const KeptScenesFile parsed = ParseKeptScenes(file);
    EXPECT_EQ(parsed.Preamble, "# My scenes\r\n\r\nIntro I wrote.\r\n\r\n");
    ASSERT_EQ(parsed.Scenes.size(), 4u);
    const KeptScene& first = parsed.Scenes[0];
    EXPECT_TRUE(first.Readable);
    EXPECT_EQ(first.SetName, "Noir");
    EXPECT_EQ(first.Note, "She lies.\nHe knows.");
    ASSERT_EQ(first.Rows.size(), 1u);
    EXPECT_EQ(MarkdownCellText(first.Rows[0].Value, true), "Ann | Co");
    EXPECT_FALSE(parsed.Scenes[1].Readable);
    EXPECT_EQ(parsed.Scenes[1].Line, 14u);
    EXPECT_TRUE(parsed.Scenes[2].Readable);
    EXPECT_EQ(parsed.Scenes[2].When, "2025-01-02 03:04");
    EXPECT_EQ(parsed.Scenes[2].Key(), bob);
    EXPECT_EQ(parsed.Scenes[2].Note, "");
    EXPECT_FALSE(parsed.Scenes[3].Readable);
    EXPECT_EQ(parsed.CountFor("noir"), 2u);
    EXPECT_EQ(FormatKeptScenes(parsed), file);

    // A note changed on the first scene rewrites that scene only.
    TempDir dir;
    dir.Write(kKeptScenesFileName, file);
    ChangeKeptScenes(Installation{dir.Path()}, [&](KeptScenesFile& kept) {
        KeptScene* scene = kept.Find(ann);
        ASSERT_NE(scene, nullptr);
        scene->Note = "Only she lies.";
        scene->Changed = true;
    });
    const std::string after = dir.Read(kKeptScenesFileName);
    const size_t damaged = file.find("## Noir" + dash + "ZZZZ");
    EXPECT_EQ(after.substr(0, parsed.Preamble.size()), parsed.Preamble);
    EXPECT_EQ(after.substr(after.size() - (file.size() - damaged)), file.substr(damaged));
    const KeptScenesFile reread = ReadKeptScenes(Installation{dir.Path()});
    EXPECT_EQ(reread.Find(ann)->Note, "Only she lies.");
    EXPECT_EQ(reread.Find(ann)->Rows.size(), 1u);
}

// Something in the way of the file: the keep fails with the file's name and nothing is written.
TEST(KeptScenes, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    dir.MakeDir(kKeptScenesFileName);
    try {
        KeepScene(Installation{dir.Path()}, SceneWithLead("Ann"), "t");
        FAIL() << "kept over a folder";
    } catch (const QuorvaneError& e) {
        EXPECT_NE(std::string(e.what()).find(kKeptScenesFileName), std::string::npos) << e.what();
    }
    EXPECT_TRUE(DirectoryExists(dir / kKeptScenesFileName));
}

// Each keep reads, appends and replaces the file: two programs keeping at once would each replace
// the file with their own scene added to what they read, losing the other's, were it not for the
// installation lock.
TEST(KeptScenes, KeepsFromTwoProcessesAtOnceLoseNoScene) {
    TempDir dir;
    // A large file keeps each keep busy long enough for the two programs' keeps to overlap.
    dir.Write(kKeptScenesFileName, "# Kept scenes\n" + std::string(4u << 20, 'x') + "\n");
    constexpr int kKeeps = 4;
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int status = 0;
            try {
                for (int i = 0; i < kKeeps; ++i)
                    KeepScene(Installation{dir.Path()},
                              SceneWithLead("Lead" + std::to_string(c) + "x" + std::to_string(i),
                                            static_cast<uint32_t>(c * 100 + i)),
                              "now");
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string kept = dir.Read(kKeptScenesFileName);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeeps; ++i) {
            const std::string lead = "Lead" + std::to_string(c) + "x" + std::to_string(i);
            EXPECT_NE(kept.find("| Main Lead | " + lead + " |"), std::string::npos) << lead;
        }
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

// Copied or exported, a kept scene's pictures still lead to their files.
TEST(KeptScenes, PicturesFollowTheTextWhereverItGoes) {
    struct Case {
        std::string to;
        std::string cell;
    } cases[] = {
        {"", "![a](/inst/Sets/Noir/a%20b.png) Ann"},
        {"/inst/", "![a](Sets/Noir/a%20b.png) Ann"},
        {"/home/me/", "![a](../../inst/Sets/Noir/a%20b.png) Ann"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RebasePictures("![a](Sets/Noir/a%20b.png) Ann", "/inst/", c.to), c.cell) << c.to;
    // Absolute paths and addresses stay as they are.
    EXPECT_EQ(RebasePictures("![a](/x/y.png) ![b](http://e/z.png)", "/inst/", "/home/"),
              "![a](/x/y.png) ![b](http://e/z.png)");
}

} // namespace
} // namespace quorvane
