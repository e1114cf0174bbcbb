// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace quorvane::cli {

// The command table as plain data: what the man page and the shell completions are written
// from, read off the parser itself so that neither can drift from it.
struct OptionDoc {
    std::vector<std::string> Names; // "-o", "--output"; a positional's name alone
    std::string Value;              // "FILE"; empty for a flag
    std::string Description;
    bool Positional = false;
    bool Required = false;
    // The fixed words the value takes, where the parser checks it against a few: those words
    // of the description that the option's own checks accept.
    std::vector<std::string> Choices;
};

struct CommandDoc {
    std::string Name; // empty for the program itself
    std::string Description;
    std::string Footer;
    std::vector<OptionDoc> Options;
};

// The program's own options, then every command a user can see, in the order they were added.
struct ProgramDoc {
    std::string Name;
    CommandDoc Global;
    std::vector<CommandDoc> Commands;
};

// Not const: an option's checks are reached only through a mutable option.
ProgramDoc DescribeProgram(CLI::App& app);

// The examples of a command's footer: its lines after "Example:" or "Examples:", each command
// line with the lines continuing it ("\" at the end), without their indentation.
std::vector<std::string> FooterExamples(const std::string& footer);

} // namespace quorvane::cli
