// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"
#include "support/GenerateScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

namespace {

// Status stays -1 when the fork or the wait fails or a signal ends the child, so it can't be
// mistaken for an exit code. A child that can't redirect its output or start the program reports
// 127.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quorvane-cli with the arguments, capturing its standard output and error in files.
CliResult RunCli(const std::vector<std::string>& args) {
    TempDir capture;
    const std::string outPath = capture / "out", errPath = capture / "err";
    // The child leaves through _exit on its failure paths, so it never returns into the test
    // runner or flushes stdio buffers copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptors 1 and 2 now point at the capture files, and execv keeps them open, so the
        // program's output lands there without a pipe that could fill up and block.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        std::vector<char*> argv;
        std::string program = QUORVANE_CLI_PATH;
        argv.push_back(program.data());
        // execv wants writable char pointers, while args is const. The copies are complete before
        // their addresses are taken, so no later growth of the vector can move the strings, and
        // they live until execv.
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        // execv finds the end of the arguments by this null pointer. It returns only on failure,
        // which is why the exit with 127 follows it directly.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    CliResult result;
    int wstatus = 0;
    // Waiting comes before the files are read, as they are complete only once the child has ended.
    // The exit code is taken only after a normal exit.
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    result.out = capture.Read("out");
    result.err = capture.Read("err");
    return result;
}

// An installation with the set "Demo": two sections, three detail lists.
class GenerateCli : public ::testing::Test {
protected:
    // NumberOfSets is the highest section index, not the count: 1 here stands for Item0 and Item1,
    // and Expected adds one to it. Tests rely on the exact entries and their order, for example on
    // Max being lead 0.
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
        // The blank entry is in the middle on purpose of the checks: the deck test expects just
        // the four names to be dealt from this list.
        dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "", "Cara", "Dora"}));
        dir_.Write("Sets/Demo/villains.txt", CrLf({"Vic", "Vera", "Vlad"}));
    }

    // The common arguments go in front, so whatever a test passes comes after them. Tests of
    // --code call RunCli instead, because --set excludes --code.
    CliResult Run(std::vector<std::string> args, const std::string& set = "Demo") const {
        args.insert(args.begin(), {"generate", "--dir", dir_.Path(), "--set", set});
        return RunCli(args);
    }

    // What the core gives for the same set, options and run seed: scene n drawn from its own
    // seed, the whole rendered as one document.
    std::string Expected(SceneOptions options, uint32_t seed, int count = 1,
                         SceneFormat format = SceneFormat::Html) const {
        const std::string setsDir = dir_ / "Sets/";
        const SceneSet set = LoadSceneSet(setsDir, "Demo");
        options.SetDirectory = SetDirectory(setsDir, "Demo");
        // Options that name fewer sections than the set has are padded with false. For Demo the
        // size becomes 1 + 1 = 2, so an empty selection turns into {false, false}.
        options.SectionChecked.resize(static_cast<size_t>(set.Record.NumberOfSets + 1), false);
        std::vector<Scene> scenes;
        // Each scene has a seed derived from the run's seed and its own number, so scene 2 doesn't
        // depend on how many random numbers scenes 0 and 1 used.
        for (int n = 0; n < count; ++n)
            scenes.push_back(DrawScene(set, options, SceneSeed(seed, static_cast<uint64_t>(n))));
        const std::string text = DocumentText(format, RenderScenes(format, scenes));
        // This second check ties the two ways of drawing together: scene 0 of a run must equal the
        // report that GenerateScene draws straight from the run's seed. It is limited to one HTML
        // scene, the form in which the two texts can be compared.
        if (count == 1 && format == SceneFormat::Html) {
            // One scene is today's report of the run's seed.
            RandomSource random(seed);
            EXPECT_EQ(text, GenerateScene(options, set.Record, set.MainLeads, random).Text());
        }
        return text;
    }

    // Takes the last code in the text, so for a run of several scenes it is that of the final one.
    // In "Code: ABCD\n" the label starts at 0 and the newline is at 10, giving 10 - 0 - 6 = 4
    // characters. Without a label the result is empty, which callers check where they depend on
    // it.
    static std::string CodeOf(const std::string& text) {
        const size_t at = text.rfind("Code: ");
        return at == std::string::npos ? "" : text.substr(at + 6, text.find('\n', at) - at - 6);
    }

    // The test framework builds a new fixture object for each test, so a test may rewrite or
    // delete files here without affecting another.
    TempDir dir_;
};

} // namespace

