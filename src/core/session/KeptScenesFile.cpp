// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/KeptScenesFile.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneRender.h"

#include <algorithm>
#include <filesystem>

namespace quorvane {

namespace {

// Reads the Markdown file of kept scenes into parts and writes it back, leaving text it cannot
// interpret as it was. ParseKeptScenes cuts the bytes at lines that begin with "## " and hands
// each part to ReadPart, which fills the fields only when the heading yields a name and a code
// that decodes. FormatKeptScenes copies Raw for a part that was not changed and builds the others
// through FormatPart. What FormatPart and EscapeNoteLine escape, ReadPart must undo, or names and
// notes would alter with each rewrite. Codes are compared by CanonicalCode, so different spellings
// of one code match.
constexpr std::string_view kKeptPrefix = "*Kept ";

// A line as read, without its line end (LF, or CR LF from an editor that writes those).
std::string_view Content(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsHeading(std::string_view line) {
    return line.substr(0, 3) == "## ";
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The cells of a table row "| a | b |", escapes kept; empty when line is no row.
std::vector<std::string> Cells(std::string_view line) {
    // Escapes stay in the cells because Rows holds Markdown that FormatPart writes out again
    // unescaped and unchanged.
    std::vector<std::string> cells;
    if (line.empty() || line.front() != '|')
        return cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        // The character after a backslash is taken along with it, so "\|" stays inside its cell:
        // "| a\|b | c |" gives "a\|b" and "c".
        if (c == '\\' && i + 1 < line.size()) {
            cell += c;
            cell += line[++i];
        } else if (c == '|') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    // Text after the last bar counts as a cell, so a row without its closing bar still reads; mere
    // blanks there do not add one.
    if (!IsBlank(cell))
        cells.push_back(cell);
    for (std::string& c : cells) {
        const size_t start = c.find_first_not_of(' ');
        const size_t end = c.find_last_not_of(' ');
        c = start == std::string::npos ? std::string() : c.substr(start, end - start + 1);
    }
    return cells;
}

bool IsRuleRow(const std::vector<std::string>& cells) {
    for (const std::string& c : cells)
        if (c.empty() || c.find_first_not_of("-:") != std::string::npos)
            return false;
    // A line with no cells is no rule row, although the loop finds nothing against it.
    return !cells.empty();
}

bool AllEmpty(const std::vector<std::string>& cells) {
    for (const std::string& c : cells)
        if (!c.empty())
            return false;
    return true;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as text.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Reads the part's fields from its lines; Readable stays false when its heading names no
// set and code.
void ReadPart(KeptScene& part, const std::vector<std::string_view>& lines) {
    // The first line must be a heading, as ParseKeptScenes ensures; the 3 skips "## ".
    const std::string_view heading = Content(lines.front()).substr(3);
    std::string code;
    std::string name;
    std::string when;
    std::vector<std::string_view> rest(lines.begin() + 1, lines.end());
    // Splitting at the last dash keeps a set name whole when it contains the same dash itself.
    if (const size_t dash = heading.rfind(kHeadingDash); dash != std::string_view::npos) {
        name = Unescape(heading.substr(0, dash));
        code = std::string(heading.substr(dash + std::string_view(kHeadingDash).size()));
    } else if (const size_t comma = heading.rfind(", "); comma != std::string_view::npos) {
        // An earlier layout: "## <set>, <when>", the code on a line "Code: `...`" after the table.
        for (std::string_view& line : rest) {
            const std::string_view l = Content(line);
            // The 7 is the length of "Code: `" and the 8 adds the closing backtick: "Code: `AB`"
            // has 10 characters, so 2 are taken from position 7. Requiring more than 8 rules out
            // an empty code and a lone opening backtick serving as both.
            if (l.substr(0, 7) == "Code: `" && l.size() > 8 && l.back() == '`') {
                code = std::string(l.substr(7, l.size() - 8));
                // A null view marks the line as used. Lines cut from the file always point into
                // its bytes, so the loop below cannot confuse an empty line with this mark.
                line = {};
            }
        }
        name = Unescape(heading.substr(0, comma));
        when = std::string(heading.substr(comma + 2));
    }
    // No field is set before this test, so a part that fails it carries just its Raw bytes and
    // Line.
    if (name.empty() || CanonicalCode(code).empty())
        return;
    part.Readable = true;
    part.SetName = name;
    part.Code = code;
    part.When = when;
    std::vector<std::string> note;
    bool inTable = false;
    for (const std::string_view raw : rest) {
        if (raw.data() == nullptr)
            continue; // the earlier layout's code line
        const std::string_view line = Content(raw);
        const std::vector<std::string> cells = Cells(line);
        if (!cells.empty()) {
            inTable = true;
            // Drops the "| | |" head row and the "|---|---|" row that FormatPart adds; kept as
            // rows, they would pile up with each rewrite.
            if (IsRuleRow(cells) || AllEmpty(cells))
                continue;
            part.Rows.push_back({cells[0], cells.size() > 1 ? cells[1] : std::string()});
            continue;
        }
        // Blank lines after the table are layout. Other text found there still joins the note.
        if (inTable && IsBlank(line))
            continue;
        // The time is taken once, and only ahead of any note text; a similar line further down
        // belongs to the note. "*Kept 12 May*" has 13 characters, less 6 for the prefix and 1 for
        // the star, which leaves "12 May".
        if (line.substr(0, kKeptPrefix.size()) == kKeptPrefix && line.size() > kKeptPrefix.size() &&
            line.back() == '*' && part.When.empty() &&
            std::all_of(note.begin(), note.end(), [](const std::string& l) { return IsBlank(l); })) {
            part.When = std::string(line.substr(kKeptPrefix.size(), line.size() - kKeptPrefix.size() - 1));
            continue;
        }
        // Undoes EscapeNoteLine by removing one backslash. The star is listed because an escaped
        // "*Kept " line begins with "\*".
        if (line.size() >= 2 && line[0] == '\\' &&
            (line[1] == '#' || line[1] == '|' || line[1] == '*' || line[1] == '\\'))
            note.emplace_back(line.substr(1));
        else
            note.emplace_back(line);
    }
    // The blank lines FormatPart puts around the note must not become part of it, so blank lines
    // at either end of a note do not survive reading.
    while (!note.empty() && IsBlank(note.front()))
        note.erase(note.begin());
    while (!note.empty() && IsBlank(note.back()))
        note.pop_back();
    for (size_t i = 0; i < note.size(); ++i)
        part.Note += (i ? "\n" : "") + note[i];
}

bool EndsWithBlankLine(std::string_view text) {
    const auto ends = [&](std::string_view tail) {
        return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
    };
    // The second form is an empty line that ends in CR LF; it also matches after a line that ended
    // in CR LF.
    return ends("\n\n") || ends("\n\r\n");
}

// Every block ends with an empty line, and the kept line precedes the note because ReadPart
// accepts it only there.
std::string FormatPart(const KeptScene& part) {
    std::string name;
    for (const char c : part.SetName) {
        // These characters could be taken for Markdown in a heading: "Fog [North]" is written as
        // "Fog \[North\]", and Unescape restores it.
        if (c == '\\' || c == '|' || c == '<' || c == '[' || c == ']')
            name += '\\';
        name += c;
    }
    std::string out = "## " + name + kHeadingDash + part.Code + "\n\n";
    if (!part.When.empty())
        out += std::string(kKeptPrefix) + part.When + "*\n\n";
    if (!part.Note.empty()) {
        size_t start = 0;
        // The test is <= so that a note ending in a line break still yields its last, empty line.
        // The loop ends because start then becomes size + 1.
        while (start <= part.Note.size()) {
            size_t end = part.Note.find('\n', start);
            if (end == std::string::npos)
                end = part.Note.size();
            out += EscapeNoteLine(std::string_view(part.Note).substr(start, end - start)) + "\n";
            start = end + 1;
        }
        out += "\n";
    }
    if (!part.Rows.empty()) {
        out += "| | |\n|---|---|\n";
        for (const KeptScene::Row& row : part.Rows)
            out += "| " + row.Label + " | " + row.Value + " |\n";
        out += "\n";
    }
    return out;
}

} // namespace

// Decoding and encoding again reduces each spelling to one. Empty means the code was refused, so
// callers test for it before comparing; errors other than QuorvaneError pass through.
std::string CanonicalCode(std::string_view code) {
    try {
        return EncodeSceneCode(DecodeSceneCode(code));
    } catch (const QuorvaneError&) {
        return {};
    }
}

std::string RebasePictures(std::string_view text, const std::string& fromFolder,
                           const std::string& toFolder) {
    namespace fs = std::filesystem;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Each search starts where the previous one matched and passes npos on, so an image
        // lacking any of its pieces ends the loop with the remaining text copied as it is.
        const size_t image = text.find("![", i);
        const size_t open = image == std::string_view::npos ? image : text.find("](", image);
        const size_t close = open == std::string_view::npos ? open : text.find(')', open);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open + 2 - i);
        std::string path(text.substr(open + 2, close - open - 2));
        // Rooted paths stay, and so does anything with a colon, such as a drive letter or a URL
        // scheme.
        if (!path.empty() && path.front() != '/' && path.find(':') == std::string::npos) {
            // Works on the spelling of the paths and never touches the disk. From "/a/kept" to
            // "/a/out", "pics/x.png" becomes "../kept/pics/x.png".
            const fs::path file = (fs::path(fromFolder) / path).lexically_normal();
            const fs::path relative = toFolder.empty() ? fs::path() : file.lexically_relative(toFolder);
            // lexically_relative gives an empty path when no relative one exists, for example
            // between a rooted and an unrooted path; the joined path is used then.
            path = relative.empty() ? file.generic_string() : relative.generic_string();
        }
        out += path + ")";
        i = close + 1;
    }
    return out;
}

std::string KeptScene::Key() const {
    return Readable ? CanonicalCode(Code) : std::string();
}

// Returns the first match in file order. The pointer leads into Scenes and is no longer valid once
// that vector grows or is reordered.
KeptScene* KeptScenesFile::Find(std::string_view code) {
    const std::string key = CanonicalCode(code);
    if (key.empty())
        return nullptr;
    for (KeptScene& s : Scenes)
        if (s.Readable && s.Key() == key)
            return &s;
    return nullptr;
}

const KeptScene* KeptScenesFile::Find(std::string_view code) const {
    // The other overload only searches, so dropping const here changes nothing and keeps one copy
    // of the search.
    return const_cast<KeptScenesFile*>(this)->Find(code);
}

size_t KeptScenesFile::CountFor(const std::string& setName) const {
    size_t n = 0;
    for (const KeptScene& s : Scenes)
        if (s.Readable && SameName(s.SetName, setName))
            ++n;
    return n;
}

std::string EscapeNoteLine(std::string_view line) {
    const bool kept = line.substr(0, kKeptPrefix.size()) == kKeptPrefix;
    // A leading backslash is escaped as well: a typed "\# x" is written as "\\# x" and comes back
    // as typed, not as "# x".
    if (!line.empty() && (line[0] == '#' || line[0] == '|' || line[0] == '\\' || kept))
        return "\\" + std::string(line);
    return std::string(line);
}

std::string MarkdownCellText(std::string_view cell, bool withoutPictures) {
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (withoutPictures && cell.substr(i, 2) == "![") {
            // An image "![alt](path)" and the blank after it.
            const size_t close = cell.find("](", i);
            const size_t end = close == std::string_view::npos ? close : cell.find(')', close);
            if (end != std::string_view::npos) {
                // Resumes after the closing bracket, so "![map](m.png) Harbor" yields "Harbor". An
                // unfinished image falls through and is copied as text.
                i = end;
                if (i + 1 < cell.size() && cell[i + 1] == ' ')
                    ++i;
                continue;
            }
        }
        if (cell[i] == '\\' && i + 1 < cell.size())
            ++i;
        out += cell[i];
    }
    return out;
}

KeptScenesFile ParseKeptScenes(std::string_view bytes) {
    KeptScenesFile file;
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        // Each line keeps its line end, so that joining lines into Preamble and Raw reproduces the
        // input byte for byte.
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    size_t i = 0;
    for (; i < lines.size() && !IsHeading(Content(lines[i])); ++i)
        file.Preamble += lines[i];
    while (i < lines.size()) {
        KeptScene part;
        part.Line = i + 1;
        std::vector<std::string_view> own = {lines[i]};
        part.Raw = lines[i];
        // Steps over the part's own heading first; otherwise the loop would stop on it at once and
        // never advance.
        for (++i; i < lines.size() && !IsHeading(Content(lines[i])); ++i) {
            own.push_back(lines[i]);
            part.Raw += lines[i];
        }
        ReadPart(part, own);
        file.Scenes.push_back(std::move(part));
    }
    return file;
}

std::string FormatKeptScenes(const KeptScenesFile& file) {
    std::string out = file.Preamble;
    // The preamble or a copied part may lack a final line break, and a heading glued to that text
    // would no longer be found.
    auto startLine = [&out] {
        if (!out.empty() && out.back() != '\n')
            out += '\n';
    };
    for (const KeptScene& part : file.Scenes) {
        startLine();
        // An empty Raw marks a part that was added in memory and never read from the file.
        if (part.Changed || part.Raw.empty()) {
            // A part of our own is set apart from what stands before it by an empty line.
            if (!out.empty() && !EndsWithBlankLine(out))
                out += '\n';
            out += FormatPart(part);
        } else {
            out += part.Raw;
        }
    }
    return out;
}

} // namespace quorvane
