// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/SceneGenerator.h"
#include "support/TempDir.h"

#include <string>

namespace quorvane::test {

// An installation with the set "Demo": three sections (one with empty entries and pictures),
// enough entries everywhere for a re-drawn row to change.
class DemoSet {
public:
    DemoSet() {
        // The name Demo recurs in this index, the folder, the definition file, SetName, Load and
        // Options, so a rename has to change all of them.
        dir_.Write("sets_info.sets", "Demo\r\n");
        // NumberOfSets holds the highest section number, not the count: 2 stands for the three
        // sections Item0 to Item2.
        dir_.Write("Sets/Demo/Demo.set",
                   "[Main]\r\nSetName=Demo\r\nNumberOfSets=2\r\nMaleFilename=male.txt\r\n"
                   "SexFilename=sex.txt\r\nSituationFilename=situations.txt\r\n\r\n"
                   "[Sections]\r\nItem0=Heroes\r\nFilename0=heroes.txt\r\n"
                   "Item1=Villains\r\nFilename1=villains.txt\r\nItem2=Places\r\nFilename2=places.txt\r\n");
        dir_.Write("Sets/Demo/male.txt", CrLf({"Max", "Moritz", "Mia", "Mo"}));
        dir_.Write("Sets/Demo/sex.txt", CrLf({"Hot tub & wine", "Slow dance", "Kiss", "Glance"}));
        dir_.Write("Sets/Demo/situations.txt", CrLf({"Beach", "Castle", "Tavern", "Ship"}));
        // Eight lines, of which the third and sixth are empty.
        dir_.Write("Sets/Demo/heroes.txt", CrLf({"Anna", "Bert", "", "Cara", "Dora", "", "Emil", "Finn"}));
        // Anna matches an entry of heroes.txt, while Unknown matches none.
        dir_.Write("Sets/Demo/heroes.txt.pic", "[Images]\r\nAnna=anna.jpg\r\nUnknown=ghost.jpg\r\n");
        dir_.Write("Sets/Demo/villains.txt", CrLf({"Vic", "Vera", "Vlad", "Vince", "Viola", "Valentin"}));
        dir_.Write("Sets/Demo/places.txt", CrLf({"Inn", "Mill", "Tower", "Bridge"}));
    }

    std::string SetsDir() const { return dir_ / "Sets/"; }
    SceneSet Load() const { return LoadSceneSet(SetsDir(), "Demo"); }
    SceneOptions Options() const {
        SceneOptions o;
        // The set's own folder, one level below what SetsDir returns.
        o.SetDirectory = dir_ / "Sets/Demo/";
        o.SearchHost = "search.example";
        // One flag for each of the three sections; a section added to the definition needs one
        // here too.
        o.SectionChecked = {true, true, true};
        o.MainLeadIndex = 0;
        return o;
    }

    TempDir dir_;
};

} // namespace quorvane::test
