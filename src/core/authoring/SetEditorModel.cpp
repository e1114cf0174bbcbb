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

// There are three detail lists, numbered 0 to 2, and -1 (no list shown) fails here too, so callers
// test for it first.
void CheckDetailIndex(int index) {
    if (index < 0 || index > 2)
        throw QuorvaneError("Out of bounds.");
}

// Sections and helper lists share one run of pick numbers: sections take 0 to NumberOfSets
// inclusive, helper lists follow. With NumberOfSets 4 and two helper lists, picks 0 to 4 are
// sections, 5 and 6 are helpers, and the count is 7.
int PickCount(const SetEditorModel& model) {
    return model.Set.NumberOfSets + 1 + static_cast<int>(model.Set.HelperLists.size());
}

// Covers both sections and helper lists. A pick of -1 throws, so a caller that accepts "nothing
// selected" must handle it before calling.
void CheckSectionIndex(const SetEditorModel& model, int index) {
    if (index < 0 || index >= PickCount(model))
        throw QuorvaneError("Out of bounds.");
}

// The list of a pick, which CheckSectionIndex allowed.
std::vector<std::string>& PickedList(SetEditorModel& model, int pick) {
    const int helper = HelperOfPick(model, pick);
    return helper < 0 ? model.Set.SectionLists[static_cast<size_t>(pick)]
                      : model.Set.HelperEntries[static_cast<size_t>(helper)];
}

// Records which list the section area shows. At most one of the two indexes is set afterwards,
// which SectionAreaPick relies on to turn them back into one pick.
void HoldPick(SetEditorModel& model, int pick) {
    const int helper = HelperOfPick(model, pick);
    model.LastHelperIndex = helper;
    model.LastSectionIndex = helper < 0 ? pick : -1;
}

// Replaces list target with what the area holds; the area holds list `shown` unless edited.
void TakeArea(std::vector<std::string>& target, const std::vector<std::string>& shown, AreaLines area) {
    // A null area means the text was not edited. The address test skips a pointless copy of a list
    // onto itself when the list shown is also the target.
    if (area)
        target = *area;
    else if (&target != &shown)
        target = shown;
}

} // namespace

// The inverse of HoldPick: gives the pick number of the list in the section area, or -1 when
// neither index is set.
int SectionAreaPick(const SetEditorModel& model) {
    if (model.LastHelperIndex >= 0)
        return model.Set.NumberOfSets + 1 + model.LastHelperIndex;
    return model.LastSectionIndex;
}

// Gives the helper list's index, or -1 for a section or a pick out of range. With NumberOfSets 4,
// pick 6 gives 6 - 4 - 1 = 1, while pick 4 gives -1.
int HelperOfPick(const SetEditorModel& model, int pick) {
    const int helper = pick - model.Set.NumberOfSets - 1;
    return pick >= 0 && helper >= 0 && helper < static_cast<int>(model.Set.HelperLists.size()) ? helper : -1;
}

void LoadSetFile(SetEditorModel& model, const std::string& setsDir, const std::string& path) {
    std::vector<int> unread, unreadHelpers;
    // The lambda limits the shared lock to the load. Results go into locals first, so a load that
    // throws leaves the model as it was.
    SetContents set = [&] {
        const InstallationLock lock(InstallationOfSetsDir(setsDir).Dir, InstallationLock::Mode::Shared);
        return LoadSetContents(setsDir, path, &unread, &unreadHelpers);
    }();
    model.Set = std::move(set);
    model.UnreadSections = std::move(unread);
    model.UnreadHelpers = std::move(unreadHelpers);
    model.SetsDir = setsDir;
    // No list is shown yet, so the first switch must not store leftover area text into the newly
    // loaded set.
    model.LastDetailIndex = -1;
    model.LastSectionIndex = -1;
    model.LastHelperIndex = -1;
    // These copies are the baseline that later tells edited lists from unedited ones.
    model.SavedDetailLists = model.Set.DetailLists;
    model.SavedSectionLists = model.Set.SectionLists;
    model.SavedHelperEntries = model.Set.HelperEntries;
}

// Stores the area's text in the list shown until now, then moves to the selected one. The index is
// checked first, so a bad selection changes nothing. The returned reference points into the model.
const std::vector<std::string>& SwitchDetail(SetEditorModel& model, int selected, AreaLines area) {
    CheckDetailIndex(selected);
    auto& lists = model.Set.DetailLists;
    if (model.LastDetailIndex != -1 && area)
        lists[model.LastDetailIndex] = *area;
    model.LastDetailIndex = selected;
    return lists[selected];
}