// Each case pairs command-line arguments with the core options they should amount to, and the
// program's output must equal the text the core renders in this process, byte for byte.
TEST_F(GenerateCli, PrintsExactlyTheReportsOfTheCore) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(SceneOptions&)> options;
        uint32_t seed;
        int count;
    };
    // The seeds include both ends of the 32-bit range, 0 and 4294967295, so a signed or narrowed
    // conversion in the program would show up as different text.
    const Case cases[] = {
        {{},
         [](SceneOptions& o) {
             // With no lead option the program draws the lead at random, which replaces the index
             // 0 set by the loop below.
             o.RandomMainLead = true;
             o.MainLeadIndex = -1;
         },
         0,
         1},
        {{"--lead", "1"}, [](SceneOptions& o) { o.MainLeadIndex = 1; }, 3, 1},
        {{"--sections", "all", "--harem", "3", "--count", "9", "--lead", "2"},
         [](SceneOptions& o) {
             // The arguments of this case hold --count 9, but the loop appends --count 4 and four
             // scenes are expected, so a repeated option takes its last value.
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
             // Index 1 alone selects the second section, so the first stays false. The remaining
             // lines turn each switch of the command line into its option, the --no- forms setting
             // a default to false.
             o.SectionChecked = {false, true};
             o.Harem = true;
             o.HaremCount = 4;
             o.InTotal = true;
             o.RandomMainLead = true;
             o.MainLeadIndex = -1;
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
             // Naming section 0 twice selects it once; the duplicate is neither an error nor a
             // second row.
             o.SectionChecked = {true, false};
             o.GenerateSexual = false;
             o.MainLeadIndex = 1;
         },
         12345,
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Seed and count go last so that they override a value in the case's own arguments.
        args.insert(args.end(), {"--seed", std::to_string(c.seed), "--count", std::to_string(c.count)});
        SceneOptions options;
        // Index 0 is the starting point for the options, and each case then sets its own lead or a
        // random one.
        options.MainLeadIndex = 0;
        c.options(options);
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        // Standard error must be empty as well, since a successful run without warnings says
        // nothing there.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, Expected(options, c.seed, c.count)) << c.seed;
    }
}

// Commands that compare no names in the user's locale never load the collation library, also
// on a set stored under the imported spelling of its file; a look-up that does need it loads it.
TEST_F(GenerateCli, OnlyCommandsThatCollateLoadTheCollationLibrary) {
    // An ASSERT, because without the rename the cases below would run on the ordinary spelling and
    // prove nothing about the other one.
    ASSERT_EQ(::rename((dir_ / "Sets/Demo/Demo.set").c_str(), (dir_ / "Sets/Demo/Demo.Set").c_str()), 0);
    const std::string d = dir_.Path();
    struct Case {
        std::vector<std::string> args;
        // Whether the library is expected to be loaded. The two generate cases differ only in
        // --harem 2, and the two listings by set name only in the letter case of the name.
        bool collates;
    } cases[] = {
        {{"where"}, false},
        {{"--dir", d, "sets"}, false},
        {{"sections", "--dir", d, "--set", "Demo"}, false},
        {{"generate", "--dir", d, "--set", "Demo", "--sections", "all", "--seed", "3"}, false},
        {{"generate", "--dir", d, "--set", "Demo", "--sections", "all", "--seed", "3", "--harem", "2"}, true},
        {{"sections", "--dir", d, "--set", "demo"}, true}, // the folder is "Demo"
    };
    // The dynamic loader names every library it loads, at start or later.
    ::setenv("LD_DEBUG", "files", 1);
    // The variable reaches the program because execv passes on the current environment, and the
    // loader's lines arrive in the captured standard error. The checks are EXPECTs, so a failure
    // doesn't skip the unsetenv after the loop; left set, the variable would fill the standard
    // error that later tests compare.
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err.find("libicui18n") != std::string::npos, c.collates)
            << testing::PrintToString(c.args);
    }
    ::unsetenv("LD_DEBUG");
}

// Three sources of the host are tried in order of precedence: the option wins over the settings
// file, and the file wins over the built-in default.
TEST_F(GenerateCli, SearchHostComesFromTheWindowSettingsFile) {
    dir_.Write("quorvane.config", "[Main]\r\nCboSets=0\r\n\r\n[Links]\r\nSearchHost=search.example\r\n");
    CliResult result = Run({"--seed", "1"});
    EXPECT_NE(result.out.find("\"http://search.example/search?q="), std::string::npos) << result.out;
    result = Run({"--seed", "1", "--search-host", "other.example"});
    EXPECT_NE(result.out.find("\"http://other.example/search?q="), std::string::npos) << result.out;
    // Without the Links section the file has no host to give, so the default is used even though
    // the file exists.
    dir_.Write("quorvane.config", "[Main]\r\nCboSets=0\r\n");
    result = Run({"--seed", "1"});
    EXPECT_NE(result.out.find("\"http://www.bing.com/search?q="), std::string::npos) << result.out;
}

