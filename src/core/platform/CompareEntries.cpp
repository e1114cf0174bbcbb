// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CompareEntries.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/unistr.h>

namespace quorvane {

namespace {

// Equality is "same text apart from letter case": the collator at secondary strength decides
// the order, and a tie is broken by the case-folded text. The tie-break matters because the
// collator ignores some code points entirely (controls, NUL, ...) and treats canonically
// equivalent or width variants alike, while a de-duplicator must only merge case variants.
// The C interface of the collator, because only it offers a sort key a few bytes at a time.
struct CloseCollator {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

struct Collation {
    std::unique_ptr<UCollator, CloseCollator> collator;
    uint32_t foldOptions = U_FOLD_CASE_DEFAULT;
};

// "de_DE.UTF-8@euro" -> "de_DE"; C and POSIX locales -> "" (root), because ICU maps them to
// en_US_POSIX, where letter case is a secondary difference.
std::string IcuLocaleName(const std::string& name) {
    std::string base = name.substr(0, name.find_first_of(".@"));
    if (base == "C" || base == "POSIX")
        return "";
    return base;
}

std::string LocaleFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "";
}

Collation MakeCollation(const std::string& localeName) {
    std::string icuName = IcuLocaleName(localeName);
    icu::Locale locale(icuName.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CloseCollator> collator(ucol_open(locale.getName(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
    }
    if (U_FAILURE(status) || !collator)
        throw QuorvaneError("Unable to load the collation rules (" + std::string(u_errorName(status)) + ")");
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    // Blanks and punctuation count: "Apple" and "Apple " are different entries.
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &status);
    if (U_FAILURE(status))
        throw QuorvaneError("Unable to load the collation rules (" + std::string(u_errorName(status)) + ")");

    Collation result;
    result.collator = std::move(collator);
    // Turkish and Azerbaijani pair dotless i with I and dotted I with i, and so does their collator.
    std::string language = locale.getLanguage();
    if (language == "tr" || language == "az")
        result.foldOptions = U_FOLD_CASE_EXCLUDE_SPECIAL_I;
    return result;
}

Collation& CurrentCollation() {
    static Collation collation = MakeCollation(LocaleFromEnvironment());
    return collation;
}

// Entries that are not valid UTF-8 are read as Windows-1252, so distinct invalid entries stay distinct.
std::string_view AsUtf8(std::string_view bytes, std::string& storage) {
    if (IsValidUtf8(bytes))
        return bytes;
    storage = Cp1252ToUtf8(bytes);
    return storage;
}

icu::UnicodeString ToUnicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

} // namespace

int CompareEntries(std::string_view a, std::string_view b) {
    Collation& collation = CurrentCollation();
    std::string storageA, storageB;
    std::string_view textA = AsUtf8(a, storageA);
    std::string_view textB = AsUtf8(b, storageB);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult order =
        ucol_strcollUTF8(collation.collator.get(), textA.data(), static_cast<int32_t>(textA.size()),
                         textB.data(), static_cast<int32_t>(textB.size()), &status);
    if (U_FAILURE(status))
        throw QuorvaneError("Unable to compare entries (" + std::string(u_errorName(status)) + ")");
    if (order != UCOL_EQUAL)
        return order;
    int folded =
        ToUnicode(textA).caseCompare(ToUnicode(textB), collation.foldOptions | U_COMPARE_CODE_POINT_ORDER);
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

std::string CollationKey(std::string_view entry) {
    Collation& collation = CurrentCollation();
    std::string storage;
    icu::UnicodeString text = ToUnicode(AsUtf8(entry, storage));

    // The ICU sort key ends with its only zero byte, so appending the folded text after it
    // orders keys first by collation, then by folded text, as CompareEntries does.
    std::string key(64, '\0');
    int32_t length =
        ucol_getSortKey(collation.collator.get(), text.getBuffer(), text.length(),
                        reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(length));
        length = ucol_getSortKey(collation.collator.get(), text.getBuffer(), text.length(),
                                 reinterpret_cast<uint8_t*>(key.data()), length);
    }
    key.resize(static_cast<size_t>(length));
    text.foldCase(collation.foldOptions).toUTF8String(key);
    return key;
}

std::string_view EntryCollation::Folded(std::string_view entry, std::string& storage) {
    const Collation& collation = CurrentCollation();
    // ASCII folds to its small letters alone, unless the Turkic rules pair I with dotless i.
    if (collation.foldOptions == U_FOLD_CASE_DEFAULT) {
        // Without a branch per byte, so that a long entry is passed many bytes a step.
        unsigned high = 0, capital = 0;
        for (char c : entry) {
            const auto u = static_cast<unsigned char>(c);
            high |= u >> 7;
            capital |= static_cast<unsigned>(static_cast<unsigned char>(u - 'A') < 26);
        }
        const bool ascii = high == 0, capitals = capital != 0;
        if (ascii && !capitals)
            return entry;
        if (ascii) {
            storage.assign(entry);
            for (char& c : storage)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            return storage;
        }
    }
    storage.clear();
    ToUnicode(AsUtf8(entry, utf8_)).foldCase(collation.foldOptions).toUTF8String(storage);
    return storage;
}

uint64_t EntryCollation::Hash(std::string_view entry) {
    return std::hash<std::string_view>{}(Folded(entry, foldedA_));
}

bool EntryCollation::Equal(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (Folded(a, foldedA_) != Folded(b, foldedB_))
        return false;
    std::string storageA, storageB;
    std::string_view textA = AsUtf8(a, storageA);
    std::string_view textB = AsUtf8(b, storageB);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult order =
        ucol_strcollUTF8(CurrentCollation().collator.get(), textA.data(), static_cast<int32_t>(textA.size()),
                         textB.data(), static_cast<int32_t>(textB.size()), &status);
    if (U_FAILURE(status))
        throw QuorvaneError("Unable to compare entries (" + std::string(u_errorName(status)) + ")");
    return order == UCOL_EQUAL;
}

void EntryCollation::KeyBytes(std::string_view entry, size_t offset, size_t count, unsigned char* out) {
    std::string_view text = AsUtf8(entry, utf8_);
    UCharIterator iter;
    uiter_setUTF8(&iter, text.data(), static_cast<int32_t>(text.size()));
    uint32_t state[2] = {0, 0};
    keyPart_.assign(offset + count, '\0');
    UErrorCode status = U_ZERO_ERROR;
    ucol_nextSortKeyPart(CurrentCollation().collator.get(), &iter, state,
                         reinterpret_cast<uint8_t*>(keyPart_.data()), static_cast<int32_t>(keyPart_.size()),
                         &status);
    if (U_FAILURE(status))
        throw QuorvaneError("Unable to compare entries (" + std::string(u_errorName(status)) + ")");
    std::memcpy(out, keyPart_.data() + offset, count);
}

void SetCollationLocale(const std::string& localeName) {
    CurrentCollation() = MakeCollation(localeName);
}

namespace {

// Printable ASCII characters are never ignored by the collator, and two that differ in more
// than letter case never compare equal in any locale; so two names of them alone that differ
// so are told apart without loading the collator, which a look-up of a file among others of
// other names then never needs. Anything else is left to the collator.
bool PlainNamesDiffer(std::string_view a, std::string_view b) {
    const auto plain = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    };
    if (!plain(a) || !plain(b))
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() != b.size() ||
           !std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

bool SameName(std::string_view a, std::string_view b) {
    return a == b || (!PlainNamesDiffer(a, b) && CompareEntries(a, b) == 0);
}

} // namespace quorvane
