// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ReshapeSet.h"

#include "core/authoring/CreateSet.h"
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr char kPictureSuffix[] = ".pic";

// One section as the editor holds it.
struct HeldSection {
    std::string Name;
    std::string File; // bare
    std::vector<std::string> List, Saved;
    bool Unread = false;
    int Origin = -1; // its number before the reshape, -1 for a new one
};

std::vector<HeldSection> HeldSections(const SetEditorModel& model) {
    std::vector<HeldSection> out;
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

// The options with every section number moved along with its section; a removed section's go.
SetOptions Renumbered(const SetOptions& options, const std::vector<HeldSection>& sections) {
    SetOptions out = options;
    out.NotPeople.clear();
    out.Chance.clear();
    for (size_t i = 0; i < sections.size(); ++i) {
        const int32_t was = sections[i].Origin, now = static_cast<int32_t>(i);
        if (was < 0)
            continue;
        if (options.NotPerson(was))
            out.NotPeople.push_back(now);
        for (const SetOptions::SectionChance& c : options.Chance)
            if (c.Section == was)
                out.Chance.push_back({now, c.Percent});
    }
    std::sort(out.Chance.begin(), out.Chance.end(),
              [](const auto& a, const auto& b) { return a.Section < b.Section; });
    return out;
}

// The definition file's text with these sections and options, every other key kept.
std::string DefinitionAfter(const std::string& path, const std::string& setName, int oldCount,
                            const std::vector<HeldSection>& sections, const SetOptions& options) {
    std::vector<TIniFile::Write> writes{
        {"Main", "SetName", setName},
        {"Main", "NumberOfSets", std::to_string(static_cast<int>(sections.size()) - 1)}};
    const size_t count = std::max(sections.size(), static_cast<size_t>(std::max(oldCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        writes.push_back({"Sections", "Item" + n, i < sections.size() ? sections[i].Name : ""});
        writes.push_back({"Sections", "Filename" + n, i < sections.size() ? sections[i].File : ""});
    }
    for (const auto& [key, value] : SetOptionValues(options))
        writes.push_back({kOptionsSection, key, value});
    return TIniFile(path).TextAfter(writes);
}

void ApplySections(SetEditorModel& model, const std::vector<HeldSection>& sections,
                   const SetOptions& options) {
    SetContents& set = model.Set;
    const std::string dir = SetDirectory(model.SetsDir, set.SetName);
    // The section the area holds stays the one it holds, wherever it moved.
    int shown = -1;
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].Origin >= 0 && sections[i].Origin == model.LastSectionIndex)
            shown = static_cast<int>(i);
    model.UnreadSections.clear();
    for (size_t i = 0; i < static_cast<size_t>(kMaxSections); ++i) {
        const bool used = i < sections.size();
        set.SectionNames[i] = used ? sections[i].Name : "";
        set.SectionFilenames[i] = used ? dir + sections[i].File : "";
        set.SectionLists[i] = used ? sections[i].List : std::vector<std::string>{};
        if (i >= model.SavedSectionLists.size())
            model.SavedSectionLists.resize(i + 1);
        model.SavedSectionLists[i] = used ? sections[i].Saved : std::vector<std::string>{};
        if (used && sections[i].Unread)
            model.UnreadSections.push_back(static_cast<int>(i));
    }
    set.NumberOfSets = static_cast<int32_t>(sections.size()) - 1;
    set.Options = options;
    model.LastSectionIndex = shown;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void CheckSectionNumber(const SetEditorModel& model, int section) {
    if (section < 0 || section > model.Set.NumberOfSets)
        throw QuorvaneError("List index (" + std::to_string(section) + ") out of bounds");
}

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
    if (SameName(file, model.Set.SetName + kSetFileExtension) || PathExists(dir + file))
        throw QuorvaneError("The file name " + Quoted(file) + " is taken in the set's folder already.");
}

void CheckSectionName(const std::string& name) {
    if (name.empty())
        throw QuorvaneError("Please enter a section name.");
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    if (blank(name.front()) || blank(name.back()) ||
        (name.size() > 1 && name.front() == '"' && name.back() == '"') ||
        name.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos)
        throw QuorvaneError(
            "The section name " + Quoted(name) +
            " cannot be kept: it must not begin or end with a blank or be enclosed in quotes.");
}

void RenameSetFolder(SetEditorModel& model, const std::string& newName, const std::string* definition) {
    SetContents& set = model.Set;
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    Transaction transaction(installation.Dir);
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    const std::optional<size_t> line = FindSetName(names, set.SetName);
    std::vector<std::string> others = names;
    if (line)
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(*line));
    if (auto problem = SetNameProblem(model.SetsDir, others, newName))
        throw QuorvaneError(*problem);
    if (CompareEntries(newName, set.SetName) == 0 || PathExists(SetDirectory(model.SetsDir, newName)))
        throw QuorvaneError("A set named " + Quoted(newName) +
                            " already exists. Please choose another name.");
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
    transaction.MoveDirectory(oldDir, newDir);
    if (line) {
        names[*line] = newName;
        transaction.WriteLast(installation.SetsIndexFile(), FormatListText(names));
    }
    transaction.Commit();

    const std::string from = SetDirectory(model.SetsDir, set.SetName), to = newDir + "/";
    const auto moved = [&](std::string& path) {
        if (path.starts_with(from))
            path = to + path.substr(from.size());
    };
    for (std::string& p : set.DetailFilenames)
        moved(p);
    for (std::string& p : set.SectionFilenames)
        moved(p);
    set.SetFile = to + newName + kSetFileExtension;
    set.SetName = newName;
}

} // namespace

