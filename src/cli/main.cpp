// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/DocsCommand.h"
#include "cli/InstallationOption.h"

#include "core/platform/QuorvaneError.h"

#include <cstdio>
#include <iostream>

namespace {

// What CLI11 calls "arguments not expected", told as the first one and what it is.
std::string UnknownArgument(const CLI::App& app) {
    // When a command was parsed, command points at it; otherwise it stays at the application
    // itself, which the checks below use to tell a missing command from a stray argument.
    const CLI::App* command = &app;
    for (const CLI::App* sub : app.get_subcommands())
        if (sub->parsed())
            command = sub;
    // The application's own leftovers come before the command's. Without a parsed command both
    // elements are the application, and the second pass merely finds it empty again.
    for (const CLI::App* in : {&app, command}) {
        const std::vector<std::string> extras = in->remaining();
        if (extras.empty())
            continue;
        const std::string& first = extras.front();
        // A lone "-" is one character long and so counts as an ordinary argument, not an option.
        if (first.size() > 1 && first.front() == '-')
            return in == &app ? "unknown option '" + first + "'"
                              : "unknown option '" + first + "' of '" + in->get_name() + "'";
        // With "quorvane-cli foo" no command was parsed, so foo must have been meant as one.
        if (in == &app && command == &app)
            return "unknown command '" + first + "'";
        return "unexpected argument '" + first + "'";
    }
    // Empty text tells main that nothing was left over, and CLI11's own message is printed
    // instead.
    return {};
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"quorvane-cli: draw scene prompts and exchange sets without the window.", "quorvane-cli"};
    // Exactly one command is required; a call without one ends in the ParseError branch below.
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Print the help of every command and exit");
    app.set_version_flag("--version", std::string("quorvane-cli ") + QUORVANE_VERSION,
                         "Print the program's version and exit");
    app.footer("Each command has its own --help with examples. --dir DIR may come before the command:\n"
               "  quorvane-cli --dir ~/Quorvane generate --set Noir --sections all --format text\n"
               "  quorvane-cli --dir ~/Quorvane sets\n"
               "\n"
               "Exit status: 0 on success, 1 when the command fails (the reason on standard error),\n"
               "2 for a usage error: an unknown command or option, a missing or invalid value.");
    quorvane::cli::AddGlobalDirOption(app);
    quorvane::cli::AddGenerateCommand(app);
    quorvane::cli::AddSetCommands(app);
    quorvane::cli::AddExchangeCommands(app);
    quorvane::cli::AddKeptCommands(app);
    quorvane::cli::AddWhereCommand(app);
    quorvane::cli::AddDocsCommand(app); // hidden; reads the whole table when it runs
    try {
        // CLI11 runs the chosen command's callback inside parse, so failures of the command itself
        // arrive in these handlers too. The help, version and RuntimeError types derive from
        // ParseError and must be caught before it, or asking for help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
        // A command that ran and found something to tell in its exit status (check).
        std::fflush(stdout);
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        // An argument nobody takes is named as what it is, before any other complaint.
        if (const std::string unknown = UnknownArgument(app); !unknown.empty()) {
            std::cerr << "quorvane-cli: " << unknown << "\nRun with --help for more information.\n";
            return 2;
        }
        // Called for the message it prints; CLI11's own exit code is dropped in favour of the
        // documented 2.
        app.exit(e);
        return 2;
    } catch (const quorvane::QuorvaneError& e) {
        // Flushed first so that output already produced comes before the reason when both streams
        // go to one place.
        std::fflush(stdout);
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
