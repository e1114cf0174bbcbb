// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Transaction.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneRender.h"

#include <algorithm>
#include <cstring>

namespace quorvane {

// Keeps chosen scenes in one Markdown file beside the set index and edits that file. Reading takes
// the shared installation lock, while ChangeKeptScenes holds a transaction around the whole read,
// edit and write. KeepScene passes its edit to ChangeKeptScenes; the note, remove, restore and
// reorder functions change just the KeptScenesFile they are given, so their result reaches the
// disk only if the caller writes it, for instance by running them inside such a change. Edits to a
// part's fields set its Changed flag along with them.
std::string KeptScenesPath(const Installation& installation) {
    return ExtractFilePath(installation.SetsIndexFile()) + kKeptScenesFileName;
}

KeptScenesFile ReadKeptScenes(const Installation& installation) {
    // Held until the result is built, so the existence check and the read see the same state of
    // the file.
    const InstallationLock lock(installation.Dir, InstallationLock::Mode::Shared);
    const std::string path = KeptScenesPath(installation);
    return FileExists(path) ? ParseKeptScenes(ReadFileBytes(path)) : KeptScenesFile{};
}

KeptScenesFile ChangeKeptScenes(const Installation& installation,
                                const std::function<void(KeptScenesFile&)>& change) {
    // Read and replaced under the lock: a second change waits, and edits this one's file.
    Transaction transaction(installation.Dir);
    const std::string resolved = ResolvePath(KeptScenesPath(installation));
    const bool exists = PathExists(resolved);
    const std::string before = exists ? ReadFileBytes(resolved) : std::string();
    KeptScenesFile file = ParseKeptScenes(before);
    // A file that does not exist yet parses as empty and gets its title here, before change runs.
    if (!exists)
        file.Preamble = kKeptScenesTitle;
    change(file);
    const std::string after = FormatKeptScenes(file);
    // An edit without effect leaves the file untouched. A missing file is written even if change
    // added nothing, since it has no bytes on disk to match.
    if (exists && after == before)
        return file;
    transaction.Write(resolved, after);
    transaction.Commit();
    // Parsed again from the written text, so the caller gets the parts as the next reader will,
    // not as the edit left them.
    return ParseKeptScenes(after);
}

void StageKeptScenesRename(Transaction& transaction, const Installation& installation,
                           const std::string& oldName, const std::string& newName) {
    const std::string path = ResolvePath(KeptScenesPath(installation));
    if (!FileExists(path))
        return;
    KeptScenesFile file = ParseKeptScenes(ReadFileBytes(path));
    bool changed = false;
    for (KeptScene& scene : file.Scenes) {
        // Parts that could not be read have no code to rebuild, so they are passed over, as are
        // the scenes of other sets.
        if (!scene.Readable || CompareEntries(scene.SetName, oldName) != 0)
            continue;
        // The code carries the set's name inside it, so changing SetName alone would leave a code
        // that still names the old set. It is decoded, renamed and encoded again.
        SceneRecipe recipe = DecodeSceneCode(scene.Code);
        recipe.SetName = newName;
        scene.Code = EncodeSceneCode(recipe);
        scene.SetName = newName;
        scene.Changed = true;
        changed = true;
    }
    // Only hands the new text to the caller's transaction; committing it together with the rest of
    // the rename is up to the caller.
    if (changed)
        transaction.Write(path, FormatKeptScenes(file));
}

KeepResult KeepScene(const Installation& installation, const Scene& scene, const std::string& when,
                     const std::string& note) {
    KeepResult result;
    const std::string code = SceneCodeOf(scene);
    const std::string folder = ExtractFilePath(KeptScenesPath(installation));
    const KeptScenesFile file = ChangeKeptScenes(installation, [&](KeptScenesFile& kept) {
        // Looked up inside the change, under its lock, so two programs keeping the same scene at
        // once cannot both add it.
        if (kept.Find(code)) {
            result.AlreadyKept = true;
            return;
        }
        KeptScene part;
        part.Readable = true;
        part.SetName = scene.Recipe.SetName;
        part.Code = code;
        part.When = when;
        part.Note = note;
        SceneDocument doc;
        // Rendered as scene 1 of 1, with folder as the base for picture paths, so links work from
        // where the kept file lies.
        RenderScenesItem(doc, SceneFormat::Markdown, scene, 1, 1, folder);
        part.Raw.clear();
        // The renderer's heading spells the set's name as Markdown; the table follows it.
        std::string table;
        // Starts at 1 to leave out the renderer's heading line.
        for (size_t i = 1; i < doc.Lines.size(); ++i)
            table += doc.Lines[i] + "\n";
        // The table is put under a made-up heading with the scene's code and read by the file's
        // own parser, so the new part's rows have the same form as rows read from disk.
        KeptScenesFile rows = ParseKeptScenes("## x" + std::string(kHeadingDash) + code + "\n" + table);
        if (!rows.Scenes.empty())
            part.Rows = rows.Scenes.front().Rows;
        part.Changed = true;
        kept.Scenes.push_back(std::move(part));
    });
    // Counted in the file that ChangeKeptScenes returned, so it includes the new scene, and is
    // also right when the scene was already there.
    result.KeptForSet = file.CountFor(scene.Recipe.SetName);
    return result;
}

bool SetKeptNote(KeptScenesFile& file, const std::string& code, const std::string& note) {
    KeptScene* scene = file.Find(code);
    if (!scene)
        return false;
    // An equal note still counts as success but leaves Changed alone, so saving the same note does
    // not mark the part for rewriting.
    if (scene->Note != note) {
        scene->Note = note;
        scene->Changed = true;
    }
    return true;
}

std::optional<RemovedKept> RemoveKept(KeptScenesFile& file, const std::string& codeOrRaw) {
    const KeptScene* found = file.Find(codeOrRaw);
    for (size_t i = 0; i < file.Scenes.size(); ++i) {
        const KeptScene& part = file.Scenes[i];
        // When the code was found, the part is recognised by its address, which gives its index.
        // Otherwise the text is compared with the raw bytes of unreadable parts.
        if (found ? &part == found : (!part.Readable && part.Raw == codeOrRaw)) {
            // Copied before the erase, because part refers to an element inside the vector.
            RemovedKept removed{part, i};
            file.Scenes.erase(file.Scenes.begin() + static_cast<std::ptrdiff_t>(i));
            return removed;
        }
    }
    return std::nullopt;
}

void RestoreKept(KeptScenesFile& file, const RemovedKept& removed) {
    if (removed.Part.Readable && file.Find(removed.Part.Code))
        return;
    // The file may have become shorter since the removal: with index 5 and 3 scenes left, the part
    // goes to the end.
    const size_t at = std::min(removed.Index, file.Scenes.size());
    file.Scenes.insert(file.Scenes.begin() + static_cast<std::ptrdiff_t>(at), removed.Part);
}

void ReorderKept(KeptScenesFile& file, const std::string& setName,
                 const std::vector<std::string>& newestFirst) {
    // For a file A1, B1, A2, A3 and set A the places are 0, 2 and 3. Naming A1, A3 as newest first
    // gives the order A3, A1, A2, and the file becomes A3, B1, A1, A2; B1 does not move.
    std::vector<size_t> places;
    std::vector<KeptScene> ordered;
    for (size_t i = 0; i < file.Scenes.size(); ++i)
        if (file.Scenes[i].Readable && SameName(file.Scenes[i].SetName, setName))
            places.push_back(i);
    // Oldest first in the file: the last named goes to the set's first place.
    std::vector<bool> taken(file.Scenes.size(), false);
    for (auto code = newestFirst.rbegin(); code != newestFirst.rend(); ++code)
        for (const size_t i : places)
            if (!taken[i] && file.Scenes[i].Key() == CanonicalCode(*code)) {
                taken[i] = true;
                ordered.push_back(file.Scenes[i]);
            }
    for (const size_t i : places)
        if (!taken[i])
            ordered.push_back(file.Scenes[i]);
    for (size_t k = 0; k < places.size(); ++k) {
        // Compared before the place is overwritten. The parts in ordered are copies, so filling
        // one place does not disturb those still to come.
        if (file.Scenes[places[k]].Key() != ordered[k].Key()) {
            ordered[k].Changed = true;
        }
        file.Scenes[places[k]] = std::move(ordered[k]);
    }
}

std::string KeptScenesMarkdown(const KeptScenesFile& file, const std::string& setName,
                               const std::string& fromFolder, const std::string& toFolder) {
    KeptScenesFile only;
    // The file holds the oldest scene first, so it is walked backwards to give the newest first.
    for (auto part = file.Scenes.rbegin(); part != file.Scenes.rend(); ++part)
        if (part->Readable && SameName(part->SetName, setName)) {
            // Works on a copy, so rebasing the picture paths does not alter the caller's file.
            KeptScene copy = *part;
            for (KeptScene::Row& row : copy.Rows)
                row.Value = RebasePictures(row.Value, fromFolder, toFolder);
            copy.Changed = true;
            only.Scenes.push_back(std::move(copy));
        }
    return FormatKeptScenes(only);
}

std::string KeepMessage(const KeepResult& result, const std::string& setName) {
    const std::string count =
        std::to_string(result.KeptForSet) + (result.KeptForSet == 1 ? " scene" : " scenes");
    return std::string(result.AlreadyKept ? "Already kept in " : "Kept in ") + kKeptScenesFileName +
           kHeadingDash + count + " kept for " + setName;
}

std::string KeepFailedMessage(const std::string& path, const QuorvaneError& error) {
    // A system error of 0 means the failure did not come from the system, so the error's own
    // message is used instead.
    if (error.SystemError() != 0)
        return "The scene was not kept: \"" + path +
               "\" could not be written: " + std::strerror(error.SystemError()) + ".";
    return std::string("The scene was not kept: ") + error.what();
}

} // namespace quorvane
