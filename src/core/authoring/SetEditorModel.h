// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The set editor's state without its windows: its own copies of a set's lists, and which
// list each of the two editing areas holds. The areas' text reaches the lists only at a
// switch or at Save; only Save writes, and only the list files.
struct SetEditorModel {
    SetContents Set;
    std::string SetsDir;
    int LastDetailIndex = -1;  // the detail list the detail area holds, -1 none
    int LastSectionIndex = -1; // the section list the section area holds, -1 none
    int LastHelperIndex = -1;  // the helper list the section area holds instead, -1 none
    // The lists as last read or written, to tell unsaved edits.
    std::array<std::vector<std::string>, 3> SavedDetailLists;
    std::vector<std::vector<std::string>> SavedSectionLists;
    std::vector<std::vector<std::string>> SavedHelperEntries;
    // The section lists that could not be read when the set was opened and have not been
    // written since: they opened empty, but the file may hold entries.
    std::vector<int> UnreadSections;
    std::vector<int> UnreadHelpers; // the same of the helper lists
};

// The section page's pick list holds the sections, then the helper lists: the helper list h
// is pick NumberOfSets + 1 + h. The pick of the list the section area holds, -1 none.
int SectionAreaPick(const SetEditorModel& model);
// The helper list of a pick, or -1 for a section or none.
int HelperOfPick(const SetEditorModel& model, int pick);

// An editing area's lines, or nullptr when the area still holds, unedited, the list it was
// filled with (which spares converting a large list back and keeps its bytes exactly).
using AreaLines = const std::vector<std::string>*;

// Reads the set whose definition file is path (lists under setsDir + its SetName), as one
// whole set under the shared installation lock, and forgets what the areas held. When a detail list cannot be
// read the QuorvaneError leaves the model as it was, so a failed revert loses no edits.
void LoadSetFile(SetEditorModel& model, const std::string& setsDir, const std::string& path);

// The detail switch: the area's lines go into the list it held, then the list to show is
// returned and becomes the one the area holds. selected is 0, 1 or 2.
const std::vector<std::string>& SwitchDetail(SetEditorModel& model, int selected, AreaLines area);

// The section switch: as SwitchDetail, selected a pick of a section or a helper list; with
// none selected (-1) nothing changes and nullptr is returned.
const std::vector<std::string>* SwitchSection(SetEditorModel& model, int selected, AreaLines area);

// Takes each area's lines into the list it holds, as a switch does but without switching, so
// that a command acts on what the writer sees.
void TakeAreas(SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea);

// Save: takes both areas into the selected lists, then writes the three detail lists and
// every section list as one transaction under the installation lock: all are written or none
// (QuorvaneError). When any list path is not a file directly in the set's own folder
// (CheckListInSetFolder) or cannot be written (a folder, a name too long), nothing is written.
// A section list file that could not be read at open and was not edited since is left as it is.
// sectionSelected is a pick (SectionAreaPick); a helper list is written only when edited.
void SaveSetLists(SetEditorModel& model, int detailSelected, AreaLines detailArea, int sectionSelected,
                  AreaLines sectionArea);

// Writes options into the [Options] section of the set's definition file (the keys of default
// values removed) as one transaction under the installation lock, so that no import or save
// of the same set interleaves, then keeps them in the model. QuorvaneError when it cannot.
void SaveSetOptions(SetEditorModel& model, const SetOptions& options);

// The set the editor's export writes: the editor's own lists as they stand, except that a
// section list that could not be read when the set was opened, and was not edited since, is
// read now (under the shared installation lock), and the export fails with QuorvaneError
// naming it when it still cannot be read: a list is never exported empty only because it was
// unreadable. copy holds the set when a list was read; otherwise model.Set is returned as it is.
const SetContents& SetToExport(const SetEditorModel& model, std::optional<SetContents>& copy);

// Fails with QuorvaneError naming path unless it is setsDir + SetName + "/" + a file name,
// both bare names: a crafted definition file must not make the editor write outside the set.
void CheckListInSetFolder(const SetEditorModel& model, const std::string& path);

// True when a list, or an area's text taken into its list, differs from what was last read
// or written. Text in the section area when the set has no sections belongs to no list.
bool HasUnsavedChanges(const SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea);

} // namespace quorvane
