// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListText.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using Lines = std::vector<std::string>;

// Checks the conversion between a list's stored bytes and the text shown in an edit area.
// DetectListEncoding picks an encoding from the entries, ListToAreaText builds the text with it,
// and AreaTextToList turns text back into entries. The last one can change the encoding passed to
// it, so the tests keep it in a variable and look at it afterwards.
TEST(ListTextTest, AreaTextRoundTripsEveryList) {
    const Lines lists[] = {
        {}, {""}, {"", ""}, {"a", "", "b"}, {" padded ", "caf\xC3\xA9"}, {"caf\xE9", "\x80\x81\xA0"}};
    for (const Lines& list : lists) {
        ListEncoding enc = DetectListEncoding(list);
        const std::string text = ListToAreaText(list, enc);
        EXPECT_EQ(AreaTextToList(text, enc), list) << text;
    }
}

TEST(ListTextTest, Windows1252ListsAreShownDecodedAndStoredBack) {
    const Lines list{"caf\xE9", "\x93quoted\x94"};
    ListEncoding enc = DetectListEncoding(list);
    ASSERT_EQ(enc, ListEncoding::Cp1252);
    EXPECT_EQ(ListToAreaText(list, enc), "caf\xC3\xA9\n\xE2\x80\x9Cquoted\xE2\x80\x9D\n");

    EXPECT_EQ(AreaTextToList("caf\xC3\xA9s\n", enc), Lines{"caf\xE9s"});
    EXPECT_EQ(enc, ListEncoding::Cp1252);
}

TEST(ListTextTest, CharacterWindows1252CannotHoldTurnsTheListIntoUtf8) {
    ListEncoding enc = ListEncoding::Cp1252;
    // The second line has no Windows-1252 form, so the whole list becomes UTF-8: the first entry
    // keeps the bytes C3 A9 instead of shrinking to E9.
    EXPECT_EQ(AreaTextToList("caf\xC3\xA9\n\xE6\x97\xA5\n", enc), (Lines{"caf\xC3\xA9", "\xE6\x97\xA5"}));
    EXPECT_EQ(enc, ListEncoding::Utf8);
}

TEST(ListTextTest, AreaLinesSplitAtAnyLineEnd) {
    ListEncoding enc = ListEncoding::Utf8;
    EXPECT_EQ(AreaTextToList("a\r\nb\rc\nd", enc), (Lines{"a", "b", "c", "d"}));
    // Empty text gives no entries, while a lone line end gives one empty entry; this keeps {} and
    // {""} apart.
    EXPECT_EQ(AreaTextToList("", enc), Lines{});
    EXPECT_EQ(AreaTextToList("\n", enc), Lines{""});
}

} // namespace
} // namespace quorvane
