// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/IniNumber.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvane;

// Runs one table of texts through ParseIniInteger under both hex rules, so each row shows where
// they agree or part. Decimal text must be used up completely and fit int32, else the result is
// empty.
TEST(ParseIniInteger, DecimalIsOneRuleAndEachFileKeepsItsHexRule) {
    struct Case {
        const char* text;
        std::optional<int32_t> setFile;  // DollarWithinRange
        std::optional<int32_t> exchange; // DollarOr0xAsBits
    };
    const std::optional<int32_t> none;
    // Bits are taken first and the sign applied after: "$FFFFFFFF" as bits is -1, so "-$FFFFFFFF"
    // gives 1. The range rule checks the signed value instead, so "-$80000000" fits although
    // "$80000000" does not.
    const Case cases[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"+7", 7, 7},
        {"-0", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", none, none},
        {"-2147483649", none, none},
        {"007", 7, 7},
        {"", none, none},
        {"-", none, none},
        {" 3", none, none},
        {"3 ", none, none},
        {"3a", none, none},
        {"1e3", none, none},
        {"$1f", 31, 31},
        {"$1F", 31, 31},
        {"-$10", -16, -16},
        {"$", none, none},
        {"$g", none, none},
        // Beyond int32: the set file refuses, the exchange file takes the bits.
        {"$7FFFFFFF", 2147483647, 2147483647},
        {"$80000000", none, INT32_MIN},
        {"$FFFFFFFF", none, -1},
        {"-$80000000", INT32_MIN, INT32_MIN},
        {"-$FFFFFFFF", none, 1},
        {"$100000000", none, none},
        {"$0000000000001", 1, 1},
        // "0x" only in the exchange file, and only at the very start.
        {"0x1F", none, 31},
        {"0X1f", none, 31},
        {"0x", none, none},
        {"0xFFFFFFFF", none, -1},
        {"-0x5", none, none},
        {"+0x5", none, none},
        {"00x5", none, none},
        {"0x-5", none, none},
    };
    // The quotes in the failure text make blank and empty inputs visible.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIniInteger(c.text, IniHexRule::DollarWithinRange), c.setFile) << '"' << c.text << '"';
        EXPECT_EQ(ParseIniInteger(c.text, IniHexRule::DollarOr0xAsBits), c.exchange) << '"' << c.text << '"';
    }
}
