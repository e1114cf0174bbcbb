// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

namespace quorvane::cli {

void AddGenerateCommand(CLI::App& app) { app.add_subcommand("generate", "Draw scene reports from a set."); }

} // namespace quorvane::cli