TEST_F(GenerateCli, OutputFileIsWrittenWholeOrNotAtAll) {
    const std::string file = dir_ / "scene.html";
    CliResult result = Run({"--seed", "9", "--count", "2", "-o", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The index is left at its default here, since a random lead is what a run without --lead
    // gives.
    SceneOptions options;
    options.RandomMainLead = true;
    EXPECT_EQ(dir_.Read("scene.html"), Expected(options, 9, 2));

    // A failing report leaves the earlier file as it was.
    const std::string before = dir_.Read("scene.html");
    // An empty list leaves nothing to draw, so the report fails after the options were accepted.
    // The old content has to survive, which means the target can't be truncated before the report
    // is finished.
    dir_.Write("Sets/Demo/situations.txt", "");
    result = Run({"--seed", "9", "--output", file});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "List index (0) out of bounds\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir_.Read("scene.html"), before);

    // A folder where the file should be.
    dir_.MakeDir("folder.html");
    // The list gets an entry again so that the scene can be drawn and the error comes from writing
    // the output. With the list still empty, the earlier index error would hide it.
    dir_.Write("Sets/Demo/situations.txt", "Beach\r\n");
    result = Run({"-o", dir_ / "folder.html"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Unable to create file \"" + (dir_ / "folder.html") + "\": Is a directory\n");
}

TEST_F(GenerateCli, AHostileEntryLosesItsActiveContentInEveryRowAndOutput) {
    // The entry ends in a plain x, the visible text left once the markup is gone. The two numbered
    // calls tell the script element and the event attribute apart in a failure.
    const std::string hostile = "<script>alert(1)</script><img src=x onerror=alert(2)>x";
    for (const char* list : {"male.txt", "sex.txt", "situations.txt", "heroes.txt", "villains.txt"})
        dir_.Write(std::string("Sets/Demo/") + list, CrLf({hostile}));
    // The runs cover single and repeated rows, several scenes, and the formats other than HTML, as
    // the payload must be gone from those too.
    const std::vector<std::string> runs[] = {
        {"--sections", "0"},
        {"--sections", "all", "--harem", "2", "--sexual-for-each"},
        {"--sections", "all", "--count", "3"},
        {"--sections", "all", "--format", "markdown"},
        {"--sections", "all", "--format", "text"},
    };
    for (const std::vector<std::string>& args : runs) {
        // No seed is needed: each list holds just this one entry, so whatever is drawn puts it in
        // the row.
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 0) << args[1] << result.err;
        EXPECT_NE(result.out.find('x'), std::string::npos) << args[1];
        for (const char* payload : {"alert(1)", "alert(2)"})
            EXPECT_EQ(result.out.find(payload), std::string::npos) << args.back() << ": " << result.out;
    }
}

TEST_F(GenerateCli, ErrorsGoToStandardErrorWithStatusOne) {
    struct Case {
        std::string what;
        // Prepares the files just before the program runs, so it is a function rather than data.
        std::function<void()> arrange;
        std::vector<std::string> args;
        std::string message;
        // Placed last with a default value, so that a case names a set only when it isn't Demo.
        std::string set = "Demo";
    };
    // The cases share one folder and their changes add up: villains.txt stays deleted and sex.txt
    // stays empty for those that follow. Order therefore matters. The lead case still expects
    // index 3 and not 0, so the lead has to fail before the empty list is reached; male.txt has
    // the indexes 0 to 2, making 3 the first one past its end.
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
        // A failure must leave standard output empty, so that a redirected output never holds half
        // a report.
        const CliResult result = Run(c.args, c.set);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.err, c.message + "\n") << c.what;
    }
}

TEST_F(GenerateCli, UsageErrorsExitWithTwo) {
    // Several values sit just past a limit: 0 and 101 for --harem, 4294967296 for a 32-bit seed,
    // and section 2 in a set whose last index is 1. Others are malformed, such as the hexadecimal
    // seed or the empty item in "0,,1". They exit with 2, unlike the status 1 for files and lists
    // that fail.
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
        // --bogus stands alone without a value, so the second argument is printed only if there is
        // one.
        EXPECT_EQ(result.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_NE(result.err, "") << args[0];
    }
    // The path would lead back to the existing set, yet it is refused as a usage error, because a
    // set is given by name and not by path.
    EXPECT_EQ(Run({}, "../Sets/Demo").status, 2);
    // Calls RunCli directly, since Run would add the very option that is left out here.
    const CliResult noSet = RunCli({"generate", "--dir", dir_.Path()});
    EXPECT_EQ(noSet.status, 2);
    EXPECT_NE(noSet.err.find("--set"), std::string::npos);
}

TEST_F(GenerateCli, SeedsAreDecimalAndLeadingZerosAreIgnored) {
    // The list ends in --seed, so the value pushed by the helper becomes its argument. Five scenes
    // with several participants make it very unlikely that two different seeds give the same text.
    const std::vector<std::string> many = {"--sections", "all", "--harem", "3", "--count", "5", "--seed"};
    auto withSeed = [&](const std::string& seed) {
        std::vector<std::string> args = many;
        args.push_back(seed);
        return Run(args).out;
    };
    EXPECT_EQ(withSeed("010"), withSeed("10"));
    // Read as octal, "010" would be 8. Equality with "10" and difference from "8" together show
    // that it is read as decimal.
    EXPECT_NE(withSeed("010"), withSeed("8"));
}

