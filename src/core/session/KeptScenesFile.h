// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One part of the kept scenes file: from a "## " heading to the next. A part whose heading
// names a set and a scene code that decodes is a kept scene; any other part is kept as it is,
// byte for byte, and shown as a part that could not be read.
struct KeptScene {
    bool Readable = false;
    std::string SetName;
    std::string Code; // as the heading spells it
    std::string When; // the "*Kept ...*" line's time, when there is one
    std::string Note; // the text between the heading and the table, lines joined by LF
    struct Row {
        std::string Label;
        std::string Value;
    };
    std::vector<Row> Rows; // the table's rows as written (Markdown), without its empty head row
    std::string Raw;       // the part's bytes as read; written back as they are unless Changed
    size_t Line = 0;       // of its heading in the file, from 1
    bool Changed = false;  // Note or order changed here: written again from the fields

    // The code in its canonical spelling, or empty for a part that could not be read.
    std::string Key() const;
};

// The file as parts: what comes before the first heading, then each part in file order
// (oldest first: a keep appends).
struct KeptScenesFile {
    std::string Preamble;
    std::vector<KeptScene> Scenes;

    // The readable scene of this code (any spelling), or nullptr.
    KeptScene* Find(std::string_view code);
    const KeptScene* Find(std::string_view code) const;
    // The readable scenes of the set (its name compared as the set index compares names).
    size_t CountFor(const std::string& setName) const;
};

// The heading of a new file.
inline constexpr char kKeptScenesTitle[] = "# Kept scenes\n";

// Reads any bytes: nothing is ever refused, a part it cannot read becomes an unreadable part.
KeptScenesFile ParseKeptScenes(std::string_view bytes);
// The file's bytes: unchanged parts exactly as read, changed and new ones in the layout below,
// each starting on a line of its own. Lines end with LF.
//   ## <set name> — <code>
//
//   *Kept <when>*
//
//   <note lines>
//
//   | | |
//   |---|---|
//   | <label> | <value> |
std::string FormatKeptScenes(const KeptScenesFile& file);

// A note line that would read as a heading, table row or the kept line is written with a
// backslash before it, and read back without.
std::string EscapeNoteLine(std::string_view line);

// A table row's cells as text: "\|" and the other Markdown escapes undone; images left out
// when withoutPictures.
std::string MarkdownCellText(std::string_view cell, bool withoutPictures);

// A code in its one canonical spelling; empty when it does not decode.
std::string CanonicalCode(std::string_view code);

// The images of a Markdown text with relative paths (from fromFolder) pointed at from
// toFolder instead, or made absolute when toFolder is empty.
std::string RebasePictures(std::string_view text, const std::string& fromFolder, const std::string& toFolder);

} // namespace quorvane
