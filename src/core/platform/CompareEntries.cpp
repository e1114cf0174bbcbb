// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CompareEntries.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <cstdlib>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace quorvane {

namespace {

// Equality is "same text apart from letter case": the collator at secondary strength decides
// the order, and a tie is broken by the case-folded text. The tie-break matters because the
// collator ignores some code points entirely (controls, NUL, ...) and treats canonically
// equivalent or width variants alike, while a de-duplicator must only merge case variants.
struct Collation {
    std::unique_ptr<icu::Collator> collator;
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
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !collator)
        throw QuorvaneError("Unable to load the collation rules (" + std::string(u_errorName(status)) + ")");
    collator->setStrength(icu::Collator::SECONDARY);
    // Blanks and punctuation count: "Apple" and "Apple " are different entries.
    collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    collator->setAttribute(UCOL_CASE_LEVEL, UCOL_OFF, status);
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
    UCollationResult order = collation.collator->compareUTF8(
        icu::StringPiece(textA.data(), static_cast<int32_t>(textA.size())),
        icu::StringPiece(textB.data(), static_cast<int32_t>(textB.size())), status);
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
    int32_t length = collation.collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                    static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(length));
        length = collation.collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), length);
    }
    key.resize(static_cast<size_t>(length));
    text.foldCase(collation.foldOptions).toUTF8String(key);
    return key;
}

void SetCollationLocale(const std::string& localeName) {
    CurrentCollation() = MakeCollation(localeName);
}

bool SameName(std::string_view a, std::string_view b) {
    return a == b || CompareEntries(a, b) == 0;
}

} // namespace quorvane