TEST_F(GenerateCli, HelpDescribesTheOptions) {
    const CliResult result = RunCli({"generate", "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option :
         {"--set", "--dir", "--sections", "--harem", "--in-total", "--lead", "--random-lead", "--no-sexual",
          "--sexual-for-each", "--no-setting", "--no-table-colors", "--no-item-colors", "--seed", "--count",
          "-o,--output", "--search-host", "--format", "--code", "--reroll"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST_F(GenerateCli, FormatsGiveTheRenderersOutput) {
    SceneOptions options;
    options.SectionChecked = {true, true};
    options.Harem = true;
    options.HaremCount = 2;
    options.RandomMainLead = true;
    const std::vector<std::string> args = {"--sections", "all", "--harem", "2",
                                           "--seed",     "5",   "--count", "3"};
    // The arguments and options stay the same and only the format changes, so a difference in the
    // text can come from the renderer alone. The expected text uses the core's renderer for that
    // format.
    for (const auto& [name, format] :
         {std::pair{"html", SceneFormat::Html}, std::pair{"text", SceneFormat::Text},
          std::pair{"markdown", SceneFormat::Markdown}}) {
        std::vector<std::string> withFormat = args;
        withFormat.insert(withFormat.end(), {"--format", name});
        const CliResult result = Run(withFormat);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, Expected(options, 5, 3, format)) << name;
    }
    // Without --lead every scene draws its own main lead.
    const std::string many = Run({"--seed", "1", "--count", "20", "--format", "text"}).out;
    // Collects the distinct lead lines of twenty scenes. The set drops repeats, and its size must
    // reach 3, the number of entries in male.txt. The seed is fixed, so the outcome doesn't vary
    // between runs.
    std::set<std::string> leads;
    for (size_t at = many.find("Main Lead: "); at != std::string::npos; at = many.find("Main Lead: ", at + 1))
        leads.insert(many.substr(at, many.find('\n', at) - at));
    EXPECT_EQ(leads.size(), 3u) << many;
}

TEST_F(GenerateCli, CodeMakesTheSceneAgainAndReRollsOneRow) {
    // Section names are matched without regard to letter case, so "VILLAINS" selects Villains.
    const std::vector<std::string> options = {"--sections", "Heroes,VILLAINS", "--harem",
                                              "2",          "--seed",          "77"};
    std::vector<std::string> args = options;
    args.insert(args.end(), {"--format", "text", "--count", "4"});
    const std::string scenes = Run(args).out;
    // The fourth scene alone, from its code, in every format.
    const std::string code = CodeOf(scenes);
    ASSERT_FALSE(code.empty()) << scenes;
    // The scene built here in this process from the code is the reference for the command's output
    // and the starting point for the re-rolls below.
    const SceneFromCode made = MakeSceneFromCode(code, dir_ / "Sets/", "www.bing.com");
    CliResult result = RunCli({"generate", "--dir", dir_.Path(), "--code", code, "--format", "text"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Scenes in text format are separated by an empty line, so the last one starts two characters
    // after the final "\n\n".
    EXPECT_EQ(result.out, scenes.substr(scenes.rfind("\n\n") + 2));
    // Typed in lower case with blanks, and with --dir before the command name.
    std::string typed = code;
    // Dashes become blanks and letters lower case, the way a person might type a code. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char& c : typed)
        c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // No format is given, so the output is HTML and is compared with the HTML report of the same
    // scene.
    result = RunCli({"--dir", dir_.Path(), "generate", "--code", typed});
    EXPECT_EQ(result.out, RenderReport(made.Scene).Text());

    struct Case {
        std::vector<std::string> rows;
        std::vector<SceneRowId> expected;
    };
    // Participants are counted from 1 on the command line and from 0 in the core, while sections
    // count from 0 in both: "Villains:2" is participant 1 of section 1, and "0:1" is participant 0
    // of section 0. A bare name or index means the whole section.
    const Case cases[] = {
        {{"lead"}, {SceneRowId::Lead()}},
        {{"Scene", "SITUATION"}, {SceneRowId::SceneRow(), SceneRowId::Situation()}},
        {{"heroes"}, {SceneRowId::WholeSection(0)}},
        {{"1"}, {SceneRowId::WholeSection(1)}},
        {{"Villains:2", "0:1"}, {SceneRowId::OneParticipant(1, 1), SceneRowId::OneParticipant(0, 0)}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reroll = {"generate", "--dir",    dir_.Path(), "--code",
                                           code,       "--format", "markdown"};
        for (const std::string& row : c.rows)
            reroll.insert(reroll.end(), {"--reroll", row});
        result = RunCli(reroll);
        EXPECT_EQ(result.status, 0) << result.err;
        // Each case starts again from the scene of the code, not from the result of the case
        // before.
        Scene expected = made.Scene;
        // Re-rolls build on one another, each taking the scene the previous one made, so they must
        // be applied in the order of the options.
        for (const SceneRowId& row : c.expected)
            expected = ReRollScene(made.Set, expected, row);
        const std::string markdown =
            DocumentText(SceneFormat::Markdown, RenderScenes(SceneFormat::Markdown, {expected}));
        EXPECT_EQ(result.out, markdown) << c.rows[0];
        // The re-rolled scene's own code, in its heading, makes it again.
        const std::string heading = result.out.substr(0, result.out.find('\n'));
        // The code is the last word of the heading and has no blanks inside, so it starts after
        // the last blank of the line.
        const std::string again = heading.substr(heading.rfind(' ') + 1);
        EXPECT_EQ(again, SceneCodeOf(expected));
        // Running the new code without any --reroll must give the same scene, so the code itself
        // has to carry the re-rolls.
        result = RunCli({"generate", "--dir", dir_.Path(), "--code", again, "--format", "markdown"});
        EXPECT_EQ(result.out, markdown) << c.rows[0];
    }
}

TEST_F(GenerateCli, CodeOnAChangedSetWarnsAndBadCodesAreErrors) {
    const std::string code = CodeOf(Run({"--sections", "0", "--seed", "3", "--format", "text"}).out);
    ASSERT_FALSE(code.empty());
    // Changing the list after the code was made is a warning and not an error: the scene is still
    // drawn and the status stays 0.
    dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "Zoe"}));
    CliResult result = RunCli({"generate", "--dir", dir_.Path(), "--code", code, "--format", "text"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "The set has changed since this code was made; the scene may differ.\n");
    // Only the first four characters are compared, since the rest of the code may differ once the
    // set has changed.
    EXPECT_EQ(CodeOf(result.out).substr(0, 4), code.substr(0, 4));

    std::string wrong = code;
    // Picks a letter that is sure to differ from the one in place, and one that codes may hold, so
    // the error is about a wrong character and not about a forbidden one.
    wrong[2] = wrong[2] == 'A' ? 'B' : 'A';
    // Decoding, renaming and encoding again gives a well-formed code for a set that isn't there,
    // so it passes the character checks and fails at the look-up.
    SceneRecipe gone = DecodeSceneCode(code);
    gone.SetName = "Gone";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // the start of standard error
    };
    // The code was made with section 0 and one participant. That is why Villains is no row of its
    // scene and "Heroes:2" is out of range. Faults in the code itself give 1; options that don't
    // fit together or don't fit the scene give 2.
    const Case cases[] = {
        {{"--code", wrong}, 1, "\"" + wrong + "\" is not a scene code: a character is wrong or missing.\n"},
        {{"--code", code + "!"},
         1,
         "\"" + code + "!\" is not a scene code: scene codes hold only letters and digits.\n"},
        {{"--code", EncodeSceneCode(gone)},
         1,
         "The scene code names the set \"Gone\", which does not exist in this installation.\n"},
        {{"--code", code, "--seed", "1"}, 2, "--seed excludes --code"},
        {{"--code", code, "--set", "Demo"}, 2, "--set excludes --code"},
        {{"--code", code, "--sections", "all"}, 2, "--sections excludes --code"},
        {{"--code", code, "--count", "2"}, 2, "--count excludes --code"},
        {{"--set", "Demo", "--reroll", "lead"}, 2, "--reroll requires --code"},
        {{"--code", code, "--reroll", "situation", "--format", "text"},
         0,
         "The set has changed since this code was made; the scene may differ.\n"},
        {{"--code", code, "--reroll", "Villains"}, 2, "--reroll: \"Villains\" is no row of this scene"},
        {{"--code", code, "--reroll", "Heroes:2"}, 2, "--reroll: section \"Heroes\" has 1 participant"},
        {{"--code", code, "--format", "pdf"}, 2, "--format"},
    };
    for (const Case& c : cases) {
        // The common arguments are built without --set, because --code excludes it and the message
        // tested would otherwise be a different one.
        std::vector<std::string> args = {"generate", "--dir", dir_.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        result = RunCli(args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args.back() << result.err;
        // Compares just the start, so a case can give the telling part of a message and leave out
        // what follows it.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.args.back();
    }
}

TEST_F(GenerateCli, SectionsByNameAndTheListingCommands) {
    // Names and indexes can be mixed in one list, and both spellings select the same two sections,
    // so the same seed gives the same text.
    EXPECT_EQ(Run({"--sections", "heroes,1", "--seed", "4"}).out,
              Run({"--sections", "0,Villains", "--seed", "4"}).out);
    EXPECT_EQ(Run({"--sections", "ALL", "--seed", "4"}).out, Run({"--sections", "0,1", "--seed", "4"}).out);
    CliResult result = Run({"--sections", "Heroes,Nobody"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no section named \"Nobody\""), std::string::npos) << result.err;

    // Other has no folder under Sets, yet it is listed: the sets command prints the entries of
    // this file without opening the sets.
    dir_.Write("sets_info.sets", "Demo\r\nOther\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sets", "--dir", dir_.Path()}, {"--dir", dir_.Path(), "sets"}}) {
        result = RunCli(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "Demo\nOther\n");
    }
    result = RunCli({"--dir", dir_.Path(), "sections", "--set", "Demo"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Each line holds the index, a tab and the name; either of the two can be given to --sections.
    EXPECT_EQ(result.out, "0\tHeroes\n1\tVillains\n");
    // A set that can't be opened gives 1, whereas the unknown section above gives 2.
    result = RunCli({"sections", "--dir", dir_.Path(), "--set", "Nope"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Unable to open file \"" + (dir_ / "Sets/Nope/Nope.set") + "\"\n");
    // A --dir after the command name wins over one before it.
    TempDir empty;
    result = RunCli({"--dir", empty.Path(), "sections", "--dir", dir_.Path(), "--set", "Demo"});
    EXPECT_EQ(result.status, 0) << result.err;
}

TEST_F(GenerateCli, SectionsShowTheSetsOptionsAndAWeightedSetDrawsWithoutSuffixes) {
    // The definition ends inside its Sections part, so the new heading has to come first for the
    // keys to count as options. NotPeople=1 is a section index and means Villains.
    dir_.Write("Sets/Demo/Demo.set", dir_.Read("Sets/Demo/Demo.set") +
                                         "\r\n[Options]\r\nWeights=1\r\nLeadLabel=Lead\r\nNotPeople=1\r\n");
    // Weight 0 keeps Beach from being drawn, so Castle is certain whatever the seed. The weights
    // must not appear in the output.
    dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach ^0", "Castle ^5"}));
    CliResult result = RunCli({"sections", "--dir", dir_.Path(), "--set", "Demo"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "0\tHeroes\n1\tVillains\t(not people)\n\n[Options]\nWeights=1\nLeadLabel=Lead\nNotPeople=1\n");

    result = Run({"--sections", "all", "--format", "text", "--lead", "0", "--seed", "3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Lead: Max\n"), std::string::npos) << result.out;
    // The set's own label names its row, as the fixed word does.
    for (const char* row : {"Lead", " lead ", "lead"}) {
        const CliResult reroll = RunCli({"generate", "--dir", dir_.Path(), "--code", CodeOf(result.out),
                                         "--reroll", row, "--format", "text"});
        EXPECT_EQ(reroll.status, 0) << row << reroll.err;
        EXPECT_NE(reroll.out.find("Lead: Mia\n"), std::string::npos) << row << reroll.out;
    }
    // A label that is none of the fixed words, in any letter case.
    dir_.Write("Sets/Demo/Demo.set", dir_.Read("Sets/Demo/Demo.set") + "SceneLabel=Hideout\r\n");
    // The scene is drawn again because the definition has changed; the earlier result is kept for
    // the checks after the loop.
    const CliResult labelled = Run({"--sections", "all", "--format", "text", "--lead", "0", "--seed", "3"});
    for (const char* row : {"Hideout", "hideOUT"}) {
        const CliResult reroll = RunCli({"generate", "--dir", dir_.Path(), "--code", CodeOf(labelled.out),
                                         "--reroll", row, "--format", "text"});
        EXPECT_EQ(reroll.status, 0) << row << reroll.err;
        EXPECT_NE(reroll.out.find("Hideout: Castle\n"), std::string::npos) << row << reroll.out;
    }
    // The count is 2, the lead and one hero. The villain is drawn too but isn't counted, as
    // NotPeople names that section.
    EXPECT_NE(result.out.find("Number Of Participants In Scene: 2\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Scene: Castle\n"), std::string::npos) << result.out;

    std::string definition = dir_.Read("Sets/Demo/Demo.set");
    // The 11 characters replaced are exactly "NotPeople=1". The option takes indexes, so a section
    // name is refused, and the error quotes the setting and names the file.
    definition.replace(definition.find("NotPeople=1"), 11, "NotPeople=Villains");
    dir_.Write("Sets/Demo/Demo.set", definition);
    result = RunCli({"sections", "--dir", dir_.Path(), "--set", "Demo"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("\"NotPeople=Villains\""), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(dir_ / "Sets/Demo/Demo.set"), std::string::npos) << result.err;
}

TEST_F(GenerateCli, EachHelpShowsExamples) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
    };
    // The texts are fragments of the examples, so the wording around them can change without
    // breaking the test.
    const Case cases[] = {
        {{"generate", "--help"},
         {"--format markdown", "--count 20", "--code ", "--reroll ", "--sections Companions,rivals",
          "quorvane-cli --dir ", "--lead 2"}},
        {{"sets", "--help"}, {"quorvane-cli sets"}},
        {{"sections", "--help"}, {"quorvane-cli sections --set Noir"}},
        {{"--help"}, {"quorvane-cli --dir ", "generate", "sets", "sections", "import", "export"}},
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 0) << c.args[0];
        for (const std::string& shown : c.shown)
            EXPECT_NE(result.out.find(shown), std::string::npos) << c.args[0] << ": " << shown;
    }
}

// keep adds the scene of a code once, with its note; kept prints the set's scenes newest
// first and leaves a part it cannot read in the file.
TEST_F(GenerateCli, KeepAndKeptWorkOnTheKeptScenes) {
    const std::string first = CodeOf(Run({"--sections", "all", "--seed", "3", "--format", "text"}).out);
    const std::string second = CodeOf(Run({"--sections", "0", "--seed", "4", "--format", "text"}).out);
    // Inserts --dir after the command name, so the list passed in must begin with a command.
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, {"--dir", dir_.Path()});
        return RunCli(args);
    };
    // The second line of the note starts with a bar, like a table row in Markdown. It has to come
    // back as part of the note, which the listing below checks.
    CliResult result = cli({"keep", "--code", first, "--note", "Opening\n| not a row"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Kept in Kept scenes.md \xE2\x80\x94 1 scene kept for Demo\n");
    result = cli({"keep", "--code", second});
    EXPECT_EQ(result.out, "Kept in Kept scenes.md \xE2\x80\x94 2 scenes kept for Demo\n");
    // The same code in lower case must be recognised as the scene already kept, so the count stays
    // at 2 and nothing is added.
    std::string lower = first;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    result = cli({"keep", "--code", lower});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Already kept in Kept scenes.md \xE2\x80\x94 2 scenes kept for Demo\n");

    // Adds a part under a heading with an unreadable code, as a hand edit might. Listing has to
    // report it, show the others and leave it in place.
    dir_.Write("Kept scenes.md", dir_.Read("Kept scenes.md") + "## Demo \xE2\x80\x94 BROKEN\nmine\n");
    const std::string file = dir_.Read("Kept scenes.md");
    result = cli({"kept", "--set", "demo"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The second scene was kept later, so it must stand before the first.
    EXPECT_LT(result.out.find("Demo " + second), result.out.find("Demo " + first)) << result.out;
    EXPECT_NE(result.out.find("  Opening\n  | not a row\nMain Lead: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
    EXPECT_NE(result.err.find("1 part of \"" + dir_.Path() + "Kept scenes.md\" could not be read"),
              std::string::npos)
        << result.err;
    result = cli({"kept", "--set", "Demo", "--format", "markdown"});
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the heading of the newest scene.
    EXPECT_EQ(result.out.rfind("## Demo \xE2\x80\x94 " + second + "\n", 0), 0u) << result.out;
    // From the heading of the older scene to its end, the Markdown output must occur unchanged in
    // the file.
    EXPECT_NE(file.find(result.out.substr(result.out.find("## Demo \xE2\x80\x94 " + first))),
              std::string::npos);
    EXPECT_EQ(dir_.Read("Kept scenes.md"), file);

    // A code that can't be read fails before anything is written, so the file still matches the
    // copy taken above.
    result = cli({"keep", "--code", "ZZZZ"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(dir_.Read("Kept scenes.md"), file);
}

// --keep draws a new scene that keeps the rows named; its code makes that scene again.
TEST_F(GenerateCli, KeepDrawsTheRestAgainAndItsCodeMakesTheSceneAgain) {
    const std::string before =
        Run({"--sections", "all", "--harem", "2", "--seed", "9", "--format", "text"}).out;
    const std::string code = CodeOf(before);
    // Gives the line from the label to its end, without the newline, or an empty string if the
    // label is missing.
    auto line = [](const std::string& text, const std::string& label) {
        const size_t at = text.find(label + ": ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    const CliResult kept = RunCli({"generate", "--dir", dir_.Path(), "--code", code, "--keep", "lead",
                                   "--keep", "Heroes:1", "--format", "text"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(line(kept.out, "Main Lead"), line(before, "Main Lead"));
    const std::string heroes = line(before, "Heroes").substr(8);
    // Only the first participant was kept, so only the name before the comma is compared. In
    // "Bert, Cara" the comma is at 4, giving "Bert"; the 8 skips "Heroes: ".
    EXPECT_EQ(line(kept.out, "Heroes").substr(8, heroes.find(',')), heroes.substr(0, heroes.find(',')));
    // The other rows are drawn anew, so the scene needs a code of its own.
    EXPECT_NE(CodeOf(kept.out), code);
    const CliResult again =
        RunCli({"generate", "--dir", dir_.Path(), "--code", CodeOf(kept.out), "--format", "text"});
    EXPECT_EQ(again.out, kept.out);
    const CliResult wrong = RunCli({"generate", "--dir", dir_.Path(), "--code", code, "--keep", "nothing"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--keep"), std::string::npos) << wrong.err;
}

// A kept lead stays the character it was: its pronoun in the rows that name it, the rules with
// its tags, and the new code makes the same scene.
TEST_F(GenerateCli, KeepHoldsTheLeadsPronounAndRules) {
    // The rule bars a noble and a gutter entry from the same scene, and the lists below give each
    // side one lead and one hero.
    dir_.Write("Sets/Demo/Demo.set",
               dir_.Read("Sets/Demo/Demo.set") +
                   "\r\n[Options]\r\nTemplates=1\r\nTags=1\r\nExclude=noble:gutter\r\n");
    dir_.Write("Sets/Demo/male.txt", CrLf({"Mara #she #noble", "Tom #he #gutter"}));
    // A single entry makes the Scene row certain, and it names both characters by pronoun, so a
    // wrong one shows directly in the text.
    dir_.Write("Sets/Demo/situations.txt", CrLf({"{{Lead.They}} meets {{Heroes:1.them}}"}));
    dir_.Write("Sets/Demo/heroes.txt", CrLf({"Ada #she #noble", "Bo #he #gutter", "Cy #he"}));
    auto line = [](const std::string& text, const std::string& label) {
        const size_t at = text.find(label + ": ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    // For each name, the capitalised subject form and the object form. The look-ups use at, which
    // throws on an unknown name, so a tag left in a row would fail the test as well.
    const std::map<std::string, std::pair<std::string, std::string>> pronoun = {{"Mara", {"She", "her"}},
                                                                                {"Tom", {"He", "him"}},
                                                                                {"Ada", {"She", "her"}},
                                                                                {"Bo", {"He", "him"}},
                                                                                {"Cy", {"He", "him"}}};
    std::set<std::string> leads;
    // Eight seeds are tried so that both leads occur, which the check after the loop confirms;
    // otherwise one side of the rule might go untested.
    for (int seed = 0; seed < 8; ++seed) {
        const std::string before =
            Run({"--sections", "0", "--random-lead", "--seed", std::to_string(seed), "--format", "text"}).out;
        const std::string lead = line(before, "Main Lead").substr(11);
        leads.insert(lead);
        for (int n = 0; n < 3; ++n) {
            const CliResult kept = RunCli({"generate", "--dir", dir_.Path(), "--code", CodeOf(before),
                                           "--keep", "lead", "--format", "text"});
            // An ASSERT, because the lines below cut pieces out of the output and would throw on
            // an empty one.
            ASSERT_EQ(kept.status, 0) << kept.err;
            EXPECT_EQ(kept.err, "");
            EXPECT_EQ(line(kept.out, "Main Lead"), "Main Lead: " + lead);
            const std::string hero = line(kept.out, "Heroes").substr(8);
            // For Mara and Cy the row must read "Scene: She meets him". The newlines on both sides
            // make it match the whole line.
            EXPECT_NE(kept.out.find("\nScene: " + pronoun.at(lead).first + " meets " +
                                    pronoun.at(hero).second + "\n"),
                      std::string::npos)
                << kept.out;
            // Mara is noble, so Bo of the gutter is ruled out; Tom is the reverse and can't meet
            // Ada. Cy has neither tag and fits both.
            EXPECT_NE(hero, lead == "Mara" ? "Bo" : "Ada") << kept.out;
            const CliResult again =
                RunCli({"generate", "--dir", dir_.Path(), "--code", CodeOf(kept.out), "--format", "text"});
            EXPECT_EQ(again.out, kept.out);
        }
    }
    EXPECT_EQ(leads.size(), 2u);
}

// A rule that cannot be kept is said on standard error, naming the scene of a run; the output
// holds only the scenes.
TEST_F(GenerateCli, ARuleThatCannotBeKeptIsSaidOnStandardError) {
    dir_.Write("Sets/Demo/Demo.set",
               dir_.Read("Sets/Demo/Demo.set") + "\r\n[Options]\r\nTags=1\r\nExclude=hero:beach\r\n");
    // Both heroes carry the tag and the only situation carries the other, so no choice can keep
    // the rule. The scene is still drawn and the status is 0.
    dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna #hero", "Bert #hero"}));
    dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach #beach"}));
    const CliResult result = Run({"--sections", "0", "--format", "text", "--seed", "5", "--count", "2"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err,
              "Scene 1: No entry left for the Scene row keeps the Exclude rules of the set, so it "
              "was drawn as without them.\nScene 2: No entry left for the Scene row keeps the "
              "Exclude rules of the set, so it was drawn as without them.\n");
    // Tags are for the rules and must not show in the scenes.
    EXPECT_EQ(result.out.find("#"), std::string::npos) << result.out;
    // Villains have no tags, so the rule has nothing to act on and no message appears.
    EXPECT_EQ(Run({"--sections", "1", "--format", "text", "--seed", "5"}).err, "");
}

// One run deals a deck across its scenes, says on standard error where it is shuffled again,
// and each scene's code makes it again.
TEST_F(GenerateCli, ARunDealsItsDecksAcrossItsScenes) {
    // Decks=0 names the section with index 0, Heroes. It has four names, so eight scenes use the
    // deck exactly twice and the second shuffle falls on scene 5.
    dir_.Write("Sets/Demo/Demo.set", dir_.Read("Sets/Demo/Demo.set") + "\r\n[Options]\r\nDecks=0\r\n");
    const CliResult result = Run({"--sections", "0", "--format", "text", "--seed", "9", "--count", "8"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Scene 5: The deck of section \"Heroes\" ran out and was shuffled again.\n");
    std::vector<std::string> heroes, codes;
    // Steps through the output from label to label. The offsets 8 and 6 are the lengths of
    // "Heroes: " and "Code: ".
    for (size_t at = result.out.find("Heroes: "); at != std::string::npos;
         at = result.out.find("Heroes: ", at + 1))
        heroes.push_back(result.out.substr(at + 8, result.out.find('\n', at) - at - 8));
    for (size_t at = result.out.find("Code: "); at != std::string::npos;
         at = result.out.find("Code: ", at + 1))
        codes.push_back(result.out.substr(at + 6, result.out.find('\n', at) - at - 6));
    // ASSERTs, because the iterator ranges and the index 6 below are valid only with eight
    // entries.
    ASSERT_EQ(heroes.size(), 8u);
    ASSERT_EQ(codes.size(), 8u);
    // Scenes 0 to 3 and 4 to 7 are one pass through the deck each. Four draws that form a set of
    // four names can't contain a repeat.
    for (size_t round : {0, 4}) {
        std::set<std::string> one(heroes.begin() + static_cast<long>(round),
                                  heroes.begin() + static_cast<long>(round) + 4);
        EXPECT_EQ(one, (std::set<std::string>{"Anna", "Bert", "Cara", "Dora"})) << result.out;
    }
    // The seventh scene lies in the middle of the second pass. Its code has to give the same hero
    // on its own, without the six scenes before it being dealt again.
    const CliResult again =
        RunCli({"generate", "--dir", dir_.Path(), "--code", codes[6], "--format", "text"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Heroes: " + heroes[6] + "\n"), std::string::npos) << again.out;
}
