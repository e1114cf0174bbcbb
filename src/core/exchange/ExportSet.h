// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <string>

namespace quorvane {

// Writes set as an exchange file at destination, replacing a file already there. The set's
// paths are stored as bare file names. QuorvaneError when the file cannot be written.
void ExportSet(const std::string& destination, const SetContents& set);

// QuorvaneError when a set with options has one of sections 0..last stored in a list file
// named like the options' section, whose lines would merge with them.
void CheckNoListNamedLikeOptions(const std::string& destination, const SetContents& set, int32_t last);

} // namespace quorvane
