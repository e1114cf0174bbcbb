// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/WindowSettings.h"

#include "core/platform/Files.h"
#include "core/setstore/IniFile.h"

#include <charconv>

namespace quorvane {

namespace {

// Keeps the window's options, its placement and the ticks of each set in an ini file, under one
// section apiece, and converts the options to and from SceneOptions. The readers start from a
// struct with its defaults and pass each field as the fallback for its key. The writers collect
// all their values and hand them over in a single WriteStrings call. Key names are part of the
// file format, so a name changed in a reader must change in its writer too, and values stored
// under the old name are then no longer found.
constexpr const char* kSection = "Main";
constexpr const char* kPlacementSection = "Window";
constexpr const char* kTicksSection = "Ticks";

// Tells whether a name can stand before the "=" of an ini line. "Noir=2" would come back as the
// key "Noir", a line break would split the entry, and a leading "[" or ";" would look like a
// section or a comment. The test for empty comes first because front and back need at least one
// character.
bool IsStorableKey(const std::string& key) {
    return !key.empty() && key.find_first_of("=\r\n") == std::string::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != ' ' && key.back() != ' ';
}

} // namespace

// Copies only what the window stores. SetDirectory and SearchHost keep their defaults here, so a
// caller that draws with them has to fill them in.
SceneOptions SceneOptionsOf(const TWindowSettings& s) {
    SceneOptions o;
    o.Harem = s.ChkHarem;
    o.HaremCount = s.seHarem;
    o.InTotal = s.chkInTotal;
    o.RandomMainLead = s.chkRandomMale;
    o.MainLeadIndex = s.cboMaleLead;
    o.GenerateSexual = s.GenerateSexual;
    o.SexualForEach = s.ForEach;
    o.GenerateSetting = s.GenerateSetting;
    o.UseTableColors = s.UseTableColors;
    o.UseItemColors = s.UseItemColors;
    return o;
}

// The reverse of SceneOptionsOf; an option added to one must be added to the other, or it is lost
// on the way. CboSets has no counterpart in SceneOptions and keeps its default.
TWindowSettings OptionSettingsOf(const SceneOptions& o) {
    TWindowSettings s;
    s.ChkHarem = o.Harem;
    s.seHarem = o.HaremCount;
    s.chkInTotal = o.InTotal;
    s.chkRandomMale = o.RandomMainLead;
    s.cboMaleLead = o.MainLeadIndex;
    s.GenerateSexual = o.GenerateSexual;
    s.ForEach = o.SexualForEach;
    s.GenerateSetting = o.GenerateSetting;
    s.UseTableColors = o.UseTableColors;
    s.UseItemColors = o.UseItemColors;
    return s;
}

// Numbers are returned as stored, without a range check, so an index may lie outside the list it
// is meant for.
TWindowSettings ReadWindowSettings(const std::string& path) {
    const TIniFile ini(path);
    TWindowSettings s;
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
    // One rewrite of the file for all the keys, not one each: closing the window waited for
    // eleven flushes to disk.
    const auto number = [](int32_t n) { return std::to_string(n); };
    // Booleans are stored as 1 and 0, the same form WriteWindowMemory uses.
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    // The keys must match those in ReadWindowSettings letter for letter.
    TIniFile(path).WriteStrings({
        {kSection, "CboSets", number(s.CboSets)},
        {kSection, "ChkHarem", flag(s.ChkHarem)},
        {kSection, "seHarem", number(s.seHarem)},
        {kSection, "chkInTotal", flag(s.chkInTotal)},
        {kSection, "cboMaleLead", number(s.cboMaleLead)},
        {kSection, "chkRandomMale", flag(s.chkRandomMale)},
        {kSection, "GenerateSexual", flag(s.GenerateSexual)},
        {kSection, "ForEach", flag(s.ForEach)},
        {kSection, "GenerateSetting", flag(s.GenerateSetting)},
        {kSection, "UseTableColors", flag(s.UseTableColors)},
        {kSection, "UseItemColors", flag(s.UseItemColors)},
    });
}

// Like the options, the placement comes back as stored; nothing here checks that it fits a screen.
TWindowPlacement ReadWindowPlacement(const std::string& path) {
    const TIniFile ini(path);
    TWindowPlacement p;
    p.Left = ini.ReadInteger(kPlacementSection, "Left", p.Left);
    p.Top = ini.ReadInteger(kPlacementSection, "Top", p.Top);
    p.Width = ini.ReadInteger(kPlacementSection, "Width", p.Width);
    p.Height = ini.ReadInteger(kPlacementSection, "Height", p.Height);
    p.Maximized = ini.ReadBool(kPlacementSection, "Maximized", p.Maximized);
    p.Page = ini.ReadInteger(kPlacementSection, "Page", p.Page);
    p.KeptPanel = ini.ReadBool(kPlacementSection, "KeptPanel", p.KeptPanel);
    p.ReportStyle = ini.ReadInteger(kPlacementSection, "ReportStyle", p.ReportStyle);
    return p;
}

TSectionTicks ReadSectionTicks(const std::string& path) {
    const TIniFile ini(path);
    TSectionTicks ticks;
    for (const TIniFile::Section& section : ini.Sections()) {
        // The search does not stop at the first match, so several sections of this name are
        // merged, a later entry replacing an earlier one with the same key.
        if (section.IsCommentBlock || section.Name != kTicksSection)
            continue;
        for (const auto& [key, value] : section.Entries) {
            std::vector<int32_t> numbers;
            size_t start = 0;
            // Reads a comma list: "3,x,7" gives 3 and 7. An empty value skips the loop, and the
            // set still gets an entry with no numbers, which differs from a set that has no entry.
            while (start < value.size()) {
                size_t end = value.find(',', start);
                if (end == std::string::npos)
                    end = value.size();
                int32_t n = 0;
                // from_chars reports text that is no number and values too large for int32_t
                // through ec, and ptr shows where it stopped. Comparing ptr with the end of the
                // piece rejects "4a", which would otherwise count as 4. It skips no blanks, so in
                // "3, 7" the second number is dropped.
                const auto [ptr, ec] = std::from_chars(value.data() + start, value.data() + end, n);
                // A damaged entry loses only its own number.
                if (ec == std::errc() && ptr == value.data() + end && n >= 0)
                    numbers.push_back(n);
                // Steps past the comma; after the last piece this exceeds the size and ends the
                // loop.
                start = end + 1;
            }
            ticks[key] = std::move(numbers);
        }
    }
    return ticks;
}

// Placement and ticks go out together, so the file is handed its changes once.
void WriteWindowMemory(const std::string& path, const TWindowPlacement& p, const TSectionTicks& ticks) {
    TIniFile ini(path);
    std::vector<TIniFile::Write> writes = {
        {kPlacementSection, "Left", std::to_string(p.Left)},
        {kPlacementSection, "Top", std::to_string(p.Top)},
        {kPlacementSection, "Width", std::to_string(p.Width)},
        {kPlacementSection, "Height", std::to_string(p.Height)},
        {kPlacementSection, "Maximized", p.Maximized ? "1" : "0"},
        {kPlacementSection, "Page", std::to_string(p.Page)},
        {kPlacementSection, "KeptPanel", p.KeptPanel ? "1" : "0"},
        {kPlacementSection, "ReportStyle", std::to_string(p.ReportStyle)},
    };
    for (const auto& [set, numbers] : ticks) {
        // A name the file's lines cannot hold as a key is not remembered rather than
        // written as something else.
        if (!IsStorableKey(set))
            continue;
        // Builds the form ReadSectionTicks splits again: 3 and 7 become "3,7". A set with no ticks
        // is written with an empty value, which reads back as an empty list.
        std::string value;
        for (int32_t n : numbers) {
            if (!value.empty())
                value += ',';
            value += std::to_string(n);
        }
        writes.push_back({kTicksSection, set, value});
    }
    ini.WriteStrings(writes);
}

} // namespace quorvane
