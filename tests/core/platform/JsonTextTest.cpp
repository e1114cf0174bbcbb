// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/JsonText.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Checks the quoting of a byte string as JSON: quotes, backslashes and control bytes are escaped,
// while slashes and 0x7F stay.
TEST(JsonText, EscapesWhatJsonMustAndDecodesAsTheWindowsShow) {
    // The string with a NUL needs its length of 9 spelled out, or it would end after "nul".
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a \"b\" \\c/", "\"a \\\"b\\\" \\\\c/\""},
        {"tab\there\r\nnext", "\"tab\\there\\r\\nnext\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
        {"\x1f\x7f", "\"\\u001f\x7f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},               // valid UTF-8 stays
        {"caf\xe9 \x80", "\"caf\xc3\xa9 \xe2\x82\xac\""}, // else Windows-1252
    };
    for (const auto& [bytes, json] : cases)
        EXPECT_EQ(JsonString(bytes), json) << bytes;
}

} // namespace
} // namespace quorvane
