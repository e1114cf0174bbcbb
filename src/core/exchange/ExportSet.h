// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <string>

namespace quorvane {

// Writes set as an exchange file at destination, replacing a file already there. The set's
// paths are stored as bare file names. QuorvaneError when the file cannot be written.
void ExportSet(const std::string& destination, const SetContents& set);

} // namespace quorvane
