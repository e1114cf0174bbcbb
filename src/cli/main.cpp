// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"

#include "core/platform/QuorvaneError.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"quorvane-cli: draw scene prompts and exchange sets without the window.", "quorvane-cli"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Print the help of every command and exit");
    app.footer("Each command has its own --help with examples. --dir DIR may come before the command:\n"
               "  quorvane-cli --dir ~/Quorvane generate --set Noir --sections all --format text\n"
               "  quorvane-cli --dir ~/Quorvane sets");
    quorvane::cli::AddGlobalDirOption(app);
    quorvane::cli::AddGenerateCommand(app);
    quorvane::cli::AddSetCommands(app);
    quorvane::cli::AddExchangeCommands(app);
    quorvane::cli::AddKeptCommands(app);
    quorvane::cli::AddWhereCommand(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
        // A command that ran and found something to tell in its exit status (check).
        std::fflush(stdout);
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    } catch (const quorvane::QuorvaneError& e) {
        std::fflush(stdout);
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
