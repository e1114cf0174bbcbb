// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLayout.h"
#include "core/setstore/SetFiles.h"

#include <CLI/CLI.hpp>

#include <string>

namespace quorvane::cli {

// --dir before the command name, for every command.
void AddGlobalDirOption(CLI::App& app);
// --dir after the command name; it wins over one given before.
void AddDirOption(CLI::App& command, std::string& dir);
// The window's own installation, portable or installed, by the window's rule.
InstallationLayout ProgramLayout();
// The installation a command reads: its own --dir, else the one before the command name,
// else the window's own, its user data filled on first use; on a home that cannot be written,
// the installed defaults for what the writer lacks.
Installation InstallationFor(const std::string& commandDir);
// The same for a command that changes it: QuorvaneError, saying why, when the writer's folders
// cannot be written.
Installation WritableInstallationFor(const std::string& commandDir);
// The window settings file that goes with it: quorvane.config in a --dir folder, else the
// window's (the installed default one while a home that cannot be written has none).
std::string SettingsFileFor(const std::string& commandDir);

} // namespace quorvane::cli
