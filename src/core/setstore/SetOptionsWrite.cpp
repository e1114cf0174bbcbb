// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetOptionsWrite.h"

#include "core/setstore/IniFile.h"

namespace quorvane {

// Turns every option into one pending write, empty for a default, and passes them all to a single
// WriteStrings call.
void WriteSetOptions(const std::string& definitionPath, const SetOptions& options) {
    std::vector<TIniFile::Write> writes;
    for (const auto& [key, value] : SetOptionValues(options))
        writes.push_back({kOptionsSection, key, value});
    TIniFile(definitionPath).WriteStrings(writes);
}

} // namespace quorvane
