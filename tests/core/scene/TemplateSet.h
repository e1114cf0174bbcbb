// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/SceneGenerator.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace quorvane::test {

// A set "T" with templates: sections Crew (0) and Ships (1), a helper list Street, and the
// lead, setting and tension lists given by each test.
class TemplateSet {
public:
    // The options string goes in as it stands, so a "\r\n" inside it starts a new line:
    // "Weights=1\r\nTags=1" sets two options, and a blank line with "[Pronouns]" opens a further
    // section.
    explicit TemplateSet(const std::vector<std::string>& leads, const std::string& options = "Templates=1",
                         const std::vector<std::string>& settings = {"A dock"},
                         const std::vector<std::string>& street = {"Canal Row", "Mercer Lane"},
                         const std::vector<std::string>& crew = {"Ada", "Bo", "Cy"}) {
        dir_.Write("sets_info.sets", "T\r\n");
        // NumberOfSets is the highest section number, so 1 means two sections. [Lists] stays last
        // because tests add helper lists by appending lines such as "Gone=gone.txt" to this file.
        dir_.Write("Sets/T/T.set",
                   CrLf({"[Main]", "SetName=T", "NumberOfSets=1", "MaleFilename=m.txt", "SexFilename=x.txt",
                         "SituationFilename=s.txt", "", "[Sections]", "Item0=Crew", "Filename0=crew.txt",
                         "Item1=Ships", "Filename1=ships.txt", "", "[Options]", options, "", "[Lists]",
                         "Street=street.txt"}));
        dir_.Write("Sets/T/m.txt", CrLf(leads));
        dir_.Write("Sets/T/x.txt", CrLf({"A glance"}));
        dir_.Write("Sets/T/s.txt", CrLf(settings));
        dir_.Write("Sets/T/crew.txt", CrLf(crew));
        // The one template outside the caller's lists; a street entry "{{Ships}}" closes a loop
        // with it.
        dir_.Write("Sets/T/ships.txt", CrLf({"The {{Street}} ferry"}));
        dir_.Write("Sets/T/street.txt", CrLf(street));
    }
    // Replaces the whole file; the next Load() reads the new lines.
    void Write(const std::string& rel, const std::vector<std::string>& lines) const {
        dir_.Write("Sets/T/" + rel, CrLf(lines));
    }
    SceneSet Load() const { return LoadSceneSet(dir_ / "Sets/", "T"); }
    // One tick per section in order: {true, false} keeps Crew and leaves out Ships.
    SceneOptions Options(std::vector<bool> ticks = {true, true}) const {
        SceneOptions o;
        o.SetDirectory = dir_ / "Sets/T/";
        o.SearchHost = "search.example";
        o.SectionChecked = std::move(ticks);
        o.MainLeadIndex = 0;
        o.RandomMainLead = true;
        return o;
    }
    // Loads the set from disk on every call, so a broken template throws here, not in the
    // constructor.
    std::string Lead(uint32_t seed) const { return DrawScene(Load(), Options(), seed).MainLead; }

    TempDir dir_;
};

} // namespace quorvane::test
