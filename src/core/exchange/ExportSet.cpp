// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"

#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <algorithm>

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

void ExportSet(const std::string& destination, const SetContents& set) {
    // Built in memory, bound to no file, and written in one atomic replace: nothing of an old
    // file survives in the new one, and until the new one is complete the old one stays whole
    // (deleting it first lost it when the program was stopped in between).
    TSectionedIniFile ini("");

    const int32_t last =
        std::min({set.NumberOfSets, kMaxSections - 1, static_cast<int32_t>(set.SectionLists.size()) - 1});
    ini.WriteString("Import File", "SetName", set.SetName);
    ini.WriteInteger("Import File", "NumberOfSets", last);
    ini.WriteString("Import File", "MaleFilename", ExtractFileName(set.DetailFilenames[0]));
    ini.WriteString("Import File", "SexFilename", ExtractFileName(set.DetailFilenames[1]));
    ini.WriteString("Import File", "SituationFilename", ExtractFileName(set.DetailFilenames[2]));
    for (int32_t i = 0; i <= last; ++i)
        ini.WriteString("Filenames", "Filename" + std::to_string(i),
                        ExtractFileName(set.SectionFilenames[i]));
    for (int32_t i = 0; i <= last; ++i)
        ini.WriteString("SectionNames", "Name" + std::to_string(i), set.SectionNames[i]);
    for (int32_t i = 0; i <= last; ++i)
        ini.WriteNumberedList(ExtractFileName(set.SectionFilenames[i]), set.SectionLists[i]);
    ini.WriteNumberedList("Male", set.DetailLists[0]);
    ini.WriteNumberedList("Sex", set.DetailLists[1]);
    ini.WriteNumberedList("Situation", set.DetailLists[2]);
    // A set without options exports exactly as before: no [Options] section at all.
    if (!set.Options.IsDefault()) {
        CheckNoListNamedLikeOptions(destination, set, last);
        for (const auto& [key, value] : SetOptionValues(set.Options))
            if (!value.empty())
                ini.WriteString(kOptionsSection, key, value);
    }
    WriteFileAtomic(destination, ini.Format());
}

} // namespace quorvane
