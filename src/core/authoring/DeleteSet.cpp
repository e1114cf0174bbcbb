// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/DeleteSet.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace quorvane {

// Moves a set's whole folder out of the sets folder together with its index line, and puts both
// back on undo. DeleteSet records the name, the line's position and the folder's place in a
// DeletedSet, which is what UndeleteSet works from. Each opens its Transaction before reading the
// index and commits folder and index together. The trash stands outside that transaction: a
// deletion hands the folder over after the commit, while an undo fetches it back before the
// commit.
DeleteSetOutcome DeleteSet(const Installation& installation, const std::string& name, FolderTrash* trash) {
    DeleteSetOutcome outcome;
    // Comes before any path is built from name, so a refused name touches neither disk nor index.
    if (!IsBareName(name)) {
        outcome.Result = DeleteSetResult::NotBareName;
        return outcome;
    }
    Transaction transaction(installation.Dir);
    const std::string setsDir = installation.SetsDir();
    // The outcome still holds its default, NoDefinition, and an index line of that name stays.
    if (!FileExists(SetDefinitionPath(setsDir, name)))
        return outcome;
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    const std::optional<size_t> line = FindSetName(names, name);
    // The folder as the file system spells it, which may differ in case from the index line.
    const std::string folder = WithoutTrailingSlashes(ResolvePath(SetDirectory(setsDir, name)));
    const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
    transaction.MakeDirectory(deletedFolder);
    DeletedSet deleted;
    deleted.Name = line ? names[*line] : name;
    // A set missing from the index gets the position past the end, 5 in an index of five names,
    // because UndeleteSet inserts a line in either case.
    deleted.IndexLine = line ? *line : names.size();
    deleted.Place = FreeDeletedPlace(deletedFolder, NameInFolder(folder));
    // The trash notes where an item came from as an absolute path.
    const std::string original = RealFolder(ParentFolder(folder)) + NameInFolder(folder);
    transaction.MoveDirectory(folder, deleted.Place);
    if (line) {
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(*line));
        transaction.WriteLast(installation.SetsIndexFile(), FormatListText(names));
    }
    transaction.Commit();
    // The deletion already stands here; if Put gives nothing, Place still names the folder in
    // "Deleted sets/".
    if (trash) {
        if (auto inTrash = trash->Put(deleted.Place, original)) {
            deleted.Place = *inTrash;
            deleted.InTrash = true;
            RemoveDirQuietly(deletedFolder); // only when nothing else waits there
        }
    }
    outcome.Result = DeleteSetResult::Deleted;
    outcome.Deleted = deleted;
    return outcome;
}

void UndeleteSet(const Installation& installation, const DeletedSet& deleted, FolderTrash* trash) {
    Transaction transaction(installation.Dir);
    const std::string setsDir = installation.SetsDir();
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    const std::string folder = WithoutTrailingSlashes(SetDirectory(setsDir, deleted.Name));
    // Either one alone blocks the undo: a second equal line in the index, or a folder where this
    // one must go.
    if (FindSetName(names, deleted.Name) || PathExists(folder))
        throw QuorvaneError("A set named \"" + deleted.Name +
                            "\" exists again, so the deleted one stays in " + DeletedSetPlace(deleted) + ".");
    std::string from = deleted.Place;
    if (deleted.InTrash) {
        if (!trash)
            throw QuorvaneError("The deleted set \"" + deleted.Name + "\" is in the trash: " + deleted.Place);
        // Back into the installation first, where the transaction can name it.
        const std::string deletedFolder = installation.Dir + kDeletedSetsFolder;
        transaction.MakeDirectory(deletedFolder);
        from = FreeDeletedPlace(deletedFolder, deleted.Name);
        trash->Take(deleted.Place, from);
    } else if (!DirectoryExists(from)) {
        throw QuorvaneError("The deleted set \"" + deleted.Name + "\" is no longer in \"" + from + "\".");
    }
    transaction.MoveDirectory(from, folder);
    // With IndexLine 7 and four names left, min gives 4 and the name goes to the end.
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(std::min(deleted.IndexLine, names.size())),
                 deleted.Name);
    transaction.WriteLast(installation.SetsIndexFile(), FormatListText(names));
    // In the transaction, so a kill after its point of no return leaves no empty folder behind.
    transaction.RemoveDirectory(installation.Dir + kDeletedSetsFolder);
    transaction.Commit();
}

// The folder must end in "/", as the name is simply appended. With "Elves" and "Elves (2)" present
// the result is "Elves (3)".
std::string FreeDeletedPlace(const std::string& folder, const std::string& name) {
    for (int n = 1;; ++n) {
        const std::string place = folder + (n == 1 ? name : name + " (" + std::to_string(n) + ")");
        if (!PathExists(place))
            return place;
    }
}

std::string DeletedSetPlace(const DeletedSet& deleted) {
    return deleted.InTrash ? "the trash (" + deleted.Place + ")" : "\"" + deleted.Place + "\"";
}

} // namespace quorvane