namespace {

// definition: the definition file's text to write instead of the one the reshape makes (an
// undo gives back the file as it was).
ReshapeUndo Apply(SetEditorModel& model, const Reshape& reshape, FolderTrash* trash, bool discardEmpty,
                  const std::string* definition) {
    ReshapeUndo undo;
    undo.Options = model.Set.Options;
    SetContents& set = model.Set;
    undo.Definition = ReadFileBytes(set.SetFile);
    if (reshape.What == Reshape::Kind::RenameSet) {
        const std::string oldName = set.SetName;
        RenameSetFolder(model, reshape.Name, definition);
        undo.Inverse = {Reshape::Kind::RenameSet, -1, -1, oldName, {}};
        return undo;
    }

    std::vector<HeldSection> sections = HeldSections(model);
    const int oldCount = static_cast<int>(sections.size());
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    const std::string dir = SetDirectory(model.SetsDir, set.SetName);
    std::optional<Transaction> transaction;
    std::string listFolder; // RemoveSection: where the list goes
    std::string removedFile;
    switch (reshape.What) {
    case Reshape::Kind::AddSection: {
        if (oldCount >= kMaxSections)
            throw QuorvaneError("A set holds at most " + std::to_string(kMaxSections) + " sections.");
        CheckSectionName(reshape.Name);
        const int at = reshape.Section < 0 ? oldCount : std::min(reshape.Section, oldCount);
        transaction.emplace(installation.Dir);
        CheckNewListFile(model, reshape.File);
        sections.insert(sections.begin() + at, HeldSection{reshape.Name, reshape.File, {}, {}, false, -1});
        transaction->Write(dir + reshape.File, FormatListText({}));
        undo.Inverse = {Reshape::Kind::RemoveSection, at, -1, {}, {}};
        break;
    }
    case Reshape::Kind::RenameSection:
        CheckSectionNumber(model, reshape.Section);
        CheckSectionName(reshape.Name);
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
        sections.insert(sections.begin() + reshape.To, moving);
        undo.Inverse = {Reshape::Kind::MoveSection, reshape.To, reshape.Section, {}, {}};
        transaction.emplace(installation.Dir);
        break;
    }
    case Reshape::Kind::RemoveSection: {
        CheckSectionNumber(model, reshape.Section);
        const HeldSection removed = sections[static_cast<size_t>(reshape.Section)];
        sections.erase(sections.begin() + reshape.Section);
        undo.Inverse = {Reshape::Kind::AddSection, reshape.Section, -1, removed.Name, removed.File};
        undo.Entries = removed.List;
        transaction.emplace(installation.Dir);
        // A file another section shares stays where it is.
        const bool shared = std::any_of(sections.begin(), sections.end(),
                                        [&](const HeldSection& s) { return SameName(s.File, removed.File); });
        const std::string path = dir + removed.File;
        if (discardEmpty && !shared && removed.List.empty() && FileExists(path) &&
            ReadFileBytes(path).empty()) {
            transaction->Remove(path); // an added list that never held anything
        } else if (!shared && IsBareName(removed.File) && FileExists(path)) {
            const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
            transaction->MakeDirectory(deletedFolder);
            listFolder = FreeDeletedPlace(deletedFolder, set.SetName + " - " + removed.File);
            transaction->MakeDirectory(listFolder);
            for (const std::string& file : {removed.File, removed.File + kPictureSuffix}) {
                if (!FileExists(dir + file))
                    continue;
                transaction->Write(listFolder + "/" + file, ReadFileBytes(dir + file));
                transaction->Remove(dir + file);
            }
            removedFile = path;
        }
        break;
    }
    case Reshape::Kind::RenameSet:
        break;
    }
    const SetOptions options = Renumbered(set.Options, sections);
    transaction->Write(set.SetFile, definition ? *definition
                                               : DefinitionAfter(ResolvePath(set.SetFile), set.SetName,
                                                                 oldCount, sections, options));
    transaction->Commit();
    if (!listFolder.empty()) {
        DeletedSet place{set.SetName + " - " + NameInFolder(removedFile), 0, listFolder, false};
        if (trash)
            if (auto inTrash = trash->Put(listFolder, dir + NameInFolder(listFolder))) {
                place.Place = *inTrash;
                place.InTrash = true;
                RemoveDirQuietly(installation.Dir + kDeletedSetsFolder);
            }
        undo.List = place;
    }
    transaction.reset();
    ApplySections(model, sections, options);
    return undo;
}

} // namespace

