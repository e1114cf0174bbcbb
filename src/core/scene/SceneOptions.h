// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/SearchHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// The options of one generation, filled fresh by the window (or the command line).
struct SceneOptions {
    std::string SetDirectory;         // SetsDir + set name + "/": base of picture links
    std::vector<bool> SectionChecked; // one per entry of the sections list; i is section i
    bool Harem = false;               // several participants per section
    int32_t HaremCount = 1;           // participants per section, or in total
    bool InTotal = false;             // HaremCount is shared among the ticked sections
    bool RandomMainLead = false;      // draw the main lead instead of taking MainLeadIndex
    int32_t MainLeadIndex = -1;       // -1: none chosen
    bool GenerateSexual = true;       // draw sexual situations
    bool SexualForEach = false;       // one per participant instead of one row
    bool GenerateSetting = true;      // kept with the window settings; the Scene row is always written
    bool UseTableColors = true;       // value cell backgrounds
    bool UseItemColors = true;        // font colours of drawn items
    std::string SearchHost = kDefaultSearchHost; // host of the search links
};

} // namespace quorvane
