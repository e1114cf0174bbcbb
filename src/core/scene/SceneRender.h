// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/scene/SceneDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

enum class SceneFormat { Html, Text, Markdown };

// The HTML report of one scene, built from the report fragments: what the window shows and
// Save To File writes.
SceneDocument RenderReport(const Scene& scene);

// A document of scenes numbered from 1; every format takes its row labels from the scenes.
//  Html: one scene gives RenderReport; more give one document with the head once, then per
//        scene a heading "Scene N" with its code and its table, then the tail once.
//  Text: per scene a line "Label: value" per report row (a section row is labelled with the
//        section's name; participants joined by ", ", pictures left out, a participant's own
//        situation in parentheses), then "Code: <code>"; one empty line between scenes.
//  Markdown: per scene a heading "## <set name> — <code>", then a two-column table of labels
//        and values ("|" and "\" escaped); a picture is an image before its participant, its
//        path relative to pictureFolder (the folder of the file written), or absolute when
//        pictureFolder is empty (the clipboard).
// Text and Markdown hold no HTML: markup in entries, names and labels is reduced to its text.
SceneDocument RenderScenes(SceneFormat format, const std::vector<Scene>& scenes,
                           const std::string& pictureFolder = {});

// The calmer view of a scene: the window's colours (as "#rrggbb"), sans serif, no heading,
// labels muted, pictures beside their text; the rows in the report's order, one table row
// each, so a row is found in it as in the report. For the window only: Save To File keeps
// the report.
struct ReadingColours {
    std::string Text = "#000000";
    std::string Base = "#ffffff";
    std::string Muted = "#666666";
};
SceneDocument RenderReading(const Scene& scene, const ReadingColours& colours);

// What stands between the set's name and the code in a Markdown heading.
inline constexpr char kHeadingDash[] = " \xE2\x80\x94 "; // an em dash, in UTF-8
// "## <set name> — <code>".
std::string MarkdownHeading(const Scene& scene);

// The document's bytes: the HTML report keeps its CR LF, text and Markdown (outputs of our own)
// end their lines with LF.
std::string DocumentText(SceneFormat format, const SceneDocument& doc);

// The same document in pieces, so that each scene can be written as soon as it is drawn:
// RenderScenesHead, then RenderScenesItem for number 1 to total, then RenderScenesTail.
void RenderScenesHead(SceneDocument& doc, SceneFormat format, size_t total);
void RenderScenesItem(SceneDocument& doc, SceneFormat format, const Scene& scene, size_t number, size_t total,
                      const std::string& pictureFolder = {});
void RenderScenesTail(SceneDocument& doc, SceneFormat format, size_t total);

// One scene as one line of JSON (no line end), UTF-8:
//   {"set": name, "code": code, "rows": [{"label": l, "text": t}, ...],
//    "pictures": [{"section": name, "text": entry, "file": name, "path": path}, ...]}
// The rows are the text form's, without picture names; "path" is there when the scene knows
// its set's folder.
std::string RenderSceneJson(const Scene& scene);

// What a browser shows of an HTML fragment: tags, comments and the content of script and style
// elements removed, a line break or paragraph as one blank, character references decoded (as
// UTF-8). A "<" that starts no tag stays.
std::string MarkupToText(std::string_view html);

} // namespace quorvane