ReshapeUndo ReshapeSet(SetEditorModel& model, const Reshape& reshape, FolderTrash* trash) {
    return Apply(model, reshape, trash, false, nullptr);
}

void UndoReshape(SetEditorModel& model, const ReshapeUndo& undo, FolderTrash* trash) {
    const Reshape& inverse = undo.Inverse;
    if (inverse.What != Reshape::Kind::AddSection) {
        // An added list that holds something goes where removed lists go, so nothing is lost.
        Apply(model, inverse, trash, true, &undo.Definition);
        model.Set.Options = undo.Options;
        return;
    }
    // A removed section comes back at its number, its list from where it went.
    const Installation installation = InstallationOfSetsDir(model.SetsDir);
    const std::string dir = SetDirectory(model.SetsDir, model.Set.SetName);
    std::vector<HeldSection> sections = HeldSections(model);
    const int at = std::min(inverse.Section, static_cast<int>(sections.size()));
    Transaction transaction(installation.Dir);
    const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
    if (undo.List) {
        std::string from = undo.List->Place;
        if (undo.List->InTrash) {
            if (!trash)
                throw QuorvaneError("The removed list is in the trash: " + from);
            transaction.MakeDirectory(deletedFolder);
            const std::string back = FreeDeletedPlace(deletedFolder, undo.List->Name);
            trash->Take(from, back);
            from = back;
        }
        if (!DirectoryExists(from))
            throw QuorvaneError("The removed list is no longer in \"" + from + "\".");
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
        transaction.RemoveDirectory(from);
    }
    sections.insert(sections.begin() + at,
                    HeldSection{inverse.Name, inverse.File, undo.Entries, {}, false, -1});
    transaction.Write(model.Set.SetFile, undo.Definition);
    transaction.Commit();
    RemoveDirQuietly(deletedFolder);
    const std::string list = dir + inverse.File;
    sections[static_cast<size_t>(at)].Saved =
        FileExists(list) ? LoadListFile(list) : std::vector<std::string>{};
    ApplySections(model, sections, undo.Options);
}

} // namespace quorvane
