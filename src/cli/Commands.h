// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

namespace quorvane::cli {

// Each adds its subcommand; the callback throws QuorvaneError on failure.
void AddGenerateCommand(CLI::App& app);
void AddExchangeCommands(CLI::App& app);
void AddSetCommands(CLI::App& app); // sets, sections
void AddWhereCommand(CLI::App& app);

} // namespace quorvane::cli
