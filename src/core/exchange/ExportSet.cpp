// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"

#include "core/exchange/ExchangeLayout.h"
#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"

namespace quorvane {

void ExportSet(const std::string& destination, const SetContents& set) {
    // Built in memory, bound to no file, and written in one atomic replace: nothing of an old
    // file survives in the new one, and until the new one is complete the old one stays whole
    // (deleting it first lost it when the program was stopped in between).
    TSectionedIniFile ini("");
    const int32_t last = LastExportedSection(set, set.SectionLists.size() + 3);
    LayOutExchangeFile(
        ini, destination, set, last,
        [&](size_t k) -> const std::vector<std::string>& {
            return k < 3 ? set.DetailLists[k] : set.SectionLists[k - 3];
        },
        [&](size_t h) -> const std::vector<std::string>& { return set.HelperEntries[h]; });
    WriteFileAtomic(destination, ini.Format());
}

} // namespace quorvane
