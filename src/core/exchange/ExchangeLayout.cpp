// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExchangeLayout.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

namespace quorvane {

void CheckNoListNamedLikeOptions(const std::string& destination, const SetContents& set, int32_t last) {
    // A list is stored in a section named after its file; one named like the options (or, in a
    // set with helper lists, like their names) would merge with them.
    std::vector<std::string> files;
    for (int32_t i = 0; i <= last; ++i)
        files.push_back(ExtractFileName(set.SectionFilenames[i]));
    for (const HelperList& list : set.HelperLists)
        files.push_back(ExtractFileName(list.Filename));
    for (const std::string& file : files)
        for (const char* kept : {kOptionsSection, kListsSection, kPronounsSection})
            if ((!set.Options.IsDefault() || !set.HelperLists.empty()) && EqualsIgnoreAsciiCase(file, kept))
                throw QuorvaneError(
                    "Cannot export \"" + destination + "\": the list file \"" + file +
                    "\" has the name of a section the exchange file keeps for the set's options or "
                    "lists. Rename the list first.");
}

} // namespace quorvane
