// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandDocs.h"

#include <string>

namespace quorvane::cli {

// Completion scripts for bash and zsh from the command table: the commands, their options, and
// as values the set names and a set's section names, asked of the program on the command line
// (with its --dir), the formats and the rows a re-roll takes.
std::string BashCompletion(const ProgramDoc& program);
std::string ZshCompletion(const ProgramDoc& program);

} // namespace quorvane::cli
