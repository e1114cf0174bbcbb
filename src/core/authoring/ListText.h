// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// How a list's bytes are shown in an editing area and stored back.
enum class ListEncoding { Utf8, Cp1252 };

// Utf8 when every entry is valid UTF-8, else Cp1252.
ListEncoding DetectListEncoding(const std::vector<std::string>& entries);

// The UTF-8 text an editing area shows: every entry followed by "\n", so that an empty list
// and a list of one empty entry look different and the caret line is the entry's index.
std::string ListToAreaText(const std::vector<std::string>& entries, ListEncoding encoding);

// The entries of an editing area's UTF-8 text, split at CR, LF or CR LF (a final line end
// adds no entry) and stored back in encoding. When Windows-1252 cannot hold a character of
// the text, the list is kept as UTF-8 instead and encoding becomes Utf8, so typed text is
// never replaced by "?".
std::vector<std::string> AreaTextToList(std::string_view utf8Text, ListEncoding& encoding);

} // namespace quorvane
