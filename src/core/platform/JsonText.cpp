// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/JsonText.h"

#include "core/platform/Text.h"

namespace quorvane {

// Decodes the stored bytes first and escapes the result in one pass, so the escapes apply to UTF-8
// text and multibyte characters go out as they are.
std::string JsonString(std::string_view bytes) {
    const std::string text = DecodeForDisplay(bytes);
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace quorvane