// Deselecting (-1) returns null and leaves the model alone: the held pick stays and the area's
// text is not stored.
const std::vector<std::string>* SwitchSection(SetEditorModel& model, int selected, AreaLines area) {
    if (selected == -1)
        return nullptr;
    CheckSectionIndex(model, selected);
    const int held = SectionAreaPick(model);
    // This must come before HoldPick, which overwrites the record of the list that the text
    // belongs to.
    if (held != -1 && area)
        PickedList(model, held) = *area;
    HoldPick(model, selected);
    return &PickedList(model, selected);
}

// Brings the model up to date with both areas without changing which lists are shown. Text is
// ignored where no list is held.
void TakeAreas(SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea) {
    if (model.LastDetailIndex != -1 && detailArea)
        model.Set.DetailLists[static_cast<size_t>(model.LastDetailIndex)] = *detailArea;
    const int held = SectionAreaPick(model);
    if (held != -1 && sectionArea)
        PickedList(model, held) = *sectionArea;
}

void CheckListInSetFolder(const SetEditorModel& model, const std::string& path) {
    const std::string& name = model.Set.SetName;
    const std::string prefix = model.SetsDir + name + "/";
    // The prefix is joined without a separator after SetsDir, so SetsDir must end with one. The
    // size test comes before the substr call, which keeps its offset in range and refuses the bare
    // folder path.
    const bool inside =
        IsBareName(name) && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        IsBareName(std::string_view(path).substr(prefix.size())) && path.find('\0') == std::string::npos;
    if (!inside)
        throw QuorvaneError("Cannot save \"" + path +
                            "\": the set name and its list file names must be plain file names, so that "
                            "every list stays in the set's own folder.");
    if (IsStoreName(name) || IsStoreName(NameInFolder(path)))
        throw QuorvaneError("Cannot save \"" + path + "\": \"" +
                            (IsStoreName(name) ? name : NameInFolder(path)) +
                            "\" is a name Quorvane keeps for its own files.");
}

// Takes the areas into the model, checks every target, writes in one transaction, and moves the
// baselines only after the commit. If a check or the commit throws, the model keeps the edits and
// the baselines stay, so they still count as unsaved.
void SaveSetLists(SetEditorModel& model, int detailSelected, AreaLines detailArea, int sectionSelected,
                  AreaLines sectionArea) {
    SetContents& set = model.Set;
    CheckDetailIndex(detailSelected);
    // The list shown may differ from the one selected, and its content is then saved into the
    // selected one. With list 0 shown, 2 selected and no edited text, list 0 is copied into list
    // 2.
    const int detailShown = model.LastDetailIndex == -1 ? detailSelected : model.LastDetailIndex;
    TakeArea(set.DetailLists[detailSelected], set.DetailLists[detailShown], detailArea);
    model.LastDetailIndex = detailSelected;
    if (sectionSelected != -1) {
        CheckSectionIndex(model, sectionSelected);
        const int held = SectionAreaPick(model);
        const int sectionShown = held == -1 ? sectionSelected : held;
        TakeArea(PickedList(model, sectionSelected), PickedList(model, sectionShown), sectionArea);
        HoldPick(model, sectionSelected);
    } else {
        // With no section selected, the section area's text is not taken, and a later switch has
        // no list to store text into.
        model.LastSectionIndex = -1;
        model.LastHelperIndex = -1;
    }

    // A helper list is written only when edited: an older Quorvane never wrote them here.
    std::vector<size_t> helpers;
    for (size_t h = 0; h < set.HelperLists.size(); ++h)
        if (h < model.SavedHelperEntries.size() && set.HelperEntries[h] != model.SavedHelperEntries[h])
            helpers.push_back(h);
    for (const std::string& path : set.DetailFilenames)
        CheckListInSetFolder(model, path);
    // The bound is inclusive because NumberOfSets is the highest section number, not the count.
    for (int i = 0; i <= set.NumberOfSets; ++i)
        CheckListInSetFolder(model, set.SectionFilenames[i]);
    for (const size_t h : helpers)
        CheckListInSetFolder(model, set.HelperLists[h].Filename);
    Transaction transaction(InstallationOfSetsDir(model.SetsDir).Dir);
    // All targets are asked about before the first Write, so a problem with any of them stops the
    // save before anything is queued.
    for (const std::string& path : set.DetailFilenames)
        if (auto problem = Transaction::WriteProblem(path))
            throw QuorvaneError("Cannot save \"" + path + "\": it " + *problem + ".");
    for (int i = 0; i <= set.NumberOfSets; ++i)
        if (auto problem = Transaction::WriteProblem(set.SectionFilenames[i]))
            throw QuorvaneError("Cannot save \"" + set.SectionFilenames[i] + "\": it " + *problem + ".");
    for (const size_t h : helpers)
        if (auto problem = Transaction::WriteProblem(set.HelperLists[h].Filename))
            throw QuorvaneError("Cannot save \"" + set.HelperLists[h].Filename + "\": it " + *problem + ".");
    // A list file that is there but could not be read opened empty; writing that empty copy
    // back would lose its entries, so it stays as it is unless the writer typed into it.
    std::vector<int> stillUnread;
    // The range test guards the indexing. An unread section whose file no longer exists is not
    // kept back, so its list is written.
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
    for (const size_t h : helpers)
        transaction.Write(set.HelperLists[h].Filename, FormatListText(set.HelperEntries[h]));
    transaction.Commit();
    // Only a successful commit makes the current lists the new baseline. Sections kept back
    // already equal theirs, so copying them changes nothing.
    for (int i = 0; i < 3; ++i)
        model.SavedDetailLists[i] = set.DetailLists[i];
    for (int i = 0; i <= set.NumberOfSets; ++i)
        model.SavedSectionLists[i] = set.SectionLists[i];
    for (const size_t h : helpers) {
        model.SavedHelperEntries[h] = set.HelperEntries[h];
        // The file now holds the model's entries, so this helper list no longer counts as unread.
        std::erase(model.UnreadHelpers, static_cast<int>(h));
    }
    model.UnreadSections = std::move(stillUnread);
}

