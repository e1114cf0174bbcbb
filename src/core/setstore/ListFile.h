// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A list file: one entry per line, split at CR, LF or CR LF; a final line end adds no
// entry; entries are never trimmed.
std::vector<std::string> ParseListText(std::string_view text);
// Every entry followed by CR LF.
std::string FormatListText(const std::vector<std::string>& entries);

// QuorvaneError "Unable to open file" when the file cannot be read.
std::vector<std::string> LoadListFile(const std::string& path);
// Atomic replace; QuorvaneError "Unable to create file" when it cannot be written.
void SaveListFile(const std::string& path, const std::vector<std::string>& entries);

} // namespace quorvane
