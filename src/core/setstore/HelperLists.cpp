// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/HelperLists.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/SetFiles.h"

namespace quorvane {

namespace {

// Turns the [Lists] section of a set definition into helper lists with full paths. ReadHelperLists
// gathers the pairs, has CheckHelperLists test them while the file names are still bare, and only
// then puts the folder in front. The first broken rule throws the error that BadList builds, so no
// partial result reaches the caller.
QuorvaneError BadList(const std::string& file, const std::string& name, const std::string& rule) {
    return QuorvaneError("Bad helper list in \"" + file + "\": \"" + name + "\" in [" + kListsSection +
                         "]; " + rule);
}

} // namespace

void CheckHelperLists(const std::vector<HelperList>& lists, const std::vector<std::string>& sectionNames,
                      const std::string& file) {
    for (size_t a = 0; a < lists.size(); ++a) {
        const HelperList& list = lists[a];
        if (list.Name.empty() || IsStoreName(list.Name) ||
            list.Name.find_first_of("{}|:") != std::string::npos)
            throw BadList(file, list.Name,
                          "a list name must not be empty, hold \"{\", \"}\", \"|\" or \":\", or be a name "
                          "Quorvane keeps for its own files.");
        if (IsStoreName(list.Filename) || !IsStorableName(list.Filename))
            throw BadList(file, list.Name,
                          "its file name \"" + list.Filename + "\" is not a valid list file name.");
        // Each name is compared with the earlier ones only, which covers every pair once; the
        // error names the later of the two.
        for (size_t b = 0; b < a; ++b)
            if (SameName(lists[b].Name, list.Name))
                throw BadList(file, list.Name, "the name is given twice.");
        for (const std::string& section : sectionNames)
            if (SameName(section, list.Name))
                throw BadList(file, list.Name, "a section has the same name.");
    }
}

std::vector<HelperList> ReadHelperLists(const TIniFile& definition, const std::string& setDir,
                                        const std::vector<std::string>& sectionNames) {
    std::vector<HelperList> lists;
    for (const TIniFile::Section& s : definition.Sections()) {
        // A comment block keeps its comment line in Name, so it is passed over before the name is
        // compared.
        if (s.IsCommentBlock || !EqualsIgnoreAsciiCase(s.Name, kListsSection))
            continue;
        // Entries without a key and those whose key starts with ";" declare no list.
        for (const TIniFile::Entry& e : s.Entries)
            if (!e.Key.empty() && e.Key.front() != ';')
                lists.push_back({e.Key, definition.ReadString(kListsSection, e.Key, "")});
        break; // only the first section of the name is read
    }
    // This has to come before the folder is added, since the file name rules are meant for a bare
    // name. setDir is joined as it stands and must already end with its separator.
    CheckHelperLists(lists, sectionNames, definition.FileName());
    for (HelperList& list : lists)
        list.Filename = setDir + list.Filename;
    return lists;
}

} // namespace quorvane
