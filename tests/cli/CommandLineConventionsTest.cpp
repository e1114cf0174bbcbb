// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using quorvane::test::Cli;
using quorvane::test::CliRun;
using quorvane::test::CrLf;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// One set "Tales" with a section of people and one of things, whose entry "Lamp" has a
// picture; its main lead is stored in Windows-1252 and holds a quote.
class CommandLine : public ::testing::Test {
protected:
    // Each list holds a single entry, so a drawn scene has the same texts whatever the seed, and
    // the tests can compare whole output. The index also names a second set that gets no folder
    // here; the sets command still lists it. \xe9 is the one Windows-1252 byte for an accented e.
    CommandLine() {
        inst.Write("sets_info.sets", CrLf({"Tales", "Caf\xe9"}));
        inst.Write(
            "Sets/Tales/Tales.set",
            CrLf({"[Main]", "SetName=Tales", "NumberOfSets=1", "MaleFilename=male.txt", "SexFilename=sex.txt",
                  "SituationFilename=sit.txt", "", "[Sections]", "Item0=Folk", "Filename0=folk.txt",
                  "Item1=Things", "Filename1=things.txt", "", "[Options]", "NotPeople=1"}));
        inst.Write("Sets/Tales/male.txt", CrLf({"Jos\xe9 \"the\" miller"}));
        inst.Write("Sets/Tales/sex.txt", CrLf({"A dance"}));
        inst.Write("Sets/Tales/sit.txt", CrLf({"A mill"}));
        inst.Write("Sets/Tales/folk.txt", CrLf({"A baker"}));
        inst.Write("Sets/Tales/things.txt", CrLf({"Lamp"}));
        // Maps an entry of things.txt to its picture. lamp.png itself is not written, and the JSON
        // output is expected to give its path all the same.
        inst.Write("Sets/Tales/things.txt.pic", CrLf({"[Images]", "Lamp=lamp.png"}));
    }

    // Appends --dir to the arguments so that the command works on this fixture's folder. A command
    // that reads standard input meets its end at once unless the test passes a file.
    CliRun Run(Lines args, const std::string& input = "/dev/null") const {
        args.insert(args.end(), {"--dir", inst.Path()});
        return Cli(args, QUORVANE_CLI_PATH, input);
    }

    TempDir inst;
};

TEST_F(CommandLine, VersionAndUsageErrorsNameWhatWasWrong) {
    struct Case {
        Lines Args;
        int Code;
        std::string Out; // exact
        std::string Err; // a part of it
    };
    // Exit code 2 marks a wrong command line. Out is compared whole, Err as a part; an empty Err
    // is found in any text, so the --version row says nothing about standard error.
    const Case cases[] = {
        {{"--version"}, 0, "quorvane-cli 2.0\n", ""},
        {{"bogus"}, 2, "", "quorvane-cli: unknown command 'bogus'\n"},
        {{"--bogus", "sets"}, 2, "", "quorvane-cli: unknown option '--bogus'\n"},
        {{"sets", "--force"}, 2, "", "quorvane-cli: unknown option '--force' of 'sets'\n"},
        {{"generate", "--set", "Tales", "extra"}, 2, "", "quorvane-cli: unexpected argument 'extra'\n"},
        {{}, 2, "", "A subcommand is required"},
        {{"generate", "--set", "Tales", "--json", "--format", "text"}, 2, "", "--json"},
    };
    for (const Case& c : cases) {
        std::ostringstream what;
        for (const std::string& a : c.Args)
            what << a << ' ';
        // Puts the command line into the message of a failing check, since the rows share the same
        // lines of code.
        SCOPED_TRACE(what.str());
        const CliRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
    }
    EXPECT_NE(Cli({"--help"}).Out.find("--version"), std::string::npos);
}

TEST_F(CommandLine, DashIsStandardOutputForExportAndGenerateAndStandardInputForImport) {
    TempDir work;
    // The export to a named file is the reference for the export to "-" below.
    ASSERT_EQ(Run({"export", "--set", "Tales", work / "file.qimpf"}).Code, 0);
    const CliRun exported = Run({"export", "--set", "Tales", "-"});
    ASSERT_EQ(exported.Code, 0) << exported.Err;
    EXPECT_EQ(exported.Out, work.Read("file.qimpf")); // the exchange file and nothing else
    // A program that took "-" for a file name would have left such a file in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "-"));

    TempDir other;
    other.Write("sets_info.sets", "");
    // Calls Cli directly, because Run would add the --dir of the exporting installation.
    const CliRun imported =
        Cli({"import", "-", "--dir", other.Path()}, QUORVANE_CLI_PATH, work / "file.qimpf");
    ASSERT_EQ(imported.Code, 0) << imported.Err;
    EXPECT_EQ(imported.Out, "Imported the set \"Tales\" from standard input.\n");
    EXPECT_EQ(other.Read("sets_info.sets"), CrLf({"Tales"}));
    // A byte for byte comparison: the accented letter and the quotes must come through export and
    // import unchanged.
    EXPECT_EQ(other.Read("Sets/Tales/male.txt"), inst.Read("Sets/Tales/male.txt"));

    // Nothing on standard input is a refused exchange file, and nothing is written.
    const auto before = other.Contents();
    EXPECT_EQ(Cli({"import", "-", "--dir", other.Path()}).Code, 1);
    EXPECT_EQ(other.Contents(), before);

    // Both runs use the same arguments and seed, so "-o -" is the one difference between them.
    const Lines draw = {"generate", "--set", "Tales", "--sections", "all", "--seed", "7"};
    Lines toDash = draw;
    toDash.insert(toDash.end(), {"-o", "-"});
    const CliRun plain = Run(draw);
    ASSERT_EQ(plain.Code, 0) << plain.Err;
    EXPECT_EQ(Run(toDash).Out, plain.Out);
}

