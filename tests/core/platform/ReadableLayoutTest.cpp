// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLayout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using test::TempDir;

// An installed layout in a scratch folder: defaults in defaults/, the writer's folders in home/.
InstallationLayout InstalledIn(const TempDir& root) {
    root.Write("defaults/sets_info.sets", "Alpha\r\n");
    root.Write("defaults/Sets/Alpha/Alpha.set", "[Main]\r\n");
    root.Write("defaults/quorvane.config", "[Links]\r\nSearchHost=example.org\r\n");
    // Filled in by hand, so that the data and settings folders sit side by side under home/ and a
    // test can block one without the other.
    InstallationLayout l;
    l.Mode = InstallationMode::Installed;
    l.ProgramDir = root / "bin/";
    l.DefaultDataDir = root / "defaults/";
    l.DefaultSettingsFile = root / "defaults/quorvane.config";
    l.PagesDir = l.DefaultDataDir;
    l.StartPage = l.PagesDir + "quorvane.html";
    l.DataDir = root / "home/data/";
    l.SettingsFile = root / "home/config/quorvane.config";
    return l;
}

TEST(ReadableLayout, AHomeThatCannotBeWrittenReadsTheDefaultsAndSaysWhy) {
    // The two flags are separate because sets and settings fall back on their own: a writer's sets
    // can stay in use while the settings come from the defaults.
    struct Case {
        const char* Name;
        std::vector<std::string> Files; // written before, as rel=content pairs' names
        std::string Problem;            // "" for none; @ stands for the scratch folder
        bool FromDefaults;
        bool SettingsFromDefaults;
    };
    // In the first case both folders are blocked, and the settings file is the one reported. In
    // the second the writer has an index, so only the settings fall back.
    const Case cases[] = {
        {"home is a file",
         {"home"},
         "Unable to create file \"@home/config/quorvane.config\": Not a directory",
         true,
         true},
        {"writer's sets, no settings folder",
         {"home/data/sets_info.sets", "home/config"},
         "Unable to create file \"@home/config/quorvane.config\": Not a directory",
         false,
         true},
        {"writable", {}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir root;
        const InstallationLayout layout = InstalledIn(root);
        // Each name becomes a regular file, which blocks any folder needed at that path.
        for (const std::string& rel : c.Files)
            root.Write(rel, "Mine\r\n");
        // Taken after the obstacles are in place, so it holds what a failed start must leave
        // untouched.
        const auto before = root.Contents();
        const ReadableLayout r = PrepareUserDataForReading(layout);
        std::string problem = c.Problem;
        // The scratch path is known only at run time; it brings its own closing slash, so "@home"
        // becomes a full path.
        if (const size_t at = problem.find('@'); at != std::string::npos)
            problem.replace(at, 1, root.Path());
        EXPECT_EQ(r.Problem, problem);
        EXPECT_EQ(r.FromDefaults, c.FromDefaults);
        EXPECT_EQ(r.Layout.DataDir, c.FromDefaults ? layout.DefaultDataDir : layout.DataDir);
        EXPECT_EQ(r.Layout.SettingsFile,
                  c.SettingsFromDefaults ? layout.DefaultSettingsFile : layout.SettingsFile);
        if (!problem.empty()) {
            EXPECT_EQ(root.Contents(), before) << "nothing is written or replaced";
            // The message shown to the writer must carry the reason word for word.
            EXPECT_NE(CannotSaveMessage(r).find(problem), std::string::npos);
        } else {
            EXPECT_EQ(root.Read("home/data/sets_info.sets"), "Alpha\r\n");
        }
    }
}

TEST(ReadableLayout, PortableIsLeftAsItIs) {
    TempDir dir;
    // The folder is empty, without even an index, and must still be empty after the call.
    const InstallationLayout portable = PortableLayout(dir.Path());
    const ReadableLayout r = PrepareUserDataForReading(portable);
    EXPECT_EQ(r.Problem, "");
    EXPECT_EQ(r.Layout.DataDir, portable.DataDir);
    EXPECT_TRUE(dir.Contents().empty());
}

} // namespace
} // namespace quorvane