// Starts from the definition file's present text and applies the option values to it. The model
// takes the new options only after the commit, so a failed save leaves it with the old ones.
void SaveSetOptions(SetEditorModel& model, const SetOptions& options) {
    const std::string& path = model.Set.SetFile;
    Transaction transaction(InstallationOfSetsDir(model.SetsDir).Dir);
    if (auto problem = Transaction::WriteProblem(path))
        throw QuorvaneError("Cannot save \"" + path + "\": it " + *problem + ".");
    std::vector<TIniFile::Write> writes;
    for (const auto& [key, value] : SetOptionValues(options))
        writes.push_back({kOptionsSection, key, value});
    transaction.Write(path, TIniFile(path).TextAfter(writes));
    transaction.Commit();
    model.Set.Options = options;
}

// Returns the model's own set when nothing has to be reread, otherwise the caller's copy with the
// unread lists filled in. Pass an empty copy, since one already filled would be returned, and keep
// both it and the model alive while the result is used.
const SetContents& SetToExport(const SetEditorModel& model, std::optional<SetContents>& copy) {
    std::optional<InstallationLock> lock;
    for (const int i : model.UnreadSections) {
        const auto at = static_cast<size_t>(i);
        if (i > model.Set.NumberOfSets || model.Set.SectionLists[at] != model.SavedSectionLists[at])
            continue; // edited: the writer's entries are the list
        // The lock is taken at the first list that needs rereading and then held until return, so
        // all rereads happen under the same lock.
        if (!lock)
            lock.emplace(InstallationOfSetsDir(model.SetsDir).Dir, InstallationLock::Mode::Shared);
        std::vector<std::string> entries = LoadListFile(model.Set.SectionFilenames[at]);
        if (!copy)
            copy = model.Set;
        copy->SectionLists[at] = std::move(entries);
    }
    for (const int h : model.UnreadHelpers) {
        const auto at = static_cast<size_t>(h);
        // Skips helper lists that are out of range or edited, as the section loop does. The range
        // test must come first, as it protects the indexing.
        if (at >= model.Set.HelperEntries.size() ||
            model.Set.HelperEntries[at] != model.SavedHelperEntries[at])
            continue;
        if (!lock)
            lock.emplace(InstallationOfSetsDir(model.SetsDir).Dir, InstallationLock::Mode::Shared);
        std::vector<std::string> entries = LoadListFile(model.Set.HelperLists[at].Filename);
        if (!copy)
            copy = model.Set;
        copy->HelperEntries[at] = std::move(entries);
    }
    return copy ? *copy : model.Set;
}

// Compares area text in place of the list it belongs to, without storing it, so asking does not
// change the model.
bool HasUnsavedChanges(const SetEditorModel& model, AreaLines detailArea, AreaLines sectionArea) {
    const SetContents& set = model.Set;
    for (int i = 0; i < 3; ++i) {
        const bool inArea = detailArea && i == model.LastDetailIndex;
        if ((inArea ? *detailArea : set.DetailLists[i]) != model.SavedDetailLists[i])
            return true;
    }
    for (int i = 0; i <= set.NumberOfSets; ++i) {
        // While a helper list is shown, LastSectionIndex is -1 and matches no section, so the
        // area's text is compared only in the helper loop below.
        const bool inArea = sectionArea && i == model.LastSectionIndex;
        if ((inArea ? *sectionArea : set.SectionLists[i]) != model.SavedSectionLists[i])
            return true;
    }
    for (size_t h = 0; h < set.HelperEntries.size() && h < model.SavedHelperEntries.size(); ++h) {
        const bool inArea = sectionArea && static_cast<int>(h) == model.LastHelperIndex;
        if ((inArea ? *sectionArea : set.HelperEntries[h]) != model.SavedHelperEntries[h])
            return true;
    }
    return false;
}

} // namespace quorvane
