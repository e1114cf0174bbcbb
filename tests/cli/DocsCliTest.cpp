// SPDX-License-Identifier: GPL-3.0-or-later
// The man pages and shell completions quorvane-cli writes from its own command table: whole,
// free of the formatter's warnings and of parser text, and completing what the parser takes.
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace quorvane;
using quorvane::test::CliRun;
using quorvane::test::CrLf;
using quorvane::test::RunShell;
using quorvane::test::ShellQuote;
using quorvane::test::TempDir;

namespace {

// Runs the built quorvane-cli through a shell and holds the documents it writes about itself
// against its own --help. Commands and HelpOptions read the names out of that help, so a new
// command or option is checked without a change here. WriteDocs puts a document into a temporary
// folder; the man pages then go through groff, the zsh script through a syntax check, and the bash
// script is sourced so that its completion function can be called. The machine needs groff, col,
// bash and zsh for this.
const std::string kCli = QUORVANE_CLI_PATH;

// Writes one of the documents into dir and returns its path.
std::string WriteDocs(const TempDir& dir, const std::string& kind) {
    // The file is named after its kind, so a test can read it back with dir.Read("man").
    const std::string file = dir / kind;
    // Release and date are fixed here because the man page test looks for "Quorvane 9.1" and
    // "2026-12-16" in the result.
    const CliRun r = RunShell(ShellQuote(kCli) + " write-docs " + kind + " " + ShellQuote(file) +
                              " --release 9.1 --date 2026-12-16");
    EXPECT_EQ(r.Code, 0) << r.Err;
    return file;
}

// The commands the program's --help lists.
std::vector<std::string> Commands() {
    const std::string help = RunShell(ShellQuote(kCli) + " --help").Out;
    std::vector<std::string> names;
    const size_t start = help.find("\nSubcommands:\n");
    EXPECT_NE(start, std::string::npos) << help;
    // The list ends at the first blank line. The search starts one past the heading's leading
    // newline, and the cut keeps the newline before the first command, which the pattern below
    // needs.
    const std::string list = help.substr(start, help.find("\n\n", start + 1) - start);
    // Exactly two blanks and then a letter: "\n  sets   " gives "sets", while a description
    // carried on further to the right does not match.
    const std::regex command("\n  ([a-z][a-z-]*) ");
    for (std::sregex_iterator it(list.begin(), list.end(), command), end; it != end; ++it)
        names.push_back((*it)[1]);
    // Guards the tests that loop over this result: were the help laid out differently and nothing
    // matched, they would pass without checking anything.
    EXPECT_GE(names.size(), 6u) << help;
    return names;
}

// The option names a command's --help lists, each at the start of a line of its Options.
std::set<std::string> HelpOptions(const std::string& command) {
    const CliRun r = RunShell(ShellQuote(kCli) + " " + command + " --help");
    std::set<std::string> names;
    // Group 1 is the first name on the line and group 3 a long name after a comma. "-x,--example"
    // gives "-x" and "--example"; group 2 would still hold the comma, so it is passed over. With a
    // single name group 3 is unmatched.
    const std::regex option("\n  (-[a-z]|--[a-z][a-z-]*)(,(--[a-z][a-z-]*))?");
    for (std::sregex_iterator it(r.Out.begin(), r.Out.end(), option), end; it != end; ++it)
        for (const int group : {1, 3})
            if ((*it)[group].matched)
                names.insert((*it)[group]);
    // Asking for --help worked, so its absence from the list means the pattern no longer fits the
    // help text.
    EXPECT_TRUE(names.count("--help")) << command << ": " << r.Out;
    return names;
}

TEST(ManPages, RenderWithoutWarningsAndHoldEveryCommandWithItsWholeHelp) {
    TempDir dir;
    for (const char* kind : {"man", "window-man"}) {
        const std::string page = WriteDocs(dir, kind);
        // -ww turns on all of groff's warnings, and col -bx removes overstriking and tabs so that
        // plain text can be searched. A pipeline reports the status of its last command, here col,
        // so groff's complaints show in the standard error compared below.
        const CliRun r =
            RunShell("LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -rLL=80n " + ShellQuote(page) + " | col -bx");
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, "") << kind; // the formatter's warnings
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                    "ENVIRONMENT", "FILES", "EXAMPLES"})
            EXPECT_NE(r.Out.find("\n" + std::string(section) + "\n"), std::string::npos)
                << kind << ": " << section;
        for (const char* text : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "Kept scenes.md", "quorvane.config",
                                 "/usr/share/quorvane-defaults/", "Quorvane 9.1", "2026-12-16"})
            EXPECT_NE(r.Out.find(text), std::string::npos) << kind << ": " << text;
        // The parser's own notes on options are not help.
        for (const char* parserText : {"Excludes:", "Needs:", "REQUIRED", "write-docs"})
            EXPECT_EQ(r.Out.find(parserText), std::string::npos) << kind << ": " << parserText;
    }

    const std::string roff = dir.Read("man");
    // Rendered again at 200 characters a line, so that the sentences and commands looked for below
    // are not broken across lines as they could be at 80.
    const std::string text =
        RunShell("LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=200n " + ShellQuote(dir / "man") + " | col -bx").Out;
    for (const std::string& command : Commands()) {
        // Looks for the command alone on a line, three blanks in, which is its heading; a mention
        // within a sentence does not count.
        EXPECT_NE(text.find("\n   " + command + "\n"), std::string::npos) << command;
        for (const std::string& option : HelpOptions(command))
            EXPECT_NE(text.find(option), std::string::npos) << command << " " << option;
    }
    // A footer's sentence, an example and the exit status of a wrong command line.
    for (const char* line : {"A harem section never shows the same text twice",
                             "quorvane-cli export --set Fantasy fantasy.qimpf", "The command line was wrong"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Checked in the source, not the rendered text. roff writes a minus sign as \-, hence the
    // backslash in the name.
    EXPECT_NE(roff.find(".TH QUORVANE\\-CLI 1 2026-12-16"), std::string::npos);
    // generate's help shows examples of sets and sections too; EXAMPLES gives each once.
    const std::string examples = text.substr(text.find("\nEXAMPLES\n"));
    for (const std::string example : {" quorvane-cli sets\n", " quorvane-cli sections --set Noir\n"}) {
        size_t seen = 0;
        // Counts the occurrences by searching on from one past the last hit. The newline that ends
        // each example keeps a longer command with the same start from being counted.
        for (size_t at = examples.find(example); at != std::string::npos; at = examples.find(example, at + 1))
            ++seen;
        EXPECT_EQ(seen, 1u) << example;
    }
}

// A --dir installation with two sets, one name with a blank, and sections whose names need
// quoting in a shell.
class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        inst.Write("sets_info.sets", CrLf({"Noir", "Old Town"}));
        for (const std::string set : {"Noir", "Old Town"}) {
            const std::string dir = inst / ("Sets/" + set + "/");
            inst.MakeDir("Sets/" + set);
            TIniFile def(dir + set + ".set");
            def.WriteString("Main", "SetName", set);
            def.WriteInteger("Main", "NumberOfSets", 2);
            def.WriteString("Main", "MaleFilename", "Male.txt");
            def.WriteString("Main", "SexFilename", "Sex.txt");
            def.WriteString("Main", "SituationFilename", "Situation.txt");
            def.WriteString("Sections", "Item0", "Suspects");
            def.WriteString("Sections", "Filename0", "suspects.txt");
            def.WriteString("Sections", "Item1", "Wet Streets");
            def.WriteString("Sections", "Filename1", "streets.txt");
            def.WriteString("Sections", "Item2", "Witnesses");
            def.WriteString("Sections", "Filename2", "witnesses.txt");
            // One dummy entry a list is enough, since completion is checked on the names of sets
            // and sections, not on their entries.
            for (const char* list :
                 {"Male.txt", "Sex.txt", "Situation.txt", "suspects.txt", "streets.txt", "witnesses.txt"})
                SaveListFile(dir + list, {"x"});
        }
        script = WriteDocs(docs, "bash");
    }

    // What bash offers for the words typed after the program, the last one being completed.
    std::set<std::string> Complete(const std::string& words) {
        const std::string program = ShellQuote(kCli);
        // Does by hand what bash does on a Tab: fills COMP_WORDS, sets COMP_CWORD to the last
        // index, calls the function and prints COMPREPLY one a line. "generate --set O" after the
        // program makes four words, so the index is 3. The words go in unquoted, so callers write
        // shell syntax and '' is an empty last word. The outer ShellQuote protects the whole
        // script from the first shell.
        const CliRun r =
            RunShell("bash -c " +
                     ShellQuote("source " + ShellQuote(script) + "; COMP_WORDS=(" + program + " " + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _quorvane_cli; "
                                "printf '%s\\n' \"${COMPREPLY[@]}\""));
        EXPECT_EQ(r.Code, 0) << words << "\n" << r.Err;
        EXPECT_EQ(r.Err, "") << words;
        std::set<std::string> offered;
        size_t start = 0;
        // For "Noir\nall\n" the newline at 4 gives "Noir" and the next search starts at 5. With
        // nothing offered, printf still prints one empty line, which is dropped so that the result
        // is an empty set.
        for (size_t nl; (nl = r.Out.find('\n', start)) != std::string::npos; start = nl + 1)
            if (nl > start)
                offered.insert(r.Out.substr(start, nl - start));
        return offered;
    }

    TempDir inst;
    TempDir docs;
    std::string script;
};

