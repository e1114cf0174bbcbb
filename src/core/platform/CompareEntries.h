// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Compares two list entries whole, ignoring case, in the collation order of the user's
// locale: negative, zero or positive. Bytes that are not valid UTF-8 are read as Windows-1252.
int CompareEntries(std::string_view a, std::string_view b);

// Two names of one thing: CompareEntries yields zero. Set names in the index and file names
// on disk are matched by this one rule, so a name found in one is found in the other.
bool SameName(std::string_view a, std::string_view b);

// A byte string whose plain byte order equals the CompareEntries order.
std::string CollationKey(std::string_view entry);

// Changes the locale CompareEntries collates in ("" or "C" for the root order). By default
// the user's locale is taken from LC_ALL, LC_COLLATE or LANG.
void SetCollationLocale(const std::string& localeName);

} // namespace quorvane
