// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExchangeLayout.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

namespace quorvane {

void CheckNoListNamedLikeOptions(const std::string& destination, const SetContents& set, int32_t last) {
    // A list is stored in a section named after its file; one named like the options would
    // merge with them.
    for (int32_t i = 0; i <= last; ++i)
        if (EqualsIgnoreAsciiCase(ExtractFileName(set.SectionFilenames[i]), kOptionsSection))
            throw QuorvaneError("Cannot export \"" + destination + "\": the list file \"" +
                                ExtractFileName(set.SectionFilenames[i]) +
                                "\" has the name of the exchange file's set options. Rename the list first.");
}

} // namespace quorvane
