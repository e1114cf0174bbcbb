// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetOptions.h"

#include <string>

namespace quorvane {

// Writes the options into the [Options] section of the set definition file at definitionPath
// in one atomic rewrite, removing the keys of default values. QuorvaneError when it cannot.
void WriteSetOptions(const std::string& definitionPath, const SetOptions& options);

} // namespace quorvane
