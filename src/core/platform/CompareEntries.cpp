// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CompareEntries.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

namespace quorvane {

namespace {

// The collation library is opened on the first comparison that needs it rather than with the
// program: most commands never collate, and loading it costs every start a few milliseconds.
// Only its C interface is used, whose entry points carry the version of the headers built
// against, and the library of that same version is opened.
#define QUORVANE_ICU_TEXT2(x) #x
#define QUORVANE_ICU_TEXT(x) QUORVANE_ICU_TEXT2(x)
#define QUORVANE_ICU_FUNCTIONS(F)                                                                            \
    F(ucol_open)                                                                                             \
    F(ucol_close)                                                                                            \
    F(ucol_setStrength)                                                                                      \
    F(ucol_setAttribute)                                                                                     \
    F(ucol_strcollUTF8)                                                                                      \
    F(ucol_getSortKey)                                                                                       \
    F(ucol_nextSortKeyPart)                                                                                  \
    F(uiter_setUTF8)                                                                                         \
    F(uloc_getLanguage)                                                                                      \
    F(u_errorName)                                                                                           \
    F(u_strFromUTF8WithSub)                                                                                  \
    F(u_strToUTF8WithSub)                                                                                    \
    F(u_strFoldCase)                                                                                         \
    F(u_strCaseCompare)

struct IcuFunctions {
#define QUORVANE_ICU_POINTER(name) decltype(&name) name##_ = nullptr;
    QUORVANE_ICU_FUNCTIONS(QUORVANE_ICU_POINTER)
#undef QUORVANE_ICU_POINTER
};

constexpr char kIcuLibrary[] = "libicui18n.so." QUORVANE_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM);

IcuFunctions LoadIcu() {
    // Never closed: the collator and ICU's caches live until the program ends.
    void* library = ::dlopen(kIcuLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        throw QuorvaneError("Unable to load the collation rules (" + std::string(why ? why : kIcuLibrary) +
                            ")");
    }
    IcuFunctions f;
    const auto find = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(library, name));
        if (pointer == nullptr)
            throw QuorvaneError(std::string("Unable to load the collation rules (") + name +
                                " is missing from " + kIcuLibrary + ")");
    };
#define QUORVANE_ICU_FIND(name) find(f.name##_, QUORVANE_ICU_TEXT(name));
    QUORVANE_ICU_FUNCTIONS(QUORVANE_ICU_FIND)
#undef QUORVANE_ICU_FIND
    return f;
}

const IcuFunctions& Icu() {
    static const IcuFunctions functions = LoadIcu();
    return functions;
}

std::string IcuError(const char* what, UErrorCode status) {
    return std::string(what) + " (" + Icu().u_errorName_(status) + ")";
}

