// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Transaction.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneRender.h"

#include <cstring>

namespace quorvane {

std::string KeptScenesPath(const Installation& installation) {
    return ExtractFilePath(installation.SetsIndexFile()) + kKeptScenesFileName;
}

KeptScenesFile ReadKeptScenes(const Installation& installation) {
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
    if (!exists)
        file.Preamble = kKeptScenesTitle;
    change(file);
    const std::string after = FormatKeptScenes(file);
    if (exists && after == before)
        return file;
    transaction.Write(resolved, after);
    transaction.Commit();
    return ParseKeptScenes(after);
}

KeepResult KeepScene(const Installation& installation, const Scene& scene, const std::string& when,
                     const std::string& note) {
    KeepResult result;
    const std::string code = SceneCodeOf(scene);
    const std::string folder = ExtractFilePath(KeptScenesPath(installation));
    const KeptScenesFile file = ChangeKeptScenes(installation, [&](KeptScenesFile& kept) {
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
        RenderScenesItem(doc, SceneFormat::Markdown, scene, 1, 1, folder);
        part.Raw.clear();
        // The renderer's heading spells the set's name as Markdown; the table follows it.
        std::string table;
        for (size_t i = 1; i < doc.Lines.size(); ++i)
            table += doc.Lines[i] + "\n";
        KeptScenesFile rows = ParseKeptScenes("## x" + std::string(kHeadingDash) + code + "\n" + table);
        if (!rows.Scenes.empty())
            part.Rows = rows.Scenes.front().Rows;
        part.Changed = true;
        kept.Scenes.push_back(std::move(part));
    });
    result.KeptForSet = file.CountFor(scene.Recipe.SetName);
    return result;
}

std::string KeepMessage(const KeepResult& result, const std::string& setName) {
    const std::string count =
        std::to_string(result.KeptForSet) + (result.KeptForSet == 1 ? " scene" : " scenes");
    return std::string(result.AlreadyKept ? "Already kept in " : "Kept in ") + kKeptScenesFileName +
           kHeadingDash + count + " kept for " + setName;
}

std::string KeepFailedMessage(const std::string& path, const QuorvaneError& error) {
    if (error.SystemError() != 0)
        return "The scene was not kept: \"" + path +
               "\" could not be written: " + std::strerror(error.SystemError()) + ".";
    return std::string("The scene was not kept: ") + error.what();
}

} // namespace quorvane
