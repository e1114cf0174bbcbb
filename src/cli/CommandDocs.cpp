// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandDocs.h"

#include <algorithm>
#include <sstream>

namespace quorvane::cli {

namespace {

// Whether every check of the option takes word as its value; false without any check.
bool Accepts(CLI::Option& option, const std::string& word) {
    // Stays false when the option has no check at all, so a free-form option never ends up with
    // choices.
    bool checked = false;
    for (int i = 0;; ++i) {
        CLI::Validator* check = nullptr;
        try {
            // Nothing bounds i here: get_validator throws OptionNotFound past the last check, and
            // that is how a word that passed every check leaves the loop.
            check = option.get_validator(i);
        } catch (const CLI::OptionNotFound&) {
            return checked;
        }
        // A check may rewrite its argument, as a transform does, so each one gets a fresh copy of
        // the word.
        std::string value = word;
        if (!(*check)(value).empty())
            return false;
        checked = true;
    }
}

// The words of the description that the option's checks accept, when they refuse a word no
// value could be.
std::vector<std::string> Choices(CLI::Option& option) {
    std::vector<std::string> choices;
    // If even this odd word passes, the checks do not limit the value to a few words, and ordinary
    // words of the description would pass as choices too. For --format the check refuses it, and
    // of "html (default), text or markdown" only html, text and markdown are kept, as "default"
    // and "or" fail the check.
    if (option.get_type_size_max() == 0 || Accepts(option, "\x01?\x01"))
        return choices;
    const std::string& text = option.get_description();
    for (size_t at = 0; at < text.size();) {
        const size_t start = text.find_first_of("abcdefghijklmnopqrstuvwxyz", at);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz", start);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(start, end - start);
        if (word.size() > 1 && Accepts(option, word) &&
            std::find(choices.begin(), choices.end(), word) == choices.end())
            choices.push_back(word);
        at = end;
    }
    return choices;
}

OptionDoc Describe(CLI::Option& option) {
    OptionDoc doc;
    doc.Positional = option.get_positional();
    if (doc.Positional) {
        doc.Names.push_back(option.get_name(true));
        doc.Value = option.get_name(true);
    } else {
        for (const std::string& s : option.get_snames())
            doc.Names.push_back("-" + s);
        for (const std::string& l : option.get_lnames())
            doc.Names.push_back("--" + l);
        if (option.get_type_size_max() > 0)
            doc.Value = option.get_type_name();
    }
    doc.Description = option.get_description();
    doc.Required = option.get_required();
    doc.Choices = Choices(option);
    return doc;
}

CommandDoc Describe(CLI::App& command) {
    CommandDoc doc;
    doc.Name = command.get_name();
    doc.Description = command.get_description();
    doc.Footer = command.get_footer();
    // Options without a group are hidden from the help, and so from everything written here.
    for (CLI::Option* option : command.get_options([](CLI::Option* o) { return !o->get_group().empty(); }))
        doc.Options.push_back(Describe(*option));
    return doc;
}

} // namespace

ProgramDoc DescribeProgram(CLI::App& app) {
    ProgramDoc doc;
    doc.Name = app.get_name();
    doc.Global = Describe(app);
    // Describe has filled in the app's name, but an empty Name is what marks the program's own
    // entry.
    doc.Global.Name.clear();
    // A command with an empty group, such as write-docs, is skipped here.
    for (CLI::App* command : app.get_subcommands([](CLI::App* c) { return !c->get_group().empty(); }))
        doc.Commands.push_back(Describe(*command));
    return doc;
}

std::vector<std::string> FooterExamples(const std::string& footer) {
    std::vector<std::string> examples;
    std::istringstream lines(footer);
    bool inExamples = false;
    bool continued = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Example:" || line == "Examples:") {
            inExamples = true;
            continue;
        }
        if (!inExamples)
            continue;
        // An empty line keeps the block open for more examples, while an unindented line of text
        // ends it. Both end a continuation.
        if (line.empty() || line.front() != ' ') {
            inExamples = line.empty() ? inExamples : false;
            continued = false;
            continue;
        }
        const std::string text = line.substr(line.find_first_not_of(' '));
        // Only two leading spaces are cut, so a continuation indented by six keeps four and still
        // stands in from its command.
        if (continued)
            examples.back() += "\n" + line.substr(2);
        else
            examples.push_back(text);
        continued = !text.empty() && text.back() == '\\';
    }
    return examples;
}

} // namespace quorvane::cli
