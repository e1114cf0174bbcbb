// SPDX-License-Identifier: GPL-3.0-or-later
// List clean-ups: Delete Duplicates and Sort keep exactly the entries, in exactly the order,
// that one whole collation key per entry gives, in several locales, for any bytes.
#include "FuzzSupport.h"
#include "core/authoring/ListCleanup.h"
#include "core/platform/CompareEntries.h"
#include "core/setstore/ListFile.h"

#include <cstdint>
#include <map>
#include <set>

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const locales[] = {"", "sv", "tr", "da", "cs", "el"};
    SetCollationLocale(locales[data[0] % (sizeof locales / sizeof *locales)]);
    const std::vector<std::string> lines =
        ParseListText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    std::set<std::string> seen;
    std::map<std::string, std::string> firstByKey;
    std::vector<std::string> unique;
    for (const std::string& line : lines) {
        std::string key = CollationKey(line);
        if (seen.insert(key).second)
            unique.push_back(line);
        firstByKey.emplace(std::move(key), line);
    }
    std::vector<std::string> sorted;
    for (const auto& [key, line] : firstByKey)
        sorted.push_back(line);

    FUZZ_CHECK(DeleteDuplicates(lines) == unique);
    FUZZ_CHECK(SortEntries(lines) == sorted);
    return 0;
}
