// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The set index "sets_info.sets": one set name per line. Names compare by CompareEntries.
std::vector<std::string> ReadSetIndex(const std::string& path);
void WriteSetIndex(const std::string& path, const std::vector<std::string>& names);

// Position of the first line equal to name.
std::optional<size_t> FindSetName(const std::vector<std::string>& names, const std::string& name);
// Appends name unless an equal line exists; true when it was appended.
bool AddSetName(std::vector<std::string>& names, const std::string& name);
// Removes the first line equal to name; true when one was removed.
bool RemoveSetName(std::vector<std::string>& names, const std::string& name);

} // namespace quorvane
