// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/SceneOptions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The main window's options kept between runs, with the defaults of a missing file or key.
struct TWindowSettings {
    int32_t CboSets = -1; // -1: no selection
    bool ChkHarem = false;
    int32_t seHarem = 1;
    bool chkInTotal = false;
    int32_t cboMaleLead = -1; // -1: no selection
    bool chkRandomMale = false;
    bool GenerateSexual = true;
    bool ForEach = false;
    bool GenerateSetting = true;
    bool UseTableColors = true;
    bool UseItemColors = true;
};

// The scene options that the option controls' settings stand for; the set folder, the ticked
// sections and the search host are not among them. The window's controls and quorvane-cli's
// flags both come this way, so that a choice means the same in both.
SceneOptions SceneOptionsOf(const TWindowSettings& settings);
// The option controls' settings that stand for options; CboSets keeps its default.
TWindowSettings OptionSettingsOf(const SceneOptions& options);

// Section "Main"; a missing file gives every default, an unreadable one "Unable to open file".
TWindowSettings ReadWindowSettings(const std::string& path);
// Writes the eleven keys in their fixed order in one replacement of the file; other sections
// and keys in the file stay.
void WriteWindowSettings(const std::string& path, const TWindowSettings& settings);

// Where the main window stood and the option page it showed, in a section of its own so that
// section "Main" keeps exactly its keys.
struct TWindowPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0; // 0: never saved, the starting size applies
    int32_t Height = 0;
    bool Maximized = false;
    int32_t Page = 0;
    bool KeptPanel = false;  // the Kept Scenes panel shown
    int32_t ReportStyle = 0; // 0 Classic, 1 Reading
};

// The ticked sections of each set by the set's name, as section numbers from 0.
using TSectionTicks = std::map<std::string, std::vector<int32_t>>;

// Section "Window"; a missing file or section gives the defaults.
TWindowPlacement ReadWindowPlacement(const std::string& path);
// Section "Ticks", one key per set: its ticked section numbers separated by commas.
TSectionTicks ReadSectionTicks(const std::string& path);
// Writes the placement and the ticks with one rewrite of the file; other sections stay.
void WriteWindowMemory(const std::string& path, const TWindowPlacement& placement,
                       const TSectionTicks& ticks);

} // namespace quorvane
