// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <CLI/CLI.hpp>

#include <string>

namespace quorvane::cli {

// --dir before the command name, for every command.
void AddGlobalDirOption(CLI::App& app);
// --dir after the command name; it wins over one given before.
void AddDirOption(CLI::App& command, std::string& dir);
// The installation a command works on: its own --dir, else the one before the command name,
// else the folder of this program.
Installation InstallationFor(const std::string& commandDir);

} // namespace quorvane::cli
