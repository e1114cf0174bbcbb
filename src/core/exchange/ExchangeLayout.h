// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Files.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// QuorvaneError when a set with options or helper lists has one of sections 0..last, or a
// helper list, stored in a list file named like the options' or the helper lists' section,
// whose lines would merge with them.
void CheckNoListNamedLikeOptions(const std::string& destination, const SetContents& set, int32_t last);

// The last section an exchange file of set holds, when listCount lists (the three detail
// lists first) are at hand.
inline int32_t LastExportedSection(const SetContents& set, size_t listCount) {
    return std::min({set.NumberOfSets, kMaxSections - 1, static_cast<int32_t>(listCount) - 4});
}

// The exchange file of set, section by section and key by key in the order it is written, into
// any sink with WriteString(section, key, value) and WriteNumberedList(section, list). list(k)
// gives the list to write: the main-lead, sexual and situation lists for k = 0, 1, 2, the list of
// section i for k = 3 + i; helper(h) the entries of helper list h. A set without options writes
// no [Options] section at all, one without helper lists no [Lists], one without its own pronouns no
// [Pronouns].
template <class Sink, class ListOf, class HelperOf>
void LayOutExchangeFile(Sink& sink, const std::string& destination, const SetContents& set, int32_t last,
                        ListOf list, HelperOf helper) {
    sink.WriteString("Import File", "SetName", set.SetName);
    sink.WriteString("Import File", "NumberOfSets", std::to_string(last));
    sink.WriteString("Import File", "MaleFilename", ExtractFileName(set.DetailFilenames[0]));
    sink.WriteString("Import File", "SexFilename", ExtractFileName(set.DetailFilenames[1]));
    sink.WriteString("Import File", "SituationFilename", ExtractFileName(set.DetailFilenames[2]));
    for (int32_t i = 0; i <= last; ++i)
        sink.WriteString("Filenames", "Filename" + std::to_string(i),
                         ExtractFileName(set.SectionFilenames[i]));
    for (int32_t i = 0; i <= last; ++i)
        sink.WriteString("SectionNames", "Name" + std::to_string(i), set.SectionNames[i]);
    for (int32_t i = 0; i <= last; ++i)
        sink.WriteNumberedList(ExtractFileName(set.SectionFilenames[i]), list(3 + static_cast<size_t>(i)));
    sink.WriteNumberedList("Male", list(0));
    sink.WriteNumberedList("Sex", list(1));
    sink.WriteNumberedList("Situation", list(2));
    if (!set.Options.IsDefault() || !set.HelperLists.empty())
        CheckNoListNamedLikeOptions(destination, set, last);
    if (!set.Options.IsDefault())
        for (const auto& [key, value] : SetOptionValues(set.Options))
            if (!value.empty())
                sink.WriteString(kOptionsSection, key, value);
    for (const auto& [name, forms] : PronounValues(set.Options))
        sink.WriteString(kPronounsSection, name, forms);
    for (const HelperList& h : set.HelperLists)
        sink.WriteString(kListsSection, h.Name, ExtractFileName(h.Filename));
    for (size_t h = 0; h < set.HelperLists.size(); ++h)
        sink.WriteNumberedList(ExtractFileName(set.HelperLists[h].Filename), helper(h));
}

} // namespace quorvane