TEST_F(CommandLine, JsonForScripts) {
    // JSON is UTF-8, so the byte \xe9 from the index comes out as the two bytes \xc3\xa9.
    EXPECT_EQ(Run({"sets", "--json"}).Out, "[\"Tales\",\"Caf\xc3\xa9\"]\n");
    // NotPeople=1 in the set's options refers to section number 1, so Things has "people":false
    // while Folk, number 0, keeps true.
    EXPECT_EQ(Run({"sections", "--set", "Tales", "--json"}).Out,
              "{\"set\":\"Tales\",\"sections\":[{\"number\":0,\"name\":\"Folk\",\"people\":true},"
              "{\"number\":1,\"name\":\"Things\",\"people\":false}],\"options\":{\"NotPeople\":\"1\"}}\n");

    const CliRun scenes =
        Run({"generate", "--set", "Tales", "--sections", "all", "--count", "2", "--seed", "3", "--json"});
    ASSERT_EQ(scenes.Code, 0) << scenes.Err;
    // With --count 2 the output is one JSON object a line, not an array, so it can be read line by
    // line.
    std::istringstream lines(scenes.Out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        ++count;
        const std::string codeStart = "{\"set\":\"Tales\",\"code\":\"";
        ASSERT_EQ(line.substr(0, codeStart.size()), codeStart);
        // The scene code is not known beforehand, so it is cut out and the text on both sides of
        // it compared exactly. The fixed start has 23 characters; with the next quote at 40, the
        // code is the 17 characters from 23 to 39.
        const std::string code =
            line.substr(codeStart.size(), line.find('"', codeStart.size()) - codeStart.size());
        EXPECT_EQ(
            line.substr(codeStart.size() + code.size()),
            "\",\"rows\":[{\"label\":\"Main Lead\",\"text\":\"Jos\xc3\xa9 \\\"the\\\" miller\"},"
            "{\"label\":\"Folk\",\"text\":\"A baker\"},{\"label\":\"Things\",\"text\":\"Lamp\"},"
            "{\"label\":\"Number Of Participants In Scene\",\"text\":\"2\"},"
            "{\"label\":\"Scene\",\"text\":\"A mill\"},{\"label\":\"Sexual Act/Situation\",\"text\":\"A "
            "dance\"}],\"pictures\":[{\"section\":\"Things\",\"text\":\"Lamp\",\"file\":\"lamp.png\","
            "\"path\":\"" +
                inst.Path() + "Sets/Tales/lamp.png\"}]}");
        // The code in the object makes the same object again.
        EXPECT_EQ(Run({"generate", "--code", code, "--json"}).Out, line + "\n");
    }
    // Without this count, empty output would skip the loop and pass.
    EXPECT_EQ(count, 2);
}

TEST(CommandLineWhere, JsonNamesTheSameFoldersAsTheText) {
    TempDir program;
    program.Write("sets_info.sets", "");
    const std::string exe = program / "quorvane-cli";
    // The copy runs from a folder that holds a set index and gets no --dir, so its own location
    // decides the folders it reports.
    std::filesystem::copy_file(QUORVANE_CLI_PATH, exe);
    const std::string p = program.Path();
    // All folders are the program's own here. Having no defaults shows as null in the JSON, while
    // the text form has no line for it.
    EXPECT_EQ(Cli({"where", "--json"}, exe).Out,
              "{\"mode\":\"portable\",\"program\":\"" + p + "\",\"data\":\"" + p + "\",\"settings\":\"" + p +
                  "quorvane.config\",\"pages\":\"" + p + "\",\"defaults\":null}\n");
    EXPECT_EQ(Cli({"where"}, exe).Out, "mode: portable\nprogram: " + p + "\ndata: " + p + "\nsettings: " + p +
                                           "quorvane.config\npages: " + p + "\n");
}

} // namespace
