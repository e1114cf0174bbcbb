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

// Where the entry on line of before stands in after, the result of a clean-up: its own line,
// else the line of the entry it was equal to; for an entry that is gone, the same line
// number, kept within after. -1 when after is empty.
int LineAfterCleanup(const std::vector<std::string>& before, int line, const std::vector<std::string>& after);

} // namespace quorvane
