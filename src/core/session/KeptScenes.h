// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/QuorvaneError.h"
#include "core/scene/Scene.h"
#include "core/session/KeptScenesFile.h"
#include "core/setstore/SetFiles.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

class Transaction;

// The file name of the kept scenes, beside the set index.
inline constexpr char kKeptScenesFileName[] = "Kept scenes.md";

std::string KeptScenesPath(const Installation& installation);

// The kept scenes as they are on disk, read under the shared installation lock; a missing file
// has none. QuorvaneError "Unable to open file" when it exists but cannot be read.
KeptScenesFile ReadKeptScenes(const Installation& installation);

// Reads the file, lets change edit it and writes it back when its bytes differ: one
// transaction under the exclusive installation lock, so two programs changing it at once both
// keep their change, and on any failure the file stays as it was. An existing file that
// cannot be read is an error, so it is never replaced by a shorter one. Returns the file as
// written.
KeptScenesFile ChangeKeptScenes(const Installation& installation,
                                const std::function<void(KeptScenesFile&)>& change);

struct KeepResult {
    bool AlreadyKept = false; // a scene of the same code was kept before: nothing written
    size_t KeptForSet = 0;    // kept scenes of the scene's set, after the keep
};

// Appends the scene (heading with its set and code, the time when, a local time given by
// the caller, the note, its table with pictures relative to the file) unless a scene of the
// same code is kept already.
KeepResult KeepScene(const Installation& installation, const Scene& scene, const std::string& when,
                     const std::string& note = {});

// A part taken out of the file, and where it stood, so that it can be put back.
struct RemovedKept {
    KeptScene Part;
    size_t Index = 0;
};

// The note of the scene of code; false when no such scene is kept.
bool SetKeptNote(KeptScenesFile& file, const std::string& code, const std::string& note);
// Takes out the scene of code (or, for a part that cannot be read, the part of those bytes).
std::optional<RemovedKept> RemoveKept(KeptScenesFile& file, const std::string& codeOrRaw);
// Puts a removed part back where it stood, unless its scene is kept again meanwhile.
void RestoreKept(KeptScenesFile& file, const RemovedKept& removed);
// The set's scenes in the order given by their codes, newest first; they keep the places the
// set's scenes had among the others, and scenes not named keep their own order after them.
void ReorderKept(KeptScenesFile& file, const std::string& setName,
                 const std::vector<std::string>& newestFirst);
// The set's kept scenes, newest first, as Markdown: every part as the file holds it, picture
// paths made relative to toFolder (absolute when it is empty) from the kept file's fromFolder.
std::string KeptScenesMarkdown(const KeptScenesFile& file, const std::string& setName,
                               const std::string& fromFolder, const std::string& toFolder);

// Inside a transaction that renames a set (which holds the installation lock): the set's kept
// scenes, by the set index's name rule, are written again under newName, their codes made
// again with the new name, so that each still opens its scene. Nothing is written when the
// set has none; a part that could not be read stays as it is.
void StageKeptScenesRename(Transaction& transaction, const Installation& installation,
                           const std::string& oldName, const std::string& newName);

// "Kept in Kept scenes.md — 3 scenes kept for Noir", or "Already kept in ..." for a scene kept before.
std::string KeepMessage(const KeepResult& result, const std::string& setName);

// What a failed keep tells the user: the file and the system's reason when there is one, else
// the error's own message.
std::string KeepFailedMessage(const std::string& path, const QuorvaneError& error);

} // namespace quorvane
