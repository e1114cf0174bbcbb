// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/platform/Files.h"
#include "core/platform/Transaction.h"
#include "core/scene/SceneRender.h"

#include <cstring>

namespace quorvane {

std::string KeptScenesPath(const Installation& installation) {
    return ExtractFilePath(installation.SetsIndexFile()) + kKeptScenesFileName;
}

void AppendKeptScene(const Installation& installation, const Scene& scene, const std::string& when) {
    // Read and replaced under the lock: a second keep waits, and appends to this one's file.
    Transaction transaction(installation.Dir);
    const std::string resolved = ResolvePath(KeptScenesPath(installation));
    std::string bytes = FileExists(resolved) ? ReadFileBytes(resolved) : std::string("# Kept scenes\r\n");
    SceneDocument doc;
    RenderScenesItem(doc, SceneFormat::Markdown, scene, 1, 1);
    // The renderer numbers scenes of one document; a kept scene is named by its set and time.
    if (!doc.Lines.empty())
        doc.Lines.front() = "## " + scene.Recipe.SetName + ", " + when;
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += "\r\n";
    bytes += "\r\n";
    bytes += doc.Text();
    transaction.Write(resolved, bytes);
    transaction.Commit();
}

std::string KeepFailedMessage(const std::string& path, const QuorvaneError& error) {
    if (error.SystemError() != 0)
        return "The scene was not kept: \"" + path +
               "\" could not be written: " + std::strerror(error.SystemError()) + ".";
    return std::string("The scene was not kept: ") + error.what();
}

} // namespace quorvane
