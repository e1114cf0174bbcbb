// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneGenerator.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

namespace {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quorvane-cli with the arguments, capturing its standard output and error in files.
CliResult RunCli(const std::vector<std::string>& args) {
    TempDir capture;
    const std::string outPath = capture / "out", errPath = capture / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        std::vector<char*> argv;
        std::string program = QUORVANE_CLI_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    CliResult result;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    result.out = capture.Read("out");
    result.err = capture.Read("err");
    return result;
}

// An installation with the set "Demo": two sections, three detail lists.
class GenerateCli : public ::testing::Test {
protected:
    GenerateCli() {
        dir_.Write("sets_info.sets", "Demo\r\n");
        dir_.Write("Sets/Demo/Demo.set",
                   "[Main]\r\nSetName=Demo\r\nNumberOfSets=1\r\nMaleFilename=male.txt\r\n"
                   "SexFilename=sex.txt\r\nSituationFilename=situations.txt\r\n\r\n"
                   "[Sections]\r\nItem0=Heroes\r\nFilename0=heroes.txt\r\n"
                   "Item1=Villains\r\nFilename1=villains.txt\r\n");
        dir_.Write("Sets/Demo/male.txt", CrLf({"Max", "Moritz", "Mia"}));
        dir_.Write("Sets/Demo/sex.txt", CrLf({"Hot tub & wine", "Slow dance", "Kiss"}));
        dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach", "Castle", "Tavern"}));
        dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "", "Cara", "Dora"}));
        dir_.Write("Sets/Demo/villains.txt", CrLf({"Vic", "Vera", "Vlad"}));
    }

    CliResult Run(std::vector<std::string> args, const std::string& set = "Demo") const {
        args.insert(args.begin(), {"generate", "--dir", dir_.Path(), "--set", set});
        return RunCli(args);
    }

    // What the core gives for the same set, options and seed, report after report.
    std::string Expected(SceneOptions options, uint32_t seed, int count = 1) const {
        const std::string setsDir = dir_ / "Sets/";
        TSetsRecord set;
        const LoadSetResult loaded = LoadSet(setsDir, SetDefinitionPath(setsDir, "Demo"), set);
        options.SetDirectory = SetDirectory(setsDir, "Demo");
        options.SectionChecked.resize(loaded.SectionNames.size(), false);
        RandomSource random(seed);
        std::string text;
        for (int i = 0; i < count; ++i)
            text += GenerateScene(options, set, loaded.MainLeads, random).Text();
        return text;
    }

    TempDir dir_;
};

} // namespace

TEST_F(GenerateCli, PrintsExactlyTheReportsOfTheCore) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(SceneOptions&)> options;
        uint32_t seed;
        int count;
    };
    const Case cases[] = {
        {{}, [](SceneOptions& o) { o.MainLeadIndex = 0; }, 0, 1},
        {{"--sections", "all", "--harem", "3", "--count", "9", "--lead", "2"},
         [](SceneOptions& o) {
             o.SectionChecked = {true, true};
             o.Harem = true;
             o.HaremCount = 3;
             o.MainLeadIndex = 2;
         },
         4294967295u,
         4},
        {{"--sections", "1", "--harem", "4", "--in-total", "--random-lead", "--sexual-for-each",
          "--no-setting", "--no-table-colors", "--no-item-colors", "--search-host", "search.example"},
         [](SceneOptions& o) {
             o.SectionChecked = {false, true};
             o.Harem = true;
             o.HaremCount = 4;
             o.InTotal = true;
             o.RandomMainLead = true;
             o.SexualForEach = true;
             o.GenerateSetting = false;
             o.UseTableColors = false;
             o.UseItemColors = false;
             o.SearchHost = "search.example";
         },
         7,
         2},
        {{"--sections", "0,0", "--no-sexual", "--lead", "1"},
         [](SceneOptions& o) {
             o.SectionChecked = {true, false};
             o.GenerateSexual = false;
             o.MainLeadIndex = 1;
         },
         12345,
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--seed", std::to_string(c.seed), "--count", std::to_string(c.count)});
        SceneOptions options;
        options.MainLeadIndex = 0;
        c.options(options);
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, Expected(options, c.seed, c.count)) << c.seed;
    }
}

