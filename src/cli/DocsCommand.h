// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

namespace quorvane::cli {

// A hidden command the build runs to write the man pages and the shell completions from this
// program's own command table, once every other command and option has been added:
//   quorvane-cli write-docs KIND FILE --release VERSION --date YYYY-MM-DD
// KIND: man (quorvane-cli.1), window-man (quorvane.1), bash, zsh.
void AddDocsCommand(CLI::App& app);

} // namespace quorvane::cli
