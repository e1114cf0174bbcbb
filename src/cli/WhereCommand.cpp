// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"
#include "cli/StandardStreams.h"

#include "core/platform/JsonText.h"

#include <memory>
#include <string>

namespace quorvane::cli {

namespace {

// Shows which folders and files the program uses when no --dir is given, as labelled lines or as
// one JSON object. AddWhereCommand registers the command and its flag, and the callback passes the
// parsed flag to RunWhere. That takes everything from a single ProgramLayout call, so both forms
// report the same values.
void RunWhere(bool json) {
    const InstallationLayout l = ProgramLayout();
    const bool installed = l.Mode == InstallationMode::Installed;
    const std::string mode = installed ? "installed" : "portable";
    if (json) {
        // The keys are written in the order the help gives. Paths go through JsonString for
        // quoting and escaping, while mode is one of two fixed words and needs none. A portable
        // layout writes null without quotes for defaults, so the key is present in both modes.
        Print("{\"mode\":\"" + mode + "\",\"program\":" + JsonString(l.ProgramDir) +
              ",\"data\":" + JsonString(l.DataDir) + ",\"settings\":" + JsonString(l.SettingsFile) +
              ",\"pages\":" + JsonString(l.PagesDir) +
              ",\"defaults\":" + (installed ? JsonString(l.DefaultDataDir) : "null") + "}\n");
        return;
    }
    std::string out = "mode: " + mode + "\nprogram: " + l.ProgramDir + "\ndata: " + l.DataDir +
                      "\nsettings: " + l.SettingsFile + "\npages: " + l.PagesDir + "\n";
    // The plain form leaves the line out when portable, where the JSON form has null.
    if (installed)
        out += "defaults: " + l.DefaultDataDir + "\n";
    Print(out);
}

} // namespace

void AddWhereCommand(CLI::App& app) {
    // The flag is bound by reference and set after this function returns, so the callback shares
    // ownership of the bool.
    auto json = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("where", "Print the mode and the folders used without --dir.");
    cmd->add_flag("--json", *json, "print one JSON object instead (see below)");
    cmd->footer("Portable when the folder of the programs holds sets_info.sets and is writable: the sets,\n"
                "the set index and quorvane.config are kept there. Installed otherwise: the sets and\n"
                "the set index in $XDG_DATA_HOME/quorvane/ (default ~/.local/share/quorvane/),\n"
                "quorvane.config in $XDG_CONFIG_HOME/quorvane/ (default ~/.config/quorvane/), both\n"
                "filled from the installed defaults on first use; the start page and help pages stay\n"
                "where they are installed. The window and every command without --dir use these.\n"
                "Nothing is written by this command.\n\n"
                "With --json: one line holding one JSON object of strings (UTF-8):\n"
                "  {\"mode\": \"portable\"|\"installed\", \"program\": DIR, \"data\": DIR,\n"
                "   \"settings\": FILE, \"pages\": DIR, \"defaults\": DIR or null when portable}\n"
                "Every folder ends with \"/\".\n\n"
                "Examples:\n  quorvane-cli where\n  quorvane-cli where --json");
    cmd->callback([json] { RunWhere(*json); });
}

} // namespace quorvane::cli
