// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

namespace quorvane::cli {

void AddExchangeCommands(CLI::App& app) {
    app.add_subcommand("import", "Import an exchange file as a set.");
    app.add_subcommand("export", "Export a set into an exchange file.");
}

} // namespace quorvane::cli
