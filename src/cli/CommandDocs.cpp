// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandDocs.h"

#include <sstream>

namespace quorvane::cli {

namespace {

OptionDoc Describe(const CLI::Option& option) {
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
    return doc;
}

CommandDoc Describe(const CLI::App& command) {
    CommandDoc doc;
    doc.Name = command.get_name();
    doc.Description = command.get_description();
    doc.Footer = command.get_footer();
    // Options without a group are hidden from the help, and so from everything written here.
    for (const CLI::Option* option :
         command.get_options([](const CLI::Option* o) { return !o->get_group().empty(); }))
        doc.Options.push_back(Describe(*option));
    return doc;
}

} // namespace

ProgramDoc DescribeProgram(const CLI::App& app) {
    ProgramDoc doc;
    doc.Name = app.get_name();
    doc.Global = Describe(app);
    doc.Global.Name.clear();
    for (const CLI::App* command :
         app.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); }))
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
        if (line.empty() || line.front() != ' ') {
            inExamples = line.empty() ? inExamples : false;
            continued = false;
            continue;
        }
        const std::string text = line.substr(line.find_first_not_of(' '));
        if (continued)
            examples.back() += "\n" + line.substr(2);
        else
            examples.push_back(text);
        continued = !text.empty() && text.back() == '\\';
    }
    return examples;
}

} // namespace quorvane::cli
