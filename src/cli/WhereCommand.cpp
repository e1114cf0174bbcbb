// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"

#include <iostream>

namespace quorvane::cli {

namespace {

// Prints the layout that the program resolves for itself, one labelled line per folder. It asks
// ProgramLayout and not InstallationFor, so no user data is prepared, no recovery runs, and a
// --dir before the command name does not change the result.
void RunWhere() {
    const InstallationLayout l = ProgramLayout();
    const bool installed = l.Mode == InstallationMode::Installed;
    std::cout << "mode: " << (installed ? "installed" : "portable") << '\n'
              << "program: " << l.ProgramDir << '\n'
              << "data: " << l.DataDir << '\n'
              << "settings: " << l.SettingsFile << '\n'
              << "pages: " << l.PagesDir << '\n';
    // The folder of installed defaults is printed only in installed mode, where user data is
    // filled from it.
    if (installed)
        std::cout << "defaults: " << l.DefaultDataDir << '\n';
}

} // namespace

void AddWhereCommand(CLI::App& app) {
    CLI::App* cmd = app.add_subcommand("where", "Print the mode and the folders used without --dir.");
    cmd->footer("Portable when the folder of the programs holds sets_info.sets and is writable: the sets,\n"
                "the set index and quorvane.config are kept there. Installed otherwise: the sets and\n"
                "the set index in $XDG_DATA_HOME/quorvane/ (default ~/.local/share/quorvane/),\n"
                "quorvane.config in $XDG_CONFIG_HOME/quorvane/ (default ~/.config/quorvane/), both\n"
                "filled from the installed defaults on first use; the start page and help pages stay\n"
                "where they are installed. The window and every command without --dir use these.\n"
                "Nothing is written by this command.");
    // Needs no argument object, because the command has no options of its own.
    cmd->callback(RunWhere);
}

} // namespace quorvane::cli
