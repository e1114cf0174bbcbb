// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quorvane {

class FolderTrash;

enum class DeleteSetResult {
    Deleted,      // the folder gone from Sets/ and the index line removed
    NoDefinition, // no definition file: nothing deleted, the index keeps the name
    NotBareName,  // the name could reach outside SetsDir: nothing deleted, the index kept
};

// The folder of the installation that takes deleted sets when the trash cannot.
inline constexpr char kDeletedSetsFolder[] = "Deleted sets/";

// A deleted set, as much as putting it back needs.
struct DeletedSet {
    std::string Name;     // its line in the index
    size_t IndexLine = 0; // where that line was
    std::string Place;    // where its folder is now
    bool InTrash = false; // in the trash, else in "Deleted sets/"
};

struct DeleteSetOutcome {
    DeleteSetResult Result = DeleteSetResult::NoDefinition;
    std::optional<DeletedSet> Deleted; // with Deleted
};

// Deletes the set whose first index line equals name: its whole folder (lists, pictures and
// anything else in it) moves to "Deleted sets/" in the installation and the line leaves the
// index, in one transaction under the installation lock; then, still under the lock, the
// folder goes on to trash when one is given and takes it. A set index that cannot be read or
// written, or a folder that cannot be moved, fails with QuorvaneError and changes nothing.
DeleteSetOutcome DeleteSet(const Installation& installation, const std::string& name, FolderTrash* trash);

// Puts a deleted set back: its folder into Sets/ under its name and its line where it was in
// the index (at the end when the index is shorter now), in one transaction. QuorvaneError when
// a set of that name exists again or the folder is gone; nothing changes then.
void UndeleteSet(const Installation& installation, const DeletedSet& deleted, FolderTrash* trash);

// A free name in folder for something deleted: name itself, else with " (2)", " (3)"...
std::string FreeDeletedPlace(const std::string& folder, const std::string& name);

// Where a deleted set is, in words: "the trash (PATH)" or the folder's path.
std::string DeletedSetPlace(const DeletedSet& deleted);

} // namespace quorvane
