// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"
#include "core/setstore/SetOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// The set loaded in the main window.
struct TSetsRecord {
    std::string MaleFilename;
    std::string SexFilename;
    std::string SituationFilename;
    std::string SetName;
    int32_t NumberOfSets = -1; // at most kMaxSections - 1 after a load
    std::array<std::string, kMaxSections> SectionNames;
    std::array<std::string, kMaxSections> SectionFilenames;
    SetOptions Options;
    std::vector<HelperList> HelperLists; // full paths
};

// What the main window shows after a load.
struct LoadSetResult {
    std::vector<std::string> SectionNames; // the sections list, one per section
    bool HasMainLeads = false;             // false: no main-lead file, keep the old entries
    std::vector<std::string> MainLeads;
};

// Loads the definition file at definitionPath into record, step by step, so that when the
// main-lead file exists but cannot be read (QuorvaneError) the record keeps the paths already
// read. Sections above index 255 are ignored. Options that are not allowed fail with a
// QuorvaneError naming the file and the key before the record changes.
LoadSetResult LoadSet(const std::string& setsDir, const std::string& definitionPath, TSetsRecord& record);

} // namespace quorvane
