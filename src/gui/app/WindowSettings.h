// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quorvane::gui {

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

// Section "Main"; a missing file gives every default, an unreadable one "Unable to open file".
TWindowSettings ReadWindowSettings(const std::string& path);
// Writes the eleven keys in their fixed order, each write replacing the file; other sections
// and keys in the file stay.
void WriteWindowSettings(const std::string& path, const TWindowSettings& settings);

} // namespace quorvane::gui
