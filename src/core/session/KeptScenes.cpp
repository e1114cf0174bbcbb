// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenes.h"

#include "core/platform/Files.h"
#include "core/scene/SceneRender.h"

namespace quorvane {

std::string KeptScenesPath(const Installation& installation) {
    return ExtractFilePath(installation.SetsIndexFile()) + kKeptScenesFileName;
}

void AppendKeptScene(const std::string& path, const Scene& scene, const std::string& when) {
    const std::string resolved = ResolvePath(path);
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
    WriteFileAtomic(resolved, bytes);
}

} // namespace quorvane
