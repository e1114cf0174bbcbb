// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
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

// The collation of many entries in a row, with the results of CollationKey, reusing its
// buffers so that most entries cost no allocation: what a clean-up of a long list needs
// instead of a whole key per entry.
class EntryCollation {
public:
    // Equal for equal entries (equal CollationKey), and different for most others.
    uint64_t Hash(std::string_view entry);
    // CollationKey(a) == CollationKey(b).
    bool Equal(std::string_view a, std::string_view b);
    // count bytes of the entry's key from the collator, from offset on, into out, before the
    // tie-break that CollationKey appends; zero past the key's end, which is the only zero
    // byte of a key. Where two entries' bytes first differ, their CollationKeys differ in the
    // same direction, and equal keys give equal bytes. Making the first bytes only is a small
    // part of the cost of a whole key for a long entry.
    void KeyBytes(std::string_view entry, size_t offset, size_t count, unsigned char* out);

private:
    // The text CollationKey breaks ties with: the entry as UTF-8, case-folded.
    std::string_view Folded(std::string_view entry, std::string& storage);

    std::string foldedA_, foldedB_, utf8_;
    std::string keyPart_;
};

// Changes the locale CompareEntries collates in ("" or "C" for the root order). By default
// the user's locale is taken from LC_ALL, LC_COLLATE or LANG.
void SetCollationLocale(const std::string& localeName);

} // namespace quorvane
