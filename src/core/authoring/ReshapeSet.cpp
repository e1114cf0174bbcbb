// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ReshapeSet.h"

#include "core/authoring/CreateSet.h"
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "core/setstore/HelperLists.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"

#include <algorithm>

namespace quorvane {

namespace {

// Changes the make-up of a set that is open in the editor, on disk and in the model alike, and can
// undo each change. Apply copies the model's lists into HeldSection and HeldHelper records, edits
// the copies, writes the files and the definition in one transaction, and puts the copies back
// into the model after the commit, so an earlier failure leaves the model as it was. Renaming the
// set takes its own path through RenameSetFolder. The ReshapeUndo that comes back holds the
// inverse change, the old options and the old definition text for UndoReshape.
constexpr char kPictureSuffix[] = ".pic";

// One section as the editor holds it.
struct HeldSection {
    std::string Name;
    std::string File; // bare
    // List is what the editor holds, Saved what the list file holds. UndoReshape fills them from
    // different sources, so edits not yet saved survive a removal and its undo.
    std::vector<std::string> List, Saved;
    // Travels with the section because the model stores unread sections by number, and a reshape
    // shifts the numbers.
    bool Unread = false;
    int Origin = -1; // its number before the reshape, -1 for a new one
};

std::vector<HeldSection> HeldSections(const SetEditorModel& model) {
    std::vector<HeldSection> out;
    // NumberOfSets is the highest section number, not the count: 2 means three sections, -1 means
    // none.
    for (int i = 0; i <= model.Set.NumberOfSets; ++i) {
        const auto at = static_cast<size_t>(i);
        out.push_back({model.Set.SectionNames[at], NameInFolder(model.Set.SectionFilenames[at]),
                       model.Set.SectionLists[at], model.SavedSectionLists[at],
                       std::find(model.UnreadSections.begin(), model.UnreadSections.end(), i) !=
                           model.UnreadSections.end(),
                       i});
    }
    return out;
}

// One helper list as the editor holds it.
struct HeldHelper {
    std::string Name;
    std::string File; // bare
    std::vector<std::string> List, Saved;
    bool Unread = false;
    // As for sections, the old number by which ApplyHelpers finds the list on show again.
    int Origin = -1;
};

// The entry vectors may be shorter than HelperLists; a list without a counterpart there is taken
// as empty.
std::vector<HeldHelper> HeldHelpers(const SetEditorModel& model) {
    std::vector<HeldHelper> out;
    const SetContents& set = model.Set;
    for (size_t h = 0; h < set.HelperLists.size(); ++h)
        out.push_back(
            {set.HelperLists[h].Name, NameInFolder(set.HelperLists[h].Filename),
             h < set.HelperEntries.size() ? set.HelperEntries[h] : std::vector<std::string>{},
             h < model.SavedHelperEntries.size() ? model.SavedHelperEntries[h] : std::vector<std::string>{},
             std::find(model.UnreadHelpers.begin(), model.UnreadHelpers.end(), static_cast<int>(h)) !=
                 model.UnreadHelpers.end(),
             static_cast<int>(h)});
    return out;
}

// The options with every section number moved along with its section; a removed section's go.
SetOptions Renumbered(const SetOptions& options, const std::vector<HeldSection>& sections) {
    // Starts from a full copy, so options not tied to a section number pass through; the three
    // lists cleared next are rebuilt from Origin.
    SetOptions out = options;
    out.NotPeople.clear();
    out.Chance.clear();
    out.Decks.clear();
    for (size_t i = 0; i < sections.size(); ++i) {
        // After moving section 0 of three to the end, the old numbers read 1, 2, 0, so a chance
        // set for section 0 is now stored for section 2.
        const int32_t was = sections[i].Origin, now = static_cast<int32_t>(i);
        // A new section has no old number and starts without options of its own.
        if (was < 0)
            continue;
        if (options.NotPerson(was))
            out.NotPeople.push_back(now);
        // With AllDecks on, the copied flag is kept and no section is listed singly.
        if (!options.AllDecks && options.Deck(was))
            out.Decks.push_back(now);
        for (const SetOptions::SectionChance& c : options.Chance)
            if (c.Section == was)
                out.Chance.push_back({now, c.Percent});
    }
    std::sort(out.Chance.begin(), out.Chance.end(),
              [](const auto& a, const auto& b) { return a.Section < b.Section; });
    return out;
}

// The definition file's text with these sections and options, every other key kept.
// helpers: the helper lists after the change, written in their order, or nullptr to leave [Lists].
std::string DefinitionAfter(const std::string& path, const std::string& setName, int oldCount,
                            const std::vector<HeldSection>& sections, const SetOptions& options,
                            const std::vector<HelperList>& oldHelpers,
                            const std::vector<HeldHelper>* helpers) {
    // NumberOfSets is written as the highest number, so three sections give 2.
    std::vector<TIniFile::Write> writes{
        {"Main", "SetName", setName},
        {"Main", "NumberOfSets", std::to_string(static_cast<int>(sections.size()) - 1)}};
    // Runs to the larger of the old and new counts, so that keys of sections no longer there are
    // emptied. Going from four sections to three, Item3 and Filename3 get an empty value.
    const size_t count = std::max(sections.size(), static_cast<size_t>(std::max(oldCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        writes.push_back({"Sections", "Item" + n, i < sections.size() ? sections[i].Name : ""});
        writes.push_back({"Sections", "Filename" + n, i < sections.size() ? sections[i].File : ""});
    }
    for (const auto& [key, value] : SetOptionValues(options))
        writes.push_back({kOptionsSection, key, value});
    if (helpers) {
        // All removed, then all written again: a renamed list keeps its place.
        for (const HelperList& old : oldHelpers)
            writes.push_back({kListsSection, old.Name, ""});
        for (const HeldHelper& h : *helpers)
            writes.push_back({kListsSection, h.Name, h.File});
    }
    // Gives back text and leaves the file alone; the caller writes it through the transaction,
    // together with the list files.
    return TIniFile(path).TextAfter(writes);
}

// Replaces all helper data of the model in one go, so that names, entries, saved entries and
// unread numbers stay in step. The bare file names become paths in the set's folder again.
void ApplyHelpers(SetEditorModel& model, const std::vector<HeldHelper>& helpers) {
    SetContents& set = model.Set;
    const std::string dir = SetDirectory(model.SetsDir, set.SetName);
    // A new list has Origin -1, which may also be the value of LastHelperIndex, so the test for 0
    // or more keeps it from passing as the list on show. If that list was removed, the result is
    // -1.
    int shown = -1;
    for (size_t h = 0; h < helpers.size(); ++h)
        if (helpers[h].Origin >= 0 && helpers[h].Origin == model.LastHelperIndex)
            shown = static_cast<int>(h);
    set.HelperLists.clear();
    set.HelperEntries.clear();
    model.SavedHelperEntries.clear();
    model.UnreadHelpers.clear();
    for (const HeldHelper& h : helpers) {
        // Must come before the push_back below, while the size still equals this list's number.
        if (h.Unread)
            model.UnreadHelpers.push_back(static_cast<int>(set.HelperLists.size()));
        set.HelperLists.push_back({h.Name, dir + h.File});
        set.HelperEntries.push_back(h.List);
        model.SavedHelperEntries.push_back(h.Saved);
    }
    model.LastHelperIndex = shown;
}

// Writes the sections and options back into the model. Every slot up to kMaxSections is set, so a
// section that went leaves no name, path or entries behind in the slots past the last one.
void ApplySections(SetEditorModel& model, const std::vector<HeldSection>& sections,
                   const SetOptions& options) {
    SetContents& set = model.Set;
    const std::string dir = SetDirectory(model.SetsDir, set.SetName);
    // The section the area holds stays the one it holds, wherever it moved.
    int shown = -1;
    // With section 2 on show and section 0 removed, the one with Origin 2 is now at 1, so shown
    // becomes 1. If the section on show was itself removed, it stays -1.
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].Origin >= 0 && sections[i].Origin == model.LastSectionIndex)
            shown = static_cast<int>(i);
    model.UnreadSections.clear();
    for (size_t i = 0; i < static_cast<size_t>(kMaxSections); ++i) {
        const bool used = i < sections.size();
        set.SectionNames[i] = used ? sections[i].Name : "";
        set.SectionFilenames[i] = used ? dir + sections[i].File : "";
        set.SectionLists[i] = used ? sections[i].List : std::vector<std::string>{};
        // Unlike the slots above, the saved lists may be fewer than kMaxSections and grow as
        // needed.
        if (i >= model.SavedSectionLists.size())
            model.SavedSectionLists.resize(i + 1);
        model.SavedSectionLists[i] = used ? sections[i].Saved : std::vector<std::string>{};
        if (used && sections[i].Unread)
            model.UnreadSections.push_back(static_cast<int>(i));
    }
    // Back from a count to the highest number; no sections at all gives -1.
    set.NumberOfSets = static_cast<int32_t>(sections.size()) - 1;
    set.Options = options;
    model.LastSectionIndex = shown;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// NumberOfSets itself is a valid number, being the last section's.
void CheckSectionNumber(const SetEditorModel& model, int section) {
    if (section < 0 || section > model.Set.NumberOfSets)
        throw QuorvaneError("List index (" + std::to_string(section) + ") out of bounds");
}

// Apply calls this with its transaction already open, so the look at the disk and the creation of
// the file belong to the same transaction. The order goes from the name itself to the set's own
// lists and then to anything else in the folder.
void CheckNewListFile(const SetEditorModel& model, const std::string& file) {
    const std::string dir = SetDirectory(model.SetsDir, model.Set.SetName);
    if (auto problem = ListFileNameProblem(dir, file))
        throw QuorvaneError(*problem);
    // No two lists in one file, by the index's case rule that file look-up uses too.
    for (const std::string& path : model.Set.DetailFilenames)
        if (SameName(NameInFolder(path), file))
            throw QuorvaneError("The file name " + Quoted(file) + " is a list of the set already.");
    for (int i = 0; i <= model.Set.NumberOfSets; ++i)
        if (SameName(NameInFolder(model.Set.SectionFilenames[static_cast<size_t>(i)]), file))
            throw QuorvaneError("The file name " + Quoted(file) + " is a list of the set already.");
    for (const HelperList& helper : model.Set.HelperLists)
        if (SameName(NameInFolder(helper.Filename), file))
            throw QuorvaneError("The file name " + Quoted(file) + " is a list of the set already.");
    // PathExists also catches files that no list of the set refers to, which the new empty list
    // would otherwise overwrite.
    if (SameName(file, model.Set.SetName + kSetFileExtension) || PathExists(dir + file))
        throw QuorvaneError("The file name " + Quoted(file) + " is taken in the set's folder already.");
}

// A section and a helper list of one name could not be told apart by an entry that draws
// from it: the set would no longer load.
void CheckNotAHelperName(const SetEditorModel& model, const std::string& name) {
    // Covers a section taking a helper list's name; for the opposite case CheckHelperName hands
    // the section names to CheckHelperLists.
    for (const HelperList& helper : model.Set.HelperLists)
        if (SameName(helper.Name, name))
            throw QuorvaneError("The name " + Quoted(name) +
                                " is a helper list's name in this set. Please choose another name.");
}

// Serves sections and helper lists, with what naming the kind in the message. The empty name must
// be refused first, since front and back need at least one character.
void CheckSectionName(const std::string& name, const char* what = "section") {
    if (name.empty())
        throw QuorvaneError(std::string("Please enter a ") + what + " name.");
    // Counts control characters such as tab as blanks. The cast keeps bytes above 127, as in UTF-8
    // text, from turning negative and passing for blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    // A lone quote character is accepted, as it encloses nothing. The search for NUL, CR and LF
    // gives its length of 3 because a plain literal would end at the NUL.
    if (blank(name.front()) || blank(name.back()) ||
        (name.size() > 1 && name.front() == '"' && name.back() == '"') ||
        name.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
        throw QuorvaneError(
            std::string("The ") + what + " name " + Quoted(name) +
            " cannot be kept: it must not begin or end with a blank or be enclosed in quotes.");
}

// A helper list's name is a key of [Lists]: it must read back as it was written, and an entry
// must be able to name it apart from every other list. helpers: the lists after the change.
void CheckHelperName(const SetEditorModel& model, const std::string& name,
                     const std::vector<HeldHelper>& helpers) {
    // Also makes sure the name is not empty before front is used below.
    CheckSectionName(name, "list");
    // In a "key=value" line an "=" would cut the name short, and a leading ";" or "[" would make
    // the line read as a comment or a section heading.
    if (name.find('=') != std::string::npos || name.front() == ';' || name.front() == '[')
        throw QuorvaneError("The list name " + Quoted(name) +
                            " cannot be kept: it must not hold \"=\" or begin with \";\" or \"[\".");
    std::vector<HelperList> lists;
    for (const HeldHelper& h : helpers)
        lists.push_back({h.Name, h.File});
    // Passes on just the section names in use, not the blank slots behind them; max keeps the
    // range from running backwards if NumberOfSets is below -1.
    const SetContents& set = model.Set;
    CheckHelperLists(lists,
                     std::vector<std::string>(set.SectionNames.begin(),
                                              set.SectionNames.begin() + std::max(set.NumberOfSets + 1, 0)),
                     set.SetFile);
}

void CheckHelperNumber(const SetEditorModel& model, int helper) {
    if (helper < 0 || helper >= static_cast<int>(model.Set.HelperLists.size()))
        throw QuorvaneError("List index (" + std::to_string(helper) + ") out of bounds");
}

// Renames the set's definition file, folder and index line in one transaction, then corrects the
// paths in the model. An undo passes the old text as definition; otherwise the current text is
// used with SetName changed.
void RenameSetFolder(SetEditorModel& model, const std::string& newName, const std::string* definition,
                     const SetRenameFollower& follow) {
    SetContents& set = model.Set;
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    Transaction transaction(installation.Dir);
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    const std::optional<size_t> line = FindSetName(names, set.SetName);
    // The index without the set's own line, so that SetNameProblem weighs the new name against the
    // other sets.
    std::vector<std::string> others = names;
    if (line)
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(*line));
    if (auto problem = SetNameProblem(model.SetsDir, others, newName))
        throw QuorvaneError(*problem);
    // Leaving out the own line would let a name equal to the present one through, so it is
    // compared here. The folder is tested too, because one without a definition file still blocks
    // the move.
    if (CompareEntries(newName, set.SetName) == 0 || PathExists(SetDirectory(model.SetsDir, newName)))
        throw QuorvaneError("A set named " + Quoted(newName) +
                            " already exists. Please choose another name.");
    // The source is taken as the disk spells it, while the target keeps the spelling the user
    // chose.
    const std::string oldDir = WithoutTrailingSlashes(ResolvePath(SetDirectory(model.SetsDir, set.SetName)));
    const std::string newDir = WithoutTrailingSlashes(SetDirectory(model.SetsDir, newName));
    const std::string oldDefinition = ResolvePath(set.SetFile);
    // The new definition file is written in the folder as it is named now; the folder follows.
    const std::string staged = oldDir + "/" + newName + kSetFileExtension;
    if (auto problem = Transaction::WriteProblem(staged))
        throw QuorvaneError("The set name " + Quoted(newName) + " cannot be used: its definition file " +
                            *problem + ".");
    std::vector<TIniFile::Write> writes{{"Main", "SetName", newName}};
    transaction.Write(staged, definition ? *definition : TIniFile(oldDefinition).TextAfter(writes));
    transaction.Remove(oldDefinition);
    // Comes after the write and the removal, whose paths both lie in the folder under its old
    // name.
    transaction.MoveDirectory(oldDir, newDir);
    // A set that is not in the index is renamed all the same, and no line is added for it.
    if (line) {
        names[*line] = newName;
        transaction.WriteLast(installation.SetsIndexFile(), FormatListText(names));
    }
    // Called before the commit, so whatever the follower adds to the transaction takes effect with
    // the rename or not at all.
    if (follow)
        follow(transaction, set.SetName, newName);
    transaction.Commit();

    // Must be worked out before SetName is overwritten at the end, since it is the prefix to look
    // for.
    const std::string from = SetDirectory(model.SetsDir, set.SetName), to = newDir + "/";
    // Changes only paths inside the old folder; the empty paths of unused slots do not match and
    // stay empty.
    const auto moved = [&](std::string& path) {
        if (path.starts_with(from))
            path = to + path.substr(from.size());
    };
    for (std::string& p : set.DetailFilenames)
        moved(p);
    for (std::string& p : set.SectionFilenames)
        moved(p);
    for (HelperList& h : set.HelperLists)
        moved(h.Filename);
    set.SetFile = to + newName + kSetFileExtension;
    set.SetName = newName;
}

} // namespace

namespace {

// Decides whether [Lists] is rewritten and the model's helper lists are replaced; for section
// changes both are left alone.
bool IsHelperReshape(Reshape::Kind kind) {
    return kind == Reshape::Kind::AddHelper || kind == Reshape::Kind::RenameHelper ||
           kind == Reshape::Kind::RemoveHelper;
}

// definition: the definition file's text to write instead of the one the reshape makes (an
// undo gives back the file as it was).
ReshapeUndo Apply(SetEditorModel& model, const Reshape& reshape, FolderTrash* trash, bool discardEmpty,
                  const std::string* definition, const SetRenameFollower& follow) {
    ReshapeUndo undo;
    undo.Options = model.Set.Options;
    SetContents& set = model.Set;
    // The exact bytes are kept, so an undo can write the file back whole instead of working out
    // each key.
    undo.Definition = ReadFileBytes(set.SetFile);
    // Returns early because a rename has its own transaction and alters no list, and its undo
    // needs just the old name.
    if (reshape.What == Reshape::Kind::RenameSet) {
        const std::string oldName = set.SetName;
        RenameSetFolder(model, reshape.Name, definition, follow);
        undo.Inverse = {Reshape::Kind::RenameSet, -1, -1, oldName, {}};
        return undo;
    }

    std::vector<HeldSection> sections = HeldSections(model);
    std::vector<HeldHelper> helpers = HeldHelpers(model);
    // Taken before the edit; DefinitionAfter needs it to empty the keys of a section that goes.
    const int oldCount = static_cast<int>(sections.size());
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    const std::string dir = SetDirectory(model.SetsDir, set.SetName);
    // Empty at first so that simple input errors are thrown before a transaction is opened. Each
    // case that reaches the code after the switch must have filled it.
    std::optional<Transaction> transaction;
    std::string listFolder; // a removal: where the list goes
    std::string removedFile;
    // A removed list goes where deleted sets go, with its picture file; a file another list
    // shares stays where it is.
    const auto removeList = [&](const std::string& file, const std::vector<std::string>& entries) {
        // Relies on the caller having erased the list from sections or helpers already; otherwise
        // the list would find itself and count as shared.
        const bool shared = std::any_of(sections.begin(), sections.end(),
                                        [&](const HeldSection& s) { return SameName(s.File, file); }) ||
                            std::any_of(helpers.begin(), helpers.end(),
                                        [&](const HeldHelper& h) { return SameName(h.File, file); });
        const std::string path = dir + file;
        // Used for undoing an addition. Both the editor's entries and the file must be empty, so
        // neither unsaved typing nor text on disk is dropped.
        if (discardEmpty && !shared && entries.empty() && FileExists(path) && ReadFileBytes(path).empty()) {
            transaction->Remove(path); // an added list that never held anything
        } else if (!shared && IsBareName(file) && FileExists(path)) {
            const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
            transaction->MakeDirectory(deletedFolder);
            // Each removed list gets a folder of its own, such as "Heroes - names.txt", or "Heroes
            // - names.txt (2)" when that is taken, so removals do not mix.
            listFolder = FreeDeletedPlace(deletedFolder, set.SetName + " - " + file);
            transaction->MakeDirectory(listFolder);
            // The picture file's name is the whole list file name plus the suffix, as in
            // "names.txt.pic"; either file may be absent.
            for (const std::string& moved : {file, file + kPictureSuffix}) {
                if (!FileExists(dir + moved))
                    continue;
                transaction->Write(listFolder + "/" + moved, ReadFileBytes(dir + moved));
                transaction->Remove(dir + moved);
            }
            // Stays empty, like listFolder, when the file is shared, missing or discarded, and the
            // undo then has no files to bring back.
            removedFile = path;
        }
    };
    switch (reshape.What) {
    case Reshape::Kind::AddSection: {
        if (oldCount >= kMaxSections)
            throw QuorvaneError("A set holds at most " + std::to_string(kMaxSections) + " sections.");
        CheckSectionName(reshape.Name);
        CheckNotAHelperName(model, reshape.Name);
        // A negative number means the end and a larger one is cut to it: with four sections, -1
        // and 9 both give 4.
        const int at = reshape.Section < 0 ? oldCount : std::min(reshape.Section, oldCount);
        transaction.emplace(installation.Dir);
        CheckNewListFile(model, reshape.File);
        sections.insert(sections.begin() + at, HeldSection{reshape.Name, reshape.File, {}, {}, false, -1});
        transaction->Write(dir + reshape.File, FormatListText({}));
        // Stores the position actually used, since the requested one may have been negative or too
        // large.
        undo.Inverse = {Reshape::Kind::RemoveSection, at, -1, {}, {}};
        break;
    }
    case Reshape::Kind::RenameSection:
        CheckSectionNumber(model, reshape.Section);
        CheckSectionName(reshape.Name);
        CheckNotAHelperName(model, reshape.Name);
        // Built before the name is replaced below, as it needs the old one. The list file keeps
        // its name; only the definition changes.
        undo.Inverse = {Reshape::Kind::RenameSection,
                        reshape.Section,
                        -1,
                        sections[static_cast<size_t>(reshape.Section)].Name,
                        {}};
        sections[static_cast<size_t>(reshape.Section)].Name = reshape.Name;
        transaction.emplace(installation.Dir);
        break;
    case Reshape::Kind::MoveSection: {
        CheckSectionNumber(model, reshape.Section);
        CheckSectionNumber(model, reshape.To);
        HeldSection moving = sections[static_cast<size_t>(reshape.Section)];
        sections.erase(sections.begin() + reshape.Section);
        // To is the number the section has afterwards. Moving 0 to 2 in A B C D leaves B C D after
        // the erase and B C A D after the insert; the inverse, 2 to 0, restores A B C D.
        sections.insert(sections.begin() + reshape.To, moving);
        undo.Inverse = {Reshape::Kind::MoveSection, reshape.To, reshape.Section, {}, {}};
        transaction.emplace(installation.Dir);
        break;
    }
    case Reshape::Kind::RemoveSection: {
        CheckSectionNumber(model, reshape.Section);
        // A copy, because the erase below would leave a reference pointing at another section.
        const HeldSection removed = sections[static_cast<size_t>(reshape.Section)];
        sections.erase(sections.begin() + reshape.Section);
        undo.Inverse = {Reshape::Kind::AddSection, reshape.Section, -1, removed.Name, removed.File};
        // The editor's entries, which may differ from the file; the file itself is kept by
        // removeList.
        undo.Entries = removed.List;
        transaction.emplace(installation.Dir);
        removeList(removed.File, removed.List);
        break;
    }
    case Reshape::Kind::AddHelper: {
        const int count = static_cast<int>(helpers.size());
        const int at = reshape.Section < 0 ? count : std::min(reshape.Section, count);
        // Inserted before the check, since CheckHelperName judges the lists as they will be. This
        // is a copy, so a refusal does not reach the model.
        helpers.insert(helpers.begin() + at, HeldHelper{reshape.Name, reshape.File, {}, {}, false, -1});
        CheckHelperName(model, reshape.Name, helpers);
        transaction.emplace(installation.Dir);
        CheckNewListFile(model, reshape.File);
        transaction->Write(dir + reshape.File, FormatListText({}));
        undo.Inverse = {Reshape::Kind::RemoveHelper, at, -1, {}, {}};
        break;
    }
    case Reshape::Kind::RenameHelper: {
        CheckHelperNumber(model, reshape.Section);
        HeldHelper& renamed = helpers[static_cast<size_t>(reshape.Section)];
        // Must read the old name before the next statement overwrites it through the reference.
        undo.Inverse = {Reshape::Kind::RenameHelper, reshape.Section, -1, renamed.Name, {}};
        renamed.Name = reshape.Name;
        CheckHelperName(model, reshape.Name, helpers);
        transaction.emplace(installation.Dir);
        break;
    }
    case Reshape::Kind::RemoveHelper: {
        CheckHelperNumber(model, reshape.Section);
        const HeldHelper removed = helpers[static_cast<size_t>(reshape.Section)];
        helpers.erase(helpers.begin() + reshape.Section);
        undo.Inverse = {Reshape::Kind::AddHelper, reshape.Section, -1, removed.Name, removed.File};
        undo.Entries = removed.List;
        transaction.emplace(installation.Dir);
        removeList(removed.File, removed.List);
        break;
    }
    // Already handled by the early return above, so the transaction is filled when the switch
    // ends.
    case Reshape::Kind::RenameSet:
        break;
    }
    // Follows each section by its Origin, so a change to helper lists gives the same numbers back.
    const SetOptions options = Renumbered(set.Options, sections);
    const bool helpersChange = IsHelperReshape(reshape.What);
    transaction->Write(set.SetFile, definition ? *definition
                                               : DefinitionAfter(ResolvePath(set.SetFile), set.SetName,
                                                                 oldCount, sections, options, set.HelperLists,
                                                                 helpersChange ? &helpers : nullptr));
    transaction->Commit();
    if (!listFolder.empty()) {
        // Borrows DeletedSet for a list: IndexLine has no use here, and Name is what UndoReshape
        // bases a free folder name on when it fetches the list from the trash.
        DeletedSet place{set.SetName + " - " + NameInFolder(removedFile), 0, listFolder, false};
        // Done after the commit, as in DeleteSet; without a trash, or when it declines, the list
        // stays in "Deleted sets/".
        if (trash)
            if (auto inTrash = trash->Put(listFolder, dir + NameInFolder(listFolder))) {
                place.Place = *inTrash;
                place.InTrash = true;
                RemoveDirQuietly(installation.Dir + kDeletedSetsFolder);
            }
        undo.List = place;
    }
    transaction.reset();
    // From here on the disk already holds the new state and the model catches up with it.
    ApplySections(model, sections, options);
    if (helpersChange)
        ApplyHelpers(model, helpers);
    return undo;
}

} // namespace

// An ordinary change keeps even an empty removed list and derives the definition text from the
// change itself.
ReshapeUndo ReshapeSet(SetEditorModel& model, const Reshape& reshape, FolderTrash* trash,
                       const SetRenameFollower& follow) {
    return Apply(model, reshape, trash, false, nullptr, follow);
}

// Undoing an addition, rename or move is just the inverse run through Apply with the old
// definition text. A removal is undone here instead, because Apply's way of adding would create an
// empty list rather than bring back the old files and entries.
void UndoReshape(SetEditorModel& model, const ReshapeUndo& undo, FolderTrash* trash,
                 const SetRenameFollower& follow) {
    const Reshape& inverse = undo.Inverse;
    const bool helper = inverse.What == Reshape::Kind::AddHelper;
    if (inverse.What != Reshape::Kind::AddSection && !helper) {
        // An added list that holds something goes where removed lists go, so nothing is lost.
        Apply(model, inverse, trash, true, &undo.Definition, follow);
        // Has to follow Apply, which leaves its own renumbered options in the model.
        model.Set.Options = undo.Options;
        return;
    }
    // A removed list comes back at its number, from where it went.
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    const std::string dir = SetDirectory(model.SetsDir, model.Set.SetName);
    std::vector<HeldSection> sections = HeldSections(model);
    std::vector<HeldHelper> helpers = HeldHelpers(model);
    // Cut to the present end in case there are fewer lists now than the old number needs.
    const int at = std::min(inverse.Section, static_cast<int>(helper ? helpers.size() : sections.size()));
    Transaction transaction(installation.Dir);
    const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
    // Without a kept folder there is nothing to move: a shared file, for one, never left the set's
    // folder.
    if (undo.List) {
        std::string from = undo.List->Place;
        if (undo.List->InTrash) {
            if (!trash)
                throw QuorvaneError("The removed list is in the trash: " + from);
            transaction.MakeDirectory(deletedFolder);
            const std::string back = FreeDeletedPlace(deletedFolder, undo.List->Name);
            // Taken out of the trash before the checks and copies below, which read the files from
            // their new place.
            trash->Take(from, back);
            from = back;
        }
        if (!DirectoryExists(from))
            throw QuorvaneError("The removed list is no longer in \"" + from + "\".");
        // A file made there since the removal stops the undo rather than being overwritten.
        if (PathExists(dir + inverse.File))
            throw QuorvaneError("The file name " + Quoted(inverse.File) +
                                " is taken in the set's folder again.");
        for (const std::string& file : {inverse.File, inverse.File + kPictureSuffix}) {
            const std::string kept = from + "/" + file;
            if (!FileExists(kept))
                continue;
            transaction.Write(dir + file, ReadFileBytes(kept));
            transaction.Remove(kept);
        }
        // Follows the removal of the files, when the list's own folder has served its purpose.
        transaction.RemoveDirectory(from);
    }
    // The entries the editor held come back as List; Saved stays empty until the file can be read
    // after the commit.
    if (helper)
        helpers.insert(helpers.begin() + at,
                       HeldHelper{inverse.Name, inverse.File, undo.Entries, {}, false, -1});
    else
        sections.insert(sections.begin() + at,
                        HeldSection{inverse.Name, inverse.File, undo.Entries, {}, false, -1});
    // The old text brings back names, numbers and options together, so DefinitionAfter is not
    // needed.
    transaction.Write(model.Set.SetFile, undo.Definition);
    transaction.Commit();
    RemoveDirQuietly(deletedFolder);
    const std::string list = dir + inverse.File;
    // Read after the commit, when the restored file is in place; a list whose file is missing
    // counts as saved empty.
    std::vector<std::string> saved = FileExists(list) ? LoadListFile(list) : std::vector<std::string>{};
    if (helper) {
        helpers[static_cast<size_t>(at)].Saved = std::move(saved);
        // Sections are untouched by a helper list's return, so only the helper data and the
        // options are set.
        ApplyHelpers(model, helpers);
        model.Set.Options = undo.Options;
        return;
    }
    sections[static_cast<size_t>(at)].Saved = std::move(saved);
    // The old options fit without renumbering, as the section is back at the number they were
    // stored for.
    ApplySections(model, sections, undo.Options);
}

} // namespace quorvane
