// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The first of each group of equal entries (CompareEntries), in input order.
std::vector<std::string> DeleteDuplicates(const std::vector<std::string>& lines);
// The entries that are not empty, in input order.
std::vector<std::string> RemoveBlankLines(const std::vector<std::string>& lines);
// Ascending by CompareEntries, without entries equal to an earlier one (the first is kept).
std::vector<std::string> SortEntries(const std::vector<std::string>& lines);

} // namespace quorvane
