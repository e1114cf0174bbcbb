// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/SetEditorModel.h"

#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"

#include <algorithm>
#include <optional>

namespace quorvane {

namespace {

// There are three detail lists, so -1 for "none" is refused here as well.
void CheckDetailIndex(int index) {
    if (index < 0 || index > 2)
        throw QuorvaneError("Out of bounds.");
}

// NumberOfSets is itself a valid index: with NumberOfSets 4 the sections are 0 to 4, five in all.
// Loops over sections therefore run to <= NumberOfSets.
void CheckSectionIndex(const SetEditorModel& model, int index) {
    if (index < 0 || index > model.Set.NumberOfSets)
        throw QuorvaneError("Out of bounds.");
}

// Replaces list target with what the area holds; the area holds list `shown` unless edited.
void TakeArea(std::vector<std::string>& target, const std::vector<std::string>& shown, AreaLines area) {
    // A null area means its text still equals shown, so the copy comes from there. When target is
    // that same list, nothing needs doing.
    if (area)
        target = *area;
    else if (&target != &shown)
        target = shown;
}

} // namespace

void LoadSetFile(SetEditorModel& model, const std::string& setsDir, const std::string& path) {
    std::vector<int> unread;
    // The lock lives inside this lambda, so it is released once the set is read. A throw leaves
    // before the first assignment to model.
    SetContents set = [&] {
        const InstallationLock lock(InstallationOfSetsDir(setsDir).Dir, InstallationLock::Mode::Shared);
        return LoadSetContents(setsDir, path, &unread);
    }();
    model.Set = std::move(set);
    model.UnreadSections = std::move(unread);
    model.SetsDir = setsDir;
    // The areas' old text belongs to the previous set. With -1 the next switch stores no area
    // lines into the new lists.
    model.LastDetailIndex = -1;
    model.LastSectionIndex = -1;
    // Copied from model.Set because the local set has been moved from. Lists and saved copies
    // start equal, so a freshly loaded set has no unsaved changes.
    model.SavedDetailLists = model.Set.DetailLists;
    model.SavedSectionLists = model.Set.SectionLists;
}

const std::vector<std::string>& SwitchDetail(SetEditorModel& model, int selected, AreaLines area) {
    CheckDetailIndex(selected);
    auto& lists = model.Set.DetailLists;
    // The area is stored before the list is looked up, so choosing the same index again returns
    // the lines just typed. The returned reference points into the model and shows later changes
    // to that list.
    if (model.LastDetailIndex != -1 && area)
        lists[model.LastDetailIndex] = *area;
    model.LastDetailIndex = selected;
    return lists[selected];
}

const std::vector<std::string>* SwitchSection(SetEditorModel& model, int selected, AreaLines area) {
    // This returns before LastSectionIndex changes, so the area still counts as holding its
    // earlier section and its text can be taken in later.
    if (selected == -1)
        return nullptr;
    CheckSectionIndex(model, selected);
    auto& lists = model.Set.SectionLists;
    if (model.LastSectionIndex != -1 && area)
        lists[model.LastSectionIndex] = *area;
    model.LastSectionIndex = selected;
    return &lists[selected];
}

void TakeAreas(SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea) {
    // The index stays as it is, so taking the same area again gives the same result. A null area
    // leaves the list's entries untouched.
    if (model.LastDetailIndex != -1 && detailArea)
        model.Set.DetailLists[static_cast<size_t>(model.LastDetailIndex)] = *detailArea;
    if (model.LastSectionIndex != -1 && sectionArea)
        model.Set.SectionLists[static_cast<size_t>(model.LastSectionIndex)] = *sectionArea;
}

void CheckListInSetFolder(const SetEditorModel& model, const std::string& path) {
    const std::string& name = model.Set.SetName;
    // SetsDir must end in a slash, as the name is appended directly. With SetsDir "/q/Sets/" and
    // name "Noir" the prefix is "/q/Sets/Noir/", and "/q/Sets/Noir/a.txt" leaves "a.txt" to be
    // tested as a bare name. The size test comes first, so the prefix alone fails and substr never
    // starts past the end.
    const std::string prefix = model.SetsDir + name + "/";
    const bool inside =
        IsBareName(name) && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        IsBareName(std::string_view(path).substr(prefix.size())) && path.find('\0') == std::string::npos;
    if (!inside)
        throw QuorvaneError("Cannot save \"" + path +
                            "\": the set name and its list file names must be plain file names, so that "
                            "every list stays in the set's own folder.");
    // Either name is enough to refuse: the set's folder or the list file. The message quotes the
    // set name when both match.
    if (IsStoreName(name) || IsStoreName(NameInFolder(path)))
        throw QuorvaneError("Cannot save \"" + path + "\": \"" +
                            (IsStoreName(name) ? name : NameInFolder(path)) +
                            "\" is a name Quorvane keeps for its own files.");
}

void SaveSetLists(SetEditorModel& model, int detailSelected, AreaLines detailArea, int sectionSelected,
                  AreaLines sectionArea) {
    SetContents& set = model.Set;
    CheckDetailIndex(detailSelected);
    // The area's text goes to the selected list even when the area held another one. If it holds
    // list 0 unedited and 2 is selected, list 2 becomes a copy of list 0. With no list held yet,
    // the selected list counts as shown and stays unchanged.
    const int detailShown = model.LastDetailIndex == -1 ? detailSelected : model.LastDetailIndex;
    TakeArea(set.DetailLists[detailSelected], set.DetailLists[detailShown], detailArea);
    model.LastDetailIndex = detailSelected;
    if (sectionSelected != -1) {
        CheckSectionIndex(model, sectionSelected);
        const int sectionShown = model.LastSectionIndex == -1 ? sectionSelected : model.LastSectionIndex;
        TakeArea(set.SectionLists[sectionSelected], set.SectionLists[sectionShown], sectionArea);
    }
    // With no section selected this becomes -1, and the section area's text is not taken into a
    // list.
    model.LastSectionIndex = sectionSelected;

    // The lists in memory have already changed here. If a check below throws, the saved copies are
    // still the old ones, so the edits keep counting as unsaved.
    for (const std::string& path : set.DetailFilenames)
        CheckListInSetFolder(model, path);
    for (int i = 0; i <= set.NumberOfSets; ++i)
        CheckListInSetFolder(model, set.SectionFilenames[i]);
    Transaction transaction(InstallationOfSetsDir(model.SetsDir).Dir);
    for (const std::string& path : set.DetailFilenames)
        if (auto problem = Transaction::WriteProblem(path))
            throw QuorvaneError("Cannot save \"" + path + "\": it " + *problem + ".");
    for (int i = 0; i <= set.NumberOfSets; ++i)
        if (auto problem = Transaction::WriteProblem(set.SectionFilenames[i]))
            throw QuorvaneError("Cannot save \"" + set.SectionFilenames[i] + "\": it " + *problem + ".");
    // A list file that is there but could not be read opened empty; writing that empty copy
    // back would lose its entries, so it stays as it is unless the writer typed into it.
    std::vector<int> stillUnread;
    // With UnreadSections {1, 4} and entries typed into 4, stillUnread becomes {1}: section 4 is
    // written and 1 is skipped. A section whose file no longer exists is written too, as there are
    // no entries left to protect.
    for (const int i : model.UnreadSections) {
        const auto at = static_cast<size_t>(i);
        if (i <= set.NumberOfSets && set.SectionLists[at] == model.SavedSectionLists[at] &&
            FileExists(set.SectionFilenames[at]))
            stillUnread.push_back(i);
    }
    const auto keep = [&](int i) {
        return std::find(stillUnread.begin(), stillUnread.end(), i) != stillUnread.end();
    };
    for (int i = 0; i < 3; ++i)
        transaction.Write(set.DetailFilenames[i], FormatListText(set.DetailLists[i]));
    for (int i = 0; i <= set.NumberOfSets; ++i)
        if (!keep(i))
            transaction.Write(set.SectionFilenames[i], FormatListText(set.SectionLists[i]));
    transaction.Commit();
    // The saved copies are updated after Commit, so a failed commit leaves the edits marked as
    // unsaved.
    for (int i = 0; i < 3; ++i)
        model.SavedDetailLists[i] = set.DetailLists[i];
    for (int i = 0; i <= set.NumberOfSets; ++i)
        model.SavedSectionLists[i] = set.SectionLists[i];
    model.UnreadSections = std::move(stillUnread);
}

void SaveSetOptions(SetEditorModel& model, const SetOptions& options) {
    const std::string& path = model.Set.SetFile;
    // The transaction is opened before the definition file is read below, so the new text builds
    // on contents read while it is held.
    Transaction transaction(InstallationOfSetsDir(model.SetsDir).Dir);
    if (auto problem = Transaction::WriteProblem(path))
        throw QuorvaneError("Cannot save \"" + path + "\": it " + *problem + ".");
    std::vector<TIniFile::Write> writes;
    for (const auto& [key, value] : SetOptionValues(options))
        writes.push_back({kOptionsSection, key, value});
    transaction.Write(path, TIniFile(path).TextAfter(writes));
    transaction.Commit();
    // Reached only after a successful commit, so on failure the model keeps its previous options.
    model.Set.Options = options;
}

const SetContents& SetToExport(const SetEditorModel& model, std::optional<SetContents>& copy) {
    // Declared outside the loop so that one shared lock covers all the lists read here. It is
    // taken at the first list that needs reading, and not at all when there is none.
    std::optional<InstallationLock> lock;
    for (const int i : model.UnreadSections) {
        const auto at = static_cast<size_t>(i);
        if (i > model.Set.NumberOfSets || model.Set.SectionLists[at] != model.SavedSectionLists[at])
            continue; // edited: the writer's entries are the list
        if (!lock)
            lock.emplace(InstallationOfSetsDir(model.SetsDir).Dir, InstallationLock::Mode::Shared);
        std::vector<std::string> entries = LoadListFile(model.Set.SectionFilenames[at]);
        // The whole set is copied once, at the first list read, and later lists go into the same
        // copy. The model keeps its empty list, so exporting does not create an unsaved change.
        if (!copy)
            copy = model.Set;
        copy->SectionLists[at] = std::move(entries);
    }
    // The result refers to copy or to model.Set, so both must outlive its use.
    return copy ? *copy : model.Set;
}

bool HasUnsavedChanges(const SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea) {
    const SetContents& set = model.Set;
    for (int i = 0; i < 3; ++i) {
        // The area stands in for the list it holds, without being stored. An index of -1 matches
        // no list, so such an area is ignored.
        const bool inArea = detailArea && i == model.LastDetailIndex;
        if ((inArea ? *detailArea : set.DetailLists[i]) != model.SavedDetailLists[i])
            return true;
    }
    for (int i = 0; i <= set.NumberOfSets; ++i) {
        const bool inArea = sectionArea && i == model.LastSectionIndex;
        if ((inArea ? *sectionArea : set.SectionLists[i]) != model.SavedSectionLists[i])
            return true;
    }
    return false;
}

} // namespace quorvane
