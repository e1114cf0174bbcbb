// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

bool IsValidUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8 (the five unassigned codes map to U+0081 etc.).
std::string Cp1252ToUtf8(std::string_view bytes);

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t cp);
// UTF-8 text back to Windows-1252; a character it cannot hold becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
// How the windows show stored bytes: as UTF-8 when valid, else as Windows-1252.
std::string DecodeForDisplay(std::string_view bytes);

// ASCII-only case folding and comparison, as the INI dialects use.
char AsciiLower(char c);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
std::string AsciiLowerCopy(std::string_view s);
// The value of a hexadecimal digit in either case, -1 for any other character.
int HexDigit(char c);

} // namespace quorvane
