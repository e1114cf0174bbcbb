// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetLoading.h"

#include "core/platform/Files.h"
#include "core/setstore/HelperLists.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"

#include <algorithm>

namespace quorvane {

// Fills the main window's record from a definition file and returns what the window shows. Options
// and helper lists go into locals first; then the record is reset and takes the detail paths, and
// the section names and filenames come last, after the main leads are loaded. Of the detail and
// section lists only the main leads are read here, the others stay paths.
LoadSetResult LoadSet(const std::string& setsDir, const std::string& definitionPath, TSetsRecord& record) {
    TIniFile ini(definitionPath);
    // The highest section index, not a count: 2 means sections 0 to 2, and the fallback -1 means
    // none, so neither loop runs.
    const int32_t last = std::min(ini.ReadInteger("Main", "NumberOfSets", -1), kMaxSections - 1);
    SetOptions options = ReadSetOptions(ini, last);
    const std::string setName = ini.ReadString("Main", "SetName", "Untitled");
    std::vector<std::string> sectionNames;
    for (int i = 0; i <= last; ++i)
        sectionNames.push_back(ini.ReadString("Sections", "Item" + std::to_string(i), ""));
    std::vector<HelperList> helpers = ReadHelperLists(ini, SetDirectory(setsDir, setName), sectionNames);
    // A throw from reading the options or the helper lists comes before this reset, so record
    // still holds the previous set then.
    record = TSetsRecord{};
    record.Options = std::move(options);
    record.HelperLists = std::move(helpers);
    record.SetName = setName;
    // The record holds 256 sections; higher indexes in the file are ignored.
    record.NumberOfSets = std::min(ini.ReadInteger("Main", "NumberOfSets", -1), kMaxSections - 1);
    const std::string dir = SetDirectory(setsDir, record.SetName);
    record.MaleFilename = dir + ini.ReadString("Main", "MaleFilename", "");
    record.SexFilename = dir + ini.ReadString("Main", "SexFilename", "");
    record.SituationFilename = dir + ini.ReadString("Main", "SituationFilename", "");

    LoadSetResult result;
    // Without a main-lead file the window keeps the entries it had.
    if (FileExists(record.MaleFilename)) {
        result.MainLeads = LoadListFile(record.MaleFilename);
        result.HasMainLeads = true;
    }
    for (int i = 0; i <= record.NumberOfSets; ++i) {
        const std::string n = std::to_string(i);
        record.SectionNames[i] = ini.ReadString("Sections", "Item" + n, "");
        record.SectionFilenames[i] = dir + ini.ReadString("Sections", "Filename" + n, "");
        result.SectionNames.push_back(record.SectionNames[i]);
    }
    return result;
}

} // namespace quorvane
