// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/WindowSettings.h"

#include "core/platform/Files.h"
#include "core/setstore/IniFile.h"

namespace quorvane::gui {

namespace {

// Loads and stores the main window's options as keys of one ini section. Reading and writing list
// the same eleven keys by hand, so a new option needs a line in both functions and a default in
// TWindowSettings.
constexpr const char* kSection = "Main";

} // namespace

TWindowSettings ReadWindowSettings(const std::string& path) {
    const TIniFile ini(path);
    // The fresh struct supplies the fallback for each read below, so the defaults are stated only
    // in the header.
    TWindowSettings s;
    // The spelling of the keys is part of the file format; a key renamed here but not in
    // WriteWindowSettings would no longer bring back its saved value.
    s.CboSets = ini.ReadInteger(kSection, "CboSets", s.CboSets);
    s.ChkHarem = ini.ReadBool(kSection, "ChkHarem", s.ChkHarem);
    s.seHarem = ini.ReadInteger(kSection, "seHarem", s.seHarem);
    s.chkInTotal = ini.ReadBool(kSection, "chkInTotal", s.chkInTotal);
    s.cboMaleLead = ini.ReadInteger(kSection, "cboMaleLead", s.cboMaleLead);
    s.chkRandomMale = ini.ReadBool(kSection, "chkRandomMale", s.chkRandomMale);
    s.GenerateSexual = ini.ReadBool(kSection, "GenerateSexual", s.GenerateSexual);
    s.ForEach = ini.ReadBool(kSection, "ForEach", s.ForEach);
    s.GenerateSetting = ini.ReadBool(kSection, "GenerateSetting", s.GenerateSetting);
    s.UseTableColors = ini.ReadBool(kSection, "UseTableColors", s.UseTableColors);
    s.UseItemColors = ini.ReadBool(kSection, "UseItemColors", s.UseItemColors);
    return s;
}

void WriteWindowSettings(const std::string& path, const TWindowSettings& s) {
    TIniFile ini(path);
    // Each call rewrites the file, so a failure partway leaves the earlier keys new and the later
    // ones as they were.
    ini.WriteInteger(kSection, "CboSets", s.CboSets);
    ini.WriteBool(kSection, "ChkHarem", s.ChkHarem);
    ini.WriteInteger(kSection, "seHarem", s.seHarem);
    ini.WriteBool(kSection, "chkInTotal", s.chkInTotal);
    ini.WriteInteger(kSection, "cboMaleLead", s.cboMaleLead);
    ini.WriteBool(kSection, "chkRandomMale", s.chkRandomMale);
    ini.WriteBool(kSection, "GenerateSexual", s.GenerateSexual);
    ini.WriteBool(kSection, "ForEach", s.ForEach);
    ini.WriteBool(kSection, "GenerateSetting", s.GenerateSetting);
    ini.WriteBool(kSection, "UseTableColors", s.UseTableColors);
    ini.WriteBool(kSection, "UseItemColors", s.UseItemColors);
}

} // namespace quorvane::gui
