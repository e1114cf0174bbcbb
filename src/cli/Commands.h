// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace quorvane::cli {

// Each adds its subcommand; the callback throws QuorvaneError on failure.
void AddGenerateCommand(CLI::App& app);
void AddExchangeCommands(CLI::App& app);
void AddSetCommands(CLI::App& app); // sets, sections, delete
void AddWhereCommand(CLI::App& app);
void AddKeptCommands(CLI::App& app); // kept, keep

// Writes text to standard output at once; QuorvaneError when it cannot.
void Print(const std::string& text);

} // namespace quorvane::cli
