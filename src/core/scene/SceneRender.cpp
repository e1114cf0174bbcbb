// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneRender.h"

#include "core/platform/JsonText.h"
#include "core/platform/Text.h"
#include "core/scene/ActiveContent.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneReport.h"

#include <filesystem>

namespace quorvane {

namespace {

// Turns a drawn scene into its output forms: the HTML report, a calmer HTML table for reading,
// plain text, Markdown and one line of JSON. Text, Markdown and JSON share Rows, which reduces
// markup to text through Plain and MarkupToText, while the report is put together from fragments
// by HtmlTable. A document of scenes is built by RenderScenesHead, RenderScenesItem for each
// number from 1, then RenderScenesTail, with the same format and total throughout. The scene is
// only read; what is written goes into the SceneDocument handed along or the string returned.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The end of the tag that starts at open (the position of its ">"), quotes respected;
// npos when it never ends.
size_t TagEnd(std::string_view html, size_t open) {
    char quote = 0;
    // A ">" inside quotes does not end the tag: in <a title="x>y"> the last one is found. A quote
    // left open runs to the end of the text and gives npos, which MarkupToText takes as "no tag
    // here".
    for (size_t i = open + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

size_t FindIgnoringCase(std::string_view text, std::string_view what, size_t from) {
    // Adding on the left keeps the unsigned arithmetic from wrapping, as text.size() - what.size()
    // would when what is the longer one.
    for (size_t i = from; i + what.size() <= text.size(); ++i)
        if (EqualsIgnoreAsciiCase(text.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

// Decodes the character reference at html[at] == '&' into out; the length read, or 0 when
// it is no reference (the "&" then stands for itself).
size_t CharacterReference(std::string_view html, size_t at, std::string& out) {
    const size_t semicolon = html.find(';', at);
    // A reference spans at most ten characters from "&" to ";", so an "&" in running text is not
    // paired with a semicolon far behind it.
    if (semicolon == std::string_view::npos || semicolon - at > 10)
        return 0;
    // Lower case lets "&AMP;" and "&#X41;" match as well, and leaves only 'x' to test for below.
    const std::string name = AsciiLowerCopy(html.substr(at + 1, semicolon - at - 1));
    struct Named {
        const char* name;
        const char* text;
    };
    static const Named named[] = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                  {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const Named& n : named)
        if (name == n.name) {
            out += n.text;
            return semicolon - at + 1;
        }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    const std::string digits = name.substr(hex ? 2 : 1);
    // Seven digits at most keep cp within 32 bits: the largest hex value is 0xFFFFFFF. "&#;" and
    // "&#x;" have no digits and stay text.
    if (digits.empty() || digits.size() > 7)
        return 0;
    uint32_t cp = 0;
    for (const char c : digits) {
        const int v = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (v < 0)
            return 0;
        // For "&#x41;": 4, then 4 * 16 + 1 = 65, so "A" is appended and 6 is returned, the length
        // from "&" through ";".
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    }
    // Zero, values past the last Unicode code point and the surrogate range are no characters that
    // UTF-8 can carry, so the reference stays as written.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    AppendUtf8(out, cp);
    return semicolon - at + 1;
}

std::string Plain(std::string_view html, bool markdown) {
    std::string text = MarkupToText(html);
    if (!markdown)
        return text;
    // A "<" would open a tag or an autolink and brackets a link (the picture's own brackets
    // included), which a Markdown viewer follows; an entity in the text decodes to any of them.
    std::string escaped;
    for (const char c : text) {
        // A bare "|" would end the table cell. The backslash is escaped too, or one already in the
        // text would pair with the backslash added here and leave the next character unescaped.
        if (c == '|' || c == '\\' || c == '<' || c == '[' || c == ']')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A path as a link destination: every byte but letters, digits and "/._-~" percent-encoded, so
// that no blank, bracket, pipe or scheme of a file name can change what the Markdown means.
std::string LinkPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into kHex. As an example, the bytes C3 A9 become "%C3%A9" and a blank becomes "%20".
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '.' || c == '_' || c == '-' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// The picture's path from the folder of the file written, or absolute without one.
std::string PicturePath(const SceneOptions& options, const std::string& picture, const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error_code, fs::absolute reports a file system failure there instead of throwing
    // filesystem_error. The normalising and relating below work on the path's text alone, so the
    // picture need not exist.
    std::error_code failed;
    const fs::path file = fs::absolute(fs::path(options.SetDirectory) / picture, failed).lexically_normal();
    if (folder.empty())
        return file.generic_string();
    const fs::path base = fs::absolute(fs::path(folder), failed).lexically_normal();
    // From /out, the file /sets/a/p.png becomes ../sets/a/p.png. The result is empty when no
    // relative path exists, such as between two Windows drives, and the absolute path is used
    // then.
    const fs::path relative = file.lexically_relative(base);
    return relative.empty() ? file.generic_string() : relative.generic_string();
}

// Plain text leaves a picture out; Markdown shows it as an image.
std::string ParticipantPlain(const SceneParticipant& p, bool markdown, const SceneOptions& options,
                             const std::string& pictureFolder) {
    std::string text;
    if (markdown && !p.Picture.empty())
        text += "![" + Plain(p.Picture, true) + "](" +
                LinkPath(PicturePath(options, p.Picture, pictureFolder)) + ") ";
    text += Plain(p.Text, markdown);
    if (p.Situation)
        text += " (" + Plain(*p.Situation, markdown) + ")";
    return text;
}

// Both strings are finished text, already escaped when made for Markdown: callers add separators
// or JSON quoting, and another pass through Plain would escape twice.
struct Row {
    std::string Label;
    std::string Value;
};

// The report's rows as label and value, in report order.
std::vector<Row> Rows(const Scene& scene, bool markdown, const std::string& pictureFolder = {}) {
    // A section without participants still gets its row, with an empty value; the situation row is
    // there only when the scene has one. HtmlTable and RenderReading keep the same order, so a
    // change to the rows belongs in all three.
    std::vector<Row> rows;
    rows.push_back({Plain(scene.Labels.MainLead, markdown), Plain(scene.MainLead, markdown)});
    for (const SceneSection& s : scene.Sections) {
        std::string value;
        for (const SceneParticipant& p : s.Participants) {
            if (!value.empty())
                value += ", ";
            value += ParticipantPlain(p, markdown, scene.Recipe.Options, pictureFolder);
        }
        rows.push_back({Plain(s.Name, markdown), value});
    }
    rows.push_back({Plain(scene.Labels.Count, markdown), std::to_string(scene.Count)});
    rows.push_back({Plain(scene.Labels.Scene, markdown), Plain(scene.Setting, markdown)});
    if (scene.Situation)
        rows.push_back({Plain(scene.Labels.Situation, markdown), Plain(*scene.Situation, markdown)});
    return rows;
}

void HtmlTable(SceneDocument& doc, const Scene& scene) {
    const SceneOptions& o = scene.Recipe.Options;
    MainLeadRow(doc, o, scene.MainLead, scene.Labels.MainLead);
    for (const SceneSection& s : scene.Sections) {
        std::string row;
        SectionRowStart(row, o, s.Name);
        int j = 0;
        for (const SceneParticipant& p : s.Participants) {
            if (!p.Picture.empty())
                PictureLink(row, o, p.Picture);
            // Outside harem mode an entry has no number, no situation of its own and no break, so
            // the rest of the loop is skipped.
            if (!scene.Harem()) {
                SingleEntryText(row, o, p.Text);
                continue;
            }
            ParticipantText(row, o, j++, p.Text);
            if (p.Situation)
                ParticipantSexual(row, o, *p.Situation);
            ParticipantBreak(row, s.InTotalForm);
        }
        // The break after the last participant must lose its line end. The check for participants
        // matters: in an empty section the cut would take two characters from what SectionRowStart
        // wrote.
        if (scene.Harem() && !s.Participants.empty())
            row.resize(row.size() - 2); // the LF CR of the last break
        SectionRowEnd(doc, row);
    }
    CountRow(doc, o, scene.Count, scene.Labels.Count);
    SceneRow(doc, o, scene.Setting, scene.Labels.Scene);
    if (scene.Situation)
        SexualRow(doc, o, *scene.Situation, scene.Labels.Situation);
}

} // namespace

// One pass from left to right in which every branch moves i forward. Decoded characters go
// straight to out and are not read again, so "&lt;b&gt;" gives the text "<b>" and "&amp;lt;" gives
// "&lt;".
std::string MarkupToText(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            const size_t used = CharacterReference(html, i, out);
            if (used == 0)
                out += c;
            i += used == 0 ? 1 : used;
            continue;
        }
        // A "<" as the last character is text; handling it here also makes html[i + 1] below a
        // valid access.
        if (c != '<' || i + 1 >= html.size()) {
            out += c;
            ++i;
            continue;
        }
        // Comments come before tags because they may hold a ">" that TagEnd would stop at. One
        // that is never closed drops the rest of the text.
        if (html.substr(i, 4) == "<!--") {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const char next = html[i + 1];
        const bool closing = next == '/';
        // Only a letter, a slash and a letter, "!" or "?" after "<" makes a tag, so "a < b" and
        // "<3" are kept as they are.
        if (!IsAsciiLetter(next) && !(closing && i + 2 < html.size() && IsAsciiLetter(html[i + 2])) &&
            next != '!' && next != '?') {
            out += c;
            ++i;
            continue;
        }
        const size_t end = TagEnd(html, i);
        // For a tag that never ends, only the "<" is copied and reading goes on behind it, so the
        // words that follow are not lost.
        if (end == std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        size_t nameEnd = i + (closing ? 2 : 1);
        while (nameEnd < end && IsAsciiLetter(html[nameEnd]))
            ++nameEnd;
        const std::string name =
            AsciiLowerCopy(html.substr(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1)));
        i = end + 1;
        // The content is skipped up to the matching end tag without being read as markup, since a
        // script may hold "<" itself. Without a complete end tag, everything up to the end is
        // dropped.
        if (!closing && (name == "script" || name == "style")) {
            const size_t close = FindIgnoringCase(html, "</" + name, i);
            const size_t closeEnd = close == std::string_view::npos ? close : TagEnd(html, close);
            i = closeEnd == std::string_view::npos ? html.size() : closeEnd + 1;
        } else if (name == "br" || (name == "p" && !closing)) {
            out += ' ';
        }
    }
    return out;
}

// RenderScenes makes the same three calls for a single HTML scene, so a step added here must also
// go into the head, item and tail functions.
SceneDocument RenderReport(const Scene& scene) {
    SceneDocument doc;
    ReportHead(doc);
    HtmlTable(doc, scene);
    ReportTail(doc);
    return doc;
}

// A total of 1 opens the one report table here; any other total, 0 included, writes the title and
// leaves each scene to open its own table. Text and Markdown have no head.
void RenderScenesHead(SceneDocument& doc, SceneFormat format, size_t total) {
    if (format == SceneFormat::Html)
        total == 1 ? ReportHead(doc) : ReportTitle(doc);
}

namespace {

// The folder and the picture are joined as plain strings, so SetDirectory must end in its slash.
std::string ReadingPicture(const SceneOptions& o, const std::string& picture) {
    const std::string path = PictureNameForReport(o.SetDirectory + picture);
    return "<a href=\"file://" + path + "\"><img src=\"file://" + path +
           "\" width=40 height=40 align=\"left\" style=\"margin-right: 6px\"></a>";
}

// Only the label is filtered here. The value already holds markup built by RenderReading, which
// therefore passes the scene's texts through WithoutActiveContent before adding them.
void ReadingRow(SceneDocument& doc, const ReadingColours& c, const std::string& label,
                const std::string& value) {
    doc.Lines.push_back("<tr><td valign=\"top\" style=\"color: " + c.Muted + "; padding: 4px 12px 4px 0\">" +
                        WithoutActiveContent(label) + "</td><td style=\"padding: 4px 0\">" + value +
                        "</td></tr>");
}

} // namespace

SceneDocument RenderReading(const Scene& scene, const ReadingColours& c) {
    const SceneOptions& o = scene.Recipe.Options;
    SceneDocument doc;
    doc.Lines.push_back("<html><body style=\"font-family: sans-serif; color: " + c.Text +
                        "; background-color: " + c.Base + "\">");
    doc.Lines.emplace_back("<table cellspacing=0 cellpadding=0>");
    ReadingRow(doc, c, scene.Labels.MainLead, WithoutActiveContent(scene.MainLead));
    for (const SceneSection& s : scene.Sections) {
        std::string value;
        int j = 0;
        for (const SceneParticipant& p : s.Participants) {
            if (!value.empty())
                value += "<br>";
            if (!p.Picture.empty())
                value += ReadingPicture(o, p.Picture);
            // The number is raised before use, so participants count from 1: "1.) ", "2.) ".
            if (scene.Harem())
                value += "<span style=\"color: " + c.Muted + "\">" + std::to_string(++j) + ".) </span>";
            value += WithoutActiveContent(p.Text);
            if (p.Situation)
                value += " <i>(" + WithoutActiveContent(*p.Situation) + ")</i>";
        }
        ReadingRow(doc, c, s.Name, value);
    }
    ReadingRow(doc, c, scene.Labels.Count, std::to_string(scene.Count));
    ReadingRow(doc, c, scene.Labels.Scene, WithoutActiveContent(scene.Setting));
    if (scene.Situation)
        ReadingRow(doc, c, scene.Labels.Situation, WithoutActiveContent(*scene.Situation));
    doc.Lines.emplace_back("</table>");
    doc.Lines.emplace_back("</body></html>");
    return doc;
}

std::string MarkdownHeading(const Scene& scene) {
    return "## " + Plain(scene.Recipe.SetName, true) + kHeadingDash + SceneCodeOf(scene);
}

void RenderScenesItem(SceneDocument& doc, SceneFormat format, const Scene& scene, size_t number, size_t total,
                      const std::string& pictureFolder) {
    switch (format) {
    case SceneFormat::Html:
        if (total == 1) {
            HtmlTable(doc, scene);
            return;
        }
        SceneHeading(doc, number, SceneCodeOf(scene));
        TableStart(doc);
        HtmlTable(doc, scene);
        TableEnd(doc);
        return;
    case SceneFormat::Text:
        // The empty line comes before each scene but the first, so the document neither starts nor
        // ends with one.
        if (number > 1)
            doc.Lines.emplace_back();
        // An empty value leaves "Label:" without a trailing blank.
        for (const Row& row : Rows(scene, false))
            doc.Lines.push_back(row.Label + ":" + (row.Value.empty() ? "" : " " + row.Value));
        doc.Lines.push_back("Code: " + SceneCodeOf(scene));
        return;
    // A pipe table needs a header row and a delimiter row before its data, so the header is
    // written with empty cells. The empty line keeps the table apart from the heading.
    case SceneFormat::Markdown:
        if (number > 1)
            doc.Lines.emplace_back();
        // Named by its set and code, so scenes appended one after another stay apart.
        doc.Lines.push_back(MarkdownHeading(scene));
        doc.Lines.emplace_back();
        doc.Lines.emplace_back("| | |");
        doc.Lines.emplace_back("|---|---|");
        for (const Row& row : Rows(scene, true, pictureFolder))
            doc.Lines.push_back("| " + row.Label + " | " + row.Value + " |");
        return;
    }
}

// Must be given the total that RenderScenesHead had: 1 closes the table opened there, while for
// other totals each scene has closed its own.
void RenderScenesTail(SceneDocument& doc, SceneFormat format, size_t total) {
    if (format == SceneFormat::Html)
        total == 1 ? ReportTail(doc) : ReportEnd(doc);
}

std::string RenderSceneJson(const Scene& scene) {
    std::string out = "{\"set\":" + JsonString(scene.Recipe.SetName) +
                      ",\"code\":" + JsonString(SceneCodeOf(scene)) + ",\"rows\":[";
    bool first = true;
    // Made without Markdown, these rows leave pictures out; the second array below carries them.
    for (const Row& row : Rows(scene, false)) {
        out += first ? "" : ",";
        out += "{\"label\":" + JsonString(row.Label) + ",\"text\":" + JsonString(row.Value) + "}";
        first = false;
    }
    out += "],\"pictures\":[";
    // Reset for the second array: the rows have left it false, and "pictures" would otherwise
    // begin with a comma.
    first = true;
    for (const SceneSection& s : scene.Sections)
        for (const SceneParticipant& p : s.Participants) {
            if (p.Picture.empty())
                continue;
            out += first ? "" : ",";
            out += "{\"section\":" + JsonString(MarkupToText(s.Name)) +
                   ",\"text\":" + JsonString(MarkupToText(p.Text)) + ",\"file\":" + JsonString(p.Picture);
            // Without a set folder the path would be resolved against the current directory, so it
            // is left out. The empty folder argument asks PicturePath for an absolute path.
            if (!scene.Recipe.Options.SetDirectory.empty())
                out += ",\"path\":" + JsonString(PicturePath(scene.Recipe.Options, p.Picture, {}));
            out += "}";
            first = false;
        }
    return out + "]}";
}

// With no scenes, HTML still gives its title and end, while Text and Markdown give a document
// without lines.
SceneDocument RenderScenes(SceneFormat format, const std::vector<Scene>& scenes,
                           const std::string& pictureFolder) {
    SceneDocument doc;
    RenderScenesHead(doc, format, scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        RenderScenesItem(doc, format, scenes[i], i + 1, scenes.size(), pictureFolder);
    RenderScenesTail(doc, format, scenes.size());
    return doc;
}

std::string DocumentText(SceneFormat format, const SceneDocument& doc) {
    return format == SceneFormat::Html ? doc.Text() : doc.Text("\n");
}

} // namespace quorvane
