// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane {

// How the integers of an INI file may be written in hexadecimal; decimal is the same for all.
enum class IniHexRule {
    // Set definitions and settings: "$" and hexadecimal digits, the value within int32.
    DollarWithinRange,
    // Exchange files: "$", or "0x"/"0X" at the very start, and up to 32 bits taken as an int32's.
    DollarOr0xAsBits,
};

// An optional sign, then decimal digits or a hexadecimal form of the rule; nothing else, no
// blanks. Decimal values must fit int32. Nothing when the text is no such number.
std::optional<int32_t> ParseIniInteger(std::string_view text, IniHexRule hex);

} // namespace quorvane
