// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandDocs.h"

#include <string>

namespace quorvane::cli {

// What a page's title line carries besides its name: the release and its date (YYYY-MM-DD).
struct ManPageRelease {
    std::string Version;
    std::string Date;
};

// quorvane-cli(1): every command with its whole help, from the command table.
std::string CliManPage(const ProgramDoc& program, const ManPageRelease& release);
// quorvane(1): the window program.
std::string WindowManPage(const ManPageRelease& release);

} // namespace quorvane::cli
