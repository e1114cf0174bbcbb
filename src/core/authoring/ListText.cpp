// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListText.h"

#include "core/platform/Text.h"
#include "core/setstore/ListFile.h"

namespace quorvane {

// A single entry that is not valid UTF-8 makes the whole list Cp1252, since one encoding covers
// every entry. An empty list and a pure ASCII list both come out as Utf8.
ListEncoding DetectListEncoding(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (!IsValidUtf8(entry))
            return ListEncoding::Cp1252;
    }
    return ListEncoding::Utf8;
}

std::string ListToAreaText(const std::vector<std::string>& entries, ListEncoding encoding) {
    size_t size = 0;
    for (const std::string& entry : entries)
        size += entry.size() + 1;
    std::string text;
    // For Cp1252 the extra quarter is a guess, as non-ASCII bytes widen to two or three; the
    // string still grows if it falls short. Entries "ab" and "c" give size 5, reserving 5 or 6
    // bytes.
    text.reserve(encoding == ListEncoding::Utf8 ? size : size + size / 4);
    for (const std::string& entry : entries) {
        if (encoding == ListEncoding::Utf8)
            text += entry;
        else
            text += Cp1252ToUtf8(entry);
        text += '\n';
    }
    return text;
}

std::vector<std::string> AreaTextToList(std::string_view utf8Text, ListEncoding& encoding) {
    // A list that is already Utf8 skips this and keeps its bytes.
    if (encoding == ListEncoding::Cp1252) {
        std::string narrow = Utf8ToCp1252(utf8Text);
        // Every byte has a character in Windows-1252, so a lossless narrowing widens back unchanged.
        if (Cp1252ToUtf8(narrow) == utf8Text)
            return ParseListText(narrow);
        encoding = ListEncoding::Utf8;
    }
    return ParseListText(utf8Text);
}

} // namespace quorvane
