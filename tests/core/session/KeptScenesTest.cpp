// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/setstore/SetFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane {
namespace {

using test::TempDir;

Scene SceneWithLead(const std::string& lead) {
    Scene scene;
    scene.Recipe.SetName = "Noir";
    scene.MainLead = lead;
    scene.Setting = "Docks";
    return scene;
}

// Whatever the file held, the kept scene starts on lines of its own and nothing before it changes.
TEST(KeptScenes, EachSceneStartsOnItsOwnLinesAfterWhatTheFileHeld) {
    struct Case {
        const char* What;
        std::optional<std::string> Before;
        std::string Start; // of the file after the keep
    } cases[] = {
        {"no file yet", std::nullopt, "# Kept scenes\r\n\r\n## Noir, 2025-01-02 03:04\r\n"},
        {"as the program wrote it", "# Kept scenes\r\n",
         "# Kept scenes\r\n\r\n## Noir, 2025-01-02 03:04\r\n"},
        {"edited and saved without a final line end", "# Kept scenes\r\n\r\nmy notes",
         "# Kept scenes\r\n\r\nmy notes\r\n\r\n## Noir, 2025-01-02 03:04\r\n"},
        {"edited with LF line ends", "# Mine\nnotes\n", "# Mine\nnotes\n\r\n## Noir, 2025-01-02 03:04\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.Before)
            dir.Write(kKeptScenesFileName, *c.Before);
        AppendKeptScene(Installation{dir.Path()}, SceneWithLead("Ann"), "2025-01-02 03:04");
        const std::string kept = dir.Read(kKeptScenesFileName);
        EXPECT_EQ(kept.substr(0, c.Start.size()), c.Start) << c.What;
        EXPECT_NE(kept.find("| Main Lead | Ann |", c.Start.size()), std::string::npos) << c.What;
    }
}

// Each keep reads, appends and replaces the file: two programs keeping at once would each replace
// the file with their own scene added to what they read, losing the other's, were it not for the
// installation lock.
TEST(KeptScenes, KeepsFromTwoProcessesAtOnceLoseNoScene) {
    TempDir dir;
    // A large file keeps each keep busy long enough for the two programs' keeps to overlap.
    dir.Write(kKeptScenesFileName, "# Kept scenes\r\n" + std::string(4u << 20, 'x') + "\r\n");
    constexpr int kKeeps = 4;
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int status = 0;
            try {
                for (int i = 0; i < kKeeps; ++i)
                    AppendKeptScene(Installation{dir.Path()},
                                    SceneWithLead("Lead" + std::to_string(c) + "x" + std::to_string(i)),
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
