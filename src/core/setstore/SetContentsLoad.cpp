// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetContentsLoad.h"

#include "core/platform/QuorvaneError.h"
#include "core/setstore/HelperLists.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"

#include <algorithm>

namespace quorvane {

namespace {

using ListReader = std::function<std::vector<std::string>(const std::string& path)>;

// Reads a set definition and the lists it names into one SetContents. Load serves three callers
// that differ in their list reader and in what an unreadable list does: LoadSetContents leaves
// such section and helper lists empty and reports their indexes, LoadWholeSet fails, and
// LoadSetDefinition passes each path to a callback and keeps the lists empty. The definition is
// read first because it gives the folder and the section range for everything after it.
SetContents Load(const std::string& setsDir, const std::string& definitionPath, bool sectionsMustRead,
                 std::vector<int>* unreadSections, std::vector<int>* unreadHelpers,
                 const ListReader& readList) {
    SetContents set;
    TIniFile ini(definitionPath);
    set.SetFile = definitionPath;
    set.SetName = ini.ReadString("Main", "SetName", "");
    const std::string dir = setsDir + set.SetName + "/";
    const char* detailKeys[3] = {"MaleFilename", "SexFilename", "SituationFilename"};
    for (int i = 0; i < 3; ++i) {
        set.DetailFilenames[i] = dir + ini.ReadString("Main", detailKeys[i], "");
        // This read is outside any try, so an unreadable detail list ends the load in every mode.
        set.DetailLists[i] = readList(set.DetailFilenames[i]);
    }
    // The value is the highest section index, not a count: 2 reads Filename0 to Filename2, and the
    // default -1 reads none. The cap keeps every index below kMaxSections.
    set.NumberOfSets = std::min(ini.ReadInteger("Main", "NumberOfSets", -1), kMaxSections - 1);
    set.Options = ReadSetOptions(ini, set.NumberOfSets);
    for (int i = 0; i <= set.NumberOfSets; ++i) {
        const std::string n = std::to_string(i);
        set.SectionFilenames[i] = dir + ini.ReadString("Sections", "Filename" + n, "");
        set.SectionNames[i] = ini.ReadString("Sections", "Item" + n, "");
        try {
            set.SectionLists[i] = readList(set.SectionFilenames[i]);
        } catch (const QuorvaneError&) {
            if (sectionsMustRead)
                throw;
            set.SectionLists[i].clear(); // an unreadable section list opens empty
            if (unreadSections)
                unreadSections->push_back(i);
        }
    }
    // Only the names of sections in use can clash with a list name. The max keeps the range empty,
    // not backwards, when NumberOfSets is below -1. A bad [Lists] section throws even when
    // unreadable lists are tolerated.
    set.HelperLists = ReadHelperLists(
        ini, dir,
        std::vector<std::string>(set.SectionNames.begin(),
                                 set.SectionNames.begin() + std::max(set.NumberOfSets + 1, 0)));
    for (const HelperList& list : set.HelperLists) {
        // The empty slot is added before the read, so HelperEntries stays in step with HelperLists
        // when a read fails, and its last index is the one reported.
        set.HelperEntries.emplace_back();
        try {
            set.HelperEntries.back() = readList(list.Filename);
        } catch (const QuorvaneError&) {
            if (sectionsMustRead)
                throw; // like a section list, an unreadable helper list opens empty in the editor
            if (unreadHelpers)
                unreadHelpers->push_back(static_cast<int>(set.HelperEntries.size()) - 1);
        }
    }
    return set;
}

} // namespace

SetContents LoadSetContents(const std::string& setsDir, const std::string& definitionPath,
                            std::vector<int>* unreadSections, std::vector<int>* unreadHelpers) {
    return Load(setsDir, definitionPath, false, unreadSections, unreadHelpers, LoadListFile);
}

SetContents LoadWholeSet(const std::string& setsDir, const std::string& definitionPath) {
    return Load(setsDir, definitionPath, true, nullptr, nullptr, LoadListFile);
}

SetContents LoadSetDefinition(const std::string& setsDir, const std::string& definitionPath,
                              const std::function<void(const std::string& path)>& openList) {
    // openList gets the detail lists first, then the sections, then the helper lists. A
    // QuorvaneError it throws reaches the caller, because sectionsMustRead is true.
    return Load(setsDir, definitionPath, true, nullptr, nullptr, [&](const std::string& path) {
        openList(path);
        return std::vector<std::string>();
    });
}

} // namespace quorvane