TEST_F(BashCompletion, OffersTheParsersCommandsAndOptions) {
    // An empty first word asks for everything that may follow the program name.
    const std::set<std::string> first = Complete("''");
    for (const std::string& command : Commands())
        EXPECT_TRUE(first.count(command)) << command;
    EXPECT_TRUE(first.count("--dir"));
    // The parser takes write-docs, as WriteDocs shows, but completion must not offer it.
    EXPECT_FALSE(first.count("write-docs"));
    for (const std::string& command : Commands()) {
        const std::set<std::string> options = Complete(command + " -");
        for (const std::string& option : HelpOptions(command))
            EXPECT_TRUE(options.count(option)) << command << " " << option;
    }
}

TEST_F(BashCompletion, OffersTheValuesTheParserTakes) {
    const std::string dir = "--dir " + ShellQuote(inst.Path()) + " ";
    struct Case {
        std::string Words;
        std::set<std::string> Offered;
    };
    // --dir must be honoured before and after the command name. A name with a blank is offered
    // with a backslash so that it stays one word, and is understood in that form when it comes
    // earlier on the line. In a comma list the last part is completed and the rest kept:
    // "Suspects,Wi" gives "Suspects,Witnesses". A count has no fixed values, so nothing is
    // offered.
    const std::vector<Case> cases = {
        {dir + "generate --set ''", {"Noir", "Old\\ Town"}},
        {"generate " + dir + "--set O", {"Old\\ Town"}},
        {dir + "sections --set N", {"Noir"}},
        {dir + "generate --set Noir --sections ''", {"all", "Suspects", "Wet\\ Streets", "Witnesses"}},
        {dir + "generate --set 'Old\\ Town' --sections W", {"Wet\\ Streets", "Witnesses"}},
        {dir + "generate --set Noir --sections Suspects,Wi", {"Suspects,Witnesses"}},
        {dir + "generate --sections a", {"all"}},
        // The words each command's own --format takes.
        {"generate --format ''", {"html", "text", "markdown"}},
        {"kept --format ''", {"text", "markdown"}},
        {"generate --reroll s", {"scene", "situation"}},
        {"generate --count ''", {}},
    };
    // Whole sets are compared, so an extra offer fails as well as a missing one; their order plays
    // no part.
    for (const Case& c : cases)
        EXPECT_EQ(Complete(c.Words), c.Offered) << c.Words;

    // Every format offered is one the parser takes, and a word it does not take is refused.
    for (const std::string format : {"html", "text", "markdown"})
        EXPECT_EQ(
            RunShell(ShellQuote(kCli) + " " + dir + "generate --set Noir --sections all --format " + format)
                .Code,
            0)
            << format;
    EXPECT_EQ(RunShell(ShellQuote(kCli) + " " + dir + "generate --set Noir --format nonsense").Code, 2);
}

TEST(ZshCompletion, ParsesAndNamesEveryCommandAndOption) {
    TempDir dir;
    const std::string script = WriteDocs(dir, "zsh");
    // zsh -n parses the script without running it, so this shows sound syntax and not what is
    // offered.
    const CliRun r = RunShell("zsh -n " + ShellQuote(script));
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string text = dir.Read("zsh");
    // rfind from position 0 can match nowhere but at the very start. zsh's completion system reads
    // the #compdef tag from the first line of a file.
    EXPECT_EQ(text.rfind("#compdef quorvane-cli\n", 0), 0u);
    for (const std::string& command : Commands()) {
        // Commands stand in the script as 'name:description', so the quote and the colon keep a
        // mere mention from counting.
        EXPECT_NE(text.find("'" + command + ":"), std::string::npos) << command;
        for (const std::string& option : HelpOptions(command))
            EXPECT_NE(text.find(option), std::string::npos) << command << " " << option;
    }
}

} // namespace
