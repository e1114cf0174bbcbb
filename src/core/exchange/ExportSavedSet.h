// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvane {

// Writes the set saved at definitionPath (lists under setsDir) as an exchange file at
// destination: the bytes ExportSet writes for LoadWholeSet of the same set, with each list
// streamed from its file instead of being held in memory. Every list is opened before anything
// is written: a list that is missing or cannot be read fails with QuorvaneError naming it, and
// the destination is replaced only once the whole file is written. The caller holds the
// installation lock for as long as the lists must stay unchanged.
void ExportSavedSet(const std::string& destination, const std::string& setsDir,
                    const std::string& definitionPath);

} // namespace quorvane
