// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/IniNumber.h"

#include "core/platform/Text.h"

#include <string>

namespace quorvane {

// Strips an optional sign and hexadecimal prefix, then accumulates digits in 64 bits against a
// limit chosen from the sign and the rule, so a number out of range is refused before the result
// narrows to int32.
std::optional<int32_t> ParseIniInteger(std::string_view text, IniHexRule hex) {
    std::string zeroX; // "0x5" reads as "$5"; "-0x5" is no number
    if (hex == IniHexRule::DollarOr0xAsBits && text.size() >= 2 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X')) {
        zeroX = "$" + std::string(text.substr(2));
        text = zeroX;
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool isHex = !text.empty() && text.front() == '$';
    if (isHex)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    const bool asBits = isHex && hex == IniHexRule::DollarOr0xAsBits;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    const int64_t limit = asBits ? int64_t{0xFFFFFFFF} : negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (const char c : text) {
        const int d = isHex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * (isHex ? 16 : 10) + d;
        // Checked after every digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    if (asBits) {
        const auto bits = static_cast<uint32_t>(value);
        // Unsigned negation wraps: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace quorvane