TEST_F(GenerateCli, SearchHostComesFromTheWindowSettingsFile) {
    dir_.Write("quorvane.config", "[Main]\r\nCboSets=0\r\n\r\n[Links]\r\nSearchHost=search.example\r\n");
    CliResult result = Run({"--seed", "1"});
    EXPECT_NE(result.out.find("\"http://search.example/search?q="), std::string::npos) << result.out;
    result = Run({"--seed", "1", "--search-host", "other.example"});
    EXPECT_NE(result.out.find("\"http://other.example/search?q="), std::string::npos) << result.out;
    dir_.Write("quorvane.config", "[Main]\r\nCboSets=0\r\n");
    result = Run({"--seed", "1"});
    EXPECT_NE(result.out.find("\"http://www.bing.com/search?q="), std::string::npos) << result.out;
}

TEST_F(GenerateCli, OutputFileIsWrittenWholeOrNotAtAll) {
    const std::string file = dir_ / "scene.html";
    CliResult result = Run({"--seed", "9", "--count", "2", "-o", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    SceneOptions options;
    options.MainLeadIndex = 0;
    EXPECT_EQ(dir_.Read("scene.html"), Expected(options, 9, 2));

    // A failing report leaves the earlier file as it was.
    const std::string before = dir_.Read("scene.html");
    dir_.Write("Sets/Demo/situations.txt", "");
    result = Run({"--seed", "9", "--output", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "List index (0) out of bounds\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir_.Read("scene.html"), before);

    // A folder where the file should be.
    dir_.MakeDir("folder.html");
    dir_.Write("Sets/Demo/situations.txt", "Beach\r\n");
    result = Run({"-o", dir_ / "folder.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Unable to create file \"" + (dir_ / "folder.html") + "\"\n");
}

TEST_F(GenerateCli, ErrorsGoToStandardErrorWithStatusOne) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::vector<std::string> args;
        std::string message;
        std::string set = "Demo";
    };
    const Case cases[] = {
        {"missing section list",
         [this] { ::unlink((dir_ / "Sets/Demo/villains.txt").c_str()); },
         {"--sections", "all"},
         "Unable to open file \"" + (dir_ / "Sets/Demo/villains.txt") + "\""},
        {"empty sexual list",
         [this] { dir_.Write("Sets/Demo/sex.txt", ""); },
         {},
         "List index (0) out of bounds"},
        {"lead past the entries", [] {}, {"--lead", "3"}, "List index (3) out of bounds"},
        {"missing main-lead list",
         [this] { ::unlink((dir_ / "Sets/Demo/male.txt").c_str()); },
         {},
         "Unable to open file \"" + (dir_ / "Sets/Demo/male.txt") + "\""},
        {"unknown set", [] {}, {}, "Unable to open file \"" + (dir_ / "Sets/Nope/Nope.set") + "\"", "Nope"},
    };
    for (const Case& c : cases) {
        c.arrange();
        const CliResult result = Run(c.args, c.set);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, c.message + "\n") << c.what;
    }
}

TEST_F(GenerateCli, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--harem", "0"},
        {"--harem", "101"},
        {"--harem", "x"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "0x10"},
        {"--count", "0"},
        {"--lead", "-1"},
        {"--sections", "2"},
        {"--sections", "0,,1"},
        {"--sections", "some"},
        {"--search-host", ""},
        {"--bogus"},
        {"--dir", dir_ / "nowhere"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_NE(result.err, "") << args[0];
    }
    EXPECT_EQ(Run({}, "../Sets/Demo").status, 2);
    const CliResult noSet = RunCli({"generate", "--dir", dir_.Path()});
    EXPECT_EQ(noSet.status, 2);
    EXPECT_NE(noSet.err.find("--set"), std::string::npos);
}

TEST_F(GenerateCli, SeedsAreDecimalAndLeadingZerosAreIgnored) {
    const std::vector<std::string> many = {"--sections", "all", "--harem", "3", "--count", "5", "--seed"};
    auto withSeed = [&](const std::string& seed) {
        std::vector<std::string> args = many;
        args.push_back(seed);
        return Run(args).out;
    };
    EXPECT_EQ(withSeed("010"), withSeed("10"));
    EXPECT_NE(withSeed("010"), withSeed("8"));
}

TEST_F(GenerateCli, HelpDescribesTheOptions) {
    const CliResult result = RunCli({"generate", "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option :
         {"--set", "--dir", "--sections", "--harem", "--in-total", "--lead", "--random-lead", "--no-sexual",
          "--sexual-for-each", "--no-setting", "--no-table-colors", "--no-item-colors", "--seed", "--count",
          "-o,--output", "--search-host"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}