// Equality is "same text apart from letter case": the collator at secondary strength decides
// the order, and a tie is broken by the case-folded text. The tie-break matters because the
// collator ignores some code points entirely (controls, NUL, ...) and treats canonically
// equivalent or width variants alike, while a de-duplicator must only merge case variants.
// The C interface of the collator, because only it offers a sort key a few bytes at a time.
struct CloseCollator {
    void operator()(UCollator* collator) const { Icu().ucol_close_(collator); }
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
    const IcuFunctions& icu = Icu();
    const std::string icuName = IcuLocaleName(localeName);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CloseCollator> collator(icu.ucol_open_(icuName.c_str(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(icu.ucol_open_("", &status));
    }
    if (U_FAILURE(status) || !collator)
        throw QuorvaneError(IcuError("Unable to load the collation rules", status));
    icu.ucol_setStrength_(collator.get(), UCOL_SECONDARY);
    // Blanks and punctuation count: "Apple" and "Apple " are different entries.
    icu.ucol_setAttribute_(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    icu.ucol_setAttribute_(collator.get(), UCOL_CASE_LEVEL, UCOL_OFF, &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to load the collation rules", status));

    Collation result;
    result.collator = std::move(collator);
    // Turkish and Azerbaijani pair dotless i with I and dotted I with i, and so does their collator.
    char language[ULOC_LANG_CAPACITY] = {};
    status = U_ZERO_ERROR;
    icu.uloc_getLanguage_(icuName.c_str(), language, sizeof language, &status);
    if (U_SUCCESS(status) && (std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0))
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

// Valid UTF-8 (AsUtf8) as UTF-16, which never takes more units than the UTF-8 has bytes.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string text(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    Icu().u_strFromUTF8WithSub_(text.data(), static_cast<int32_t>(text.size()), &length, utf8.data(),
                                static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The case-folded text, appended to out as UTF-8.
void AppendFolded(const std::u16string& text, uint32_t options, std::string& out) {
    const IcuFunctions& icu = Icu();
    // Folding can lengthen a text (a sharp s becomes two letters); the first try usually fits.
    std::u16string folded(text.size() + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = icu.u_strFoldCase_(folded.data(), static_cast<int32_t>(folded.size()), text.data(),
                                        static_cast<int32_t>(text.size()), options, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        folded.resize(static_cast<size_t>(length));
        status = U_ZERO_ERROR;
        length = icu.u_strFoldCase_(folded.data(), length, text.data(), static_cast<int32_t>(text.size()),
                                    options, &status);
    }
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    const size_t at = out.size();
    out.resize(at + 3 * static_cast<size_t>(length));
    int32_t bytes = 0;
    icu.u_strToUTF8WithSub_(out.data() + at, static_cast<int32_t>(out.size() - at), &bytes, folded.data(),
                            length, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    out.resize(at + static_cast<size_t>(bytes));
}

} // namespace

int CompareEntries(std::string_view a, std::string_view b) {
    Collation& collation = CurrentCollation();
    std::string storageA, storageB;
    std::string_view textA = AsUtf8(a, storageA);
    std::string_view textB = AsUtf8(b, storageB);
    const IcuFunctions& icu = Icu();
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult order =
        icu.ucol_strcollUTF8_(collation.collator.get(), textA.data(), static_cast<int32_t>(textA.size()),
                              textB.data(), static_cast<int32_t>(textB.size()), &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    if (order != UCOL_EQUAL)
        return order;
    const std::u16string unicodeA = ToUtf16(textA), unicodeB = ToUtf16(textB);
    int folded = icu.u_strCaseCompare_(unicodeA.data(), static_cast<int32_t>(unicodeA.size()),
                                       unicodeB.data(), static_cast<int32_t>(unicodeB.size()),
                                       collation.foldOptions | U_COMPARE_CODE_POINT_ORDER, &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

std::string CollationKey(std::string_view entry) {
    Collation& collation = CurrentCollation();
    const IcuFunctions& icu = Icu();
    std::string storage;
    const std::u16string text = ToUtf16(AsUtf8(entry, storage));
    const auto units = static_cast<int32_t>(text.size());

    // The ICU sort key ends with its only zero byte, so appending the folded text after it
    // orders keys first by collation, then by folded text, as CompareEntries does.
    std::string key(64, '\0');
    int32_t length =
        icu.ucol_getSortKey_(collation.collator.get(), text.data(), units,
                             reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(length));
        length = icu.ucol_getSortKey_(collation.collator.get(), text.data(), units,
                                      reinterpret_cast<uint8_t*>(key.data()), length);
    }
    key.resize(static_cast<size_t>(length));
    AppendFolded(text, collation.foldOptions, key);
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
    AppendFolded(ToUtf16(AsUtf8(entry, utf8_)), collation.foldOptions, storage);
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
    UCollationResult order = Icu().ucol_strcollUTF8_(CurrentCollation().collator.get(), textA.data(),
                                                     static_cast<int32_t>(textA.size()), textB.data(),
                                                     static_cast<int32_t>(textB.size()), &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
    return order == UCOL_EQUAL;
}

void EntryCollation::KeyBytes(std::string_view entry, size_t offset, size_t count, unsigned char* out) {
    std::string_view text = AsUtf8(entry, utf8_);
    const IcuFunctions& icu = Icu();
    UCharIterator iter;
    icu.uiter_setUTF8_(&iter, text.data(), static_cast<int32_t>(text.size()));
    uint32_t state[2] = {0, 0};
    keyPart_.assign(offset + count, '\0');
    UErrorCode status = U_ZERO_ERROR;
    icu.ucol_nextSortKeyPart_(CurrentCollation().collator.get(), &iter, state,
                              reinterpret_cast<uint8_t*>(keyPart_.data()),
                              static_cast<int32_t>(keyPart_.size()), &status);
    if (U_FAILURE(status))
        throw QuorvaneError(IcuError("Unable to compare entries", status));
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
