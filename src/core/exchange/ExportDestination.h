// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <optional>
#include <string>

namespace quorvane {

// Why an export must not write destination, or nothing: it would replace a file of a set of
// the installation (anything below its Sets folder), the set index, the window settings file
// (settingsFile, when given) or a file the store keeps for itself. Links are followed and
// letter case is matched as the set index does, so no spelling of such a file gets through.
// The message names the destination.
std::optional<std::string> ExportDestinationProblem(const Installation& installation,
                                                    const std::string& settingsFile,
                                                    const std::string& destination);

} // namespace quorvane
