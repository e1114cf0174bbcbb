// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "core/platform/QuorvaneError.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"quorvane-cli: draw scene prompts and exchange sets without the window.", "quorvane-cli"};
    app.require_subcommand(1);
    quorvane::cli::AddGenerateCommand(app);
    quorvane::cli::AddExchangeCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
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
