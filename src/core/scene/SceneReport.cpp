// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneReport.h"

#include "core/scene/ActiveContent.h"

#include <utility>

namespace quorvane {

// Supplies the HTML fragments of the report and picks their colours from the option flags. Most
// writers push finished lines to the document, but a section row grows in a string:
// SectionRowStart overwrites it, the picture and participant writers append to it, and
// SectionRowEnd closes it and pushes it as one line. Labels and entries pass through
// WithoutActiveContent on their way into the markup, and text bound for a search link is
// percent-encoded. Table and page tags are opened and closed by separate calls, which the caller
// must pair.
std::string_view TableColour(bool useTableColors) {
    return useTableColors ? "silver" : "White";
}
std::string_view MainLeadColour(bool useItemColors) {
    return useItemColors ? "navy" : "Black";
}
std::string_view ParticipantColour(bool useItemColors, int j) {
    if (!useItemColors)
        return "black";
    // The index starts at 0, so the first participant is blue, the second navy, the third blue
    // again.
    return j % 2 == 0 ? "blue" : "navy";
}
std::string_view ParticipantSexualColour(bool useItemColors) {
    return useItemColors ? "red" : "black";
}
std::string_view NumberColour(bool useItemColors) {
    return useItemColors ? "blue" : "Black";
}
std::string_view SettingColour(bool useItemColors) {
    return useItemColors ? "navy" : "Black";
}
std::string_view SexualRowColour(bool useItemColors) {
    return useItemColors ? "purple" : "Black";
}

std::string EncodeSearchText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so the string does not have to grow in the
    // loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Plain char may be signed; without this cast a byte from 0x80 up could turn negative and
        // index outside kHex.
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ') {
            out += '+';
        } else if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out += c;
        } else {
            out += '%';
            // Each byte is encoded separately, high half first: 0xC3 gives 12 and 3, written as
            // %C3, so a two-byte UTF-8 letter becomes two such groups. With the other branches,
            // "a&b c" becomes "a%26b+c".
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The scheme and path are added here, so host must carry neither. The encoded text holds only
// letters, digits, "+" and "%", so it cannot end the quoted attribute it is placed in.
std::string SearchAddress(std::string_view host, std::string_view text) {
    std::string address = "http://";
    address += host;
    address += "/search?q=";
    address += EncodeSearchText(text);
    return address;
}

namespace {

// Joins the pieces of one fragment.
template <typename... Pieces> std::string Join(const Pieces&... pieces) {
    // The fold below appends the pieces from left to right. Each must be something a string can
    // append, which is why numbers are converted with to_string by the callers.
    std::string out;
    (out.append(pieces), ...);
    return out;
}

std::string_view Table(const SceneOptions& options) {
    return TableColour(options.UseTableColors);
}

} // namespace

void ReportHead(SceneDocument& doc) {
    // Leaves a table open, which ReportTail closes; a document with several tables uses
    // ReportTitle and ReportEnd instead.
    ReportTitle(doc);
    TableStart(doc);
}

void ReportTitle(SceneDocument& doc) {
    doc.Lines.emplace_back("<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>");
    doc.Lines.emplace_back("\t<BODY>");
    doc.Lines.emplace_back("\t\t<H1 align=\"center\">Quorvane Generated Scene</h1>");
}

void TableStart(SceneDocument& doc) {
    doc.Lines.emplace_back("\t\t<TABLE width=100% border=1>");
}

void SceneHeading(SceneDocument& doc, size_t number, std::string_view code) {
    doc.Lines.push_back(Join("\t\t<H2>Scene ", std::to_string(number), "</H2>"));
    doc.Lines.push_back(Join("\t\t<P>Code: <TT>", code, "</TT></P>"));
}

void MainLeadRow(SceneDocument& doc, const SceneOptions& options, std::string_view lead,
                 std::string_view label) {
    doc.Lines.push_back(Join("\t\t<TR><TD width=30%><B>", WithoutActiveContent(label),
                             "</B></TD><TD width=70% bgcolor=\"", Table(options), "\"><font color=\"",
                             MainLeadColour(options.UseItemColors), "\">", WithoutActiveContent(lead),
                             "</FONT></TD></TR>"));
}

void CountRow(SceneDocument& doc, const SceneOptions& options, long long count, std::string_view label) {
    // This row sets no widths, so its columns follow the widths given by the other rows of the
    // table.
    doc.Lines.push_back(Join("<TR><TD><B>", WithoutActiveContent(label), "</B></TD><TD bgcolor=\"",
                             Table(options), "\"><font color=\"", NumberColour(options.UseItemColors), "\">",
                             std::to_string(count), "</font></TD></TR>"));
}

void SceneRow(SceneDocument& doc, const SceneOptions& options, std::string_view setting,
              std::string_view label) {
    doc.Lines.push_back(Join("\t\t<TR><TD width=30%><B>", WithoutActiveContent(label),
                             "</B></td><td width=70% bgcolor=\"", Table(options), "\"><font color=\"",
                             SettingColour(options.UseItemColors), "\">", WithoutActiveContent(setting),
                             "</font></TD></TR>"));
}

void SexualRow(SceneDocument& doc, const SceneOptions& options, std::string_view sexual,
               std::string_view label) {
    // The entry is used twice: encoded as passed in for the link address, and filtered for the
    // visible text.
    doc.Lines.push_back(Join("\t\t<TR><TD width=30%><B>", WithoutActiveContent(label),
                             "</B></td><td width=70% bgcolor=\"", Table(options), "\"><font color=\"",
                             SexualRowColour(options.UseItemColors), "\"><a href=\"",
                             SearchAddress(options.SearchHost, sexual), "\" target=\"_blank\">",
                             WithoutActiveContent(sexual), "</a></font></TD></TR>"));
}

void TableEnd(SceneDocument& doc) {
    doc.Lines.emplace_back("\t\t</TABLE>");
}

void ReportEnd(SceneDocument& doc) {
    doc.Lines.emplace_back("</BODY>");
    doc.Lines.emplace_back("</HTML>");
}

void ReportTail(SceneDocument& doc) {
    TableEnd(doc);
    ReportEnd(doc);
}

void SectionRowStart(std::string& row, const SceneOptions& options, std::string_view sectionName) {
    row = Join("\t\t<TR><TD width=30%><B>", WithoutActiveContent(sectionName),
               "</B></TD><TD width=70% align=\"left\" bgcolor=\"", Table(options), "\">");
}

// SetDirectory must already end in its slash, because the file name is appended directly. The
// joined path is converted as a whole, so folder and file name get the same treatment.
void PictureLink(std::string& row, const SceneOptions& options, std::string_view pictureFileName) {
    // The set's folder is named by the set, which an imported file chooses.
    const std::string path = PictureNameForReport(options.SetDirectory + std::string(pictureFileName));
    // The same path serves as link target and image source, so the 50 by 50 preview opens the full
    // picture.
    row +=
        Join("<a href=\"file://", path, "\"><img src=\"file://", path, "\" width=50 height=50 border=0></a>");
}

void SingleEntryText(std::string& row, const SceneOptions&, std::string_view text) {
    // A single entry has no colour of its own, which is why the options parameter is unnamed.
    row += WithoutActiveContent(text);
}

void ParticipantText(std::string& row, const SceneOptions& options, int j, std::string_view text) {
    // Opens a FONT element and leaves it open, so a situation added next falls inside it. The
    // printed number is one higher than the index: j = 0 gives "1.) ".
    row += Join("<FONT color=\"", ParticipantColour(options.UseItemColors, j), "\">", std::to_string(j + 1),
                ".) ", WithoutActiveContent(text));
}

void ParticipantSexual(std::string& row, const SceneOptions& options, std::string_view sexual) {
    row += Join("<I><font color=\"", ParticipantSexualColour(options.UseItemColors), "\">(<a href=\"",
                SearchAddress(options.SearchHost, sexual), "\" target=\"_blank\">",
                WithoutActiveContent(sexual), "</a>)</font></I>");
}

void ParticipantBreak(std::string& row, bool inTotalForm) {
    // The line feed comes before the carriage return: the saved format has it so.
    row += inTotalForm ? "<BR>\n\r" : "</FONT><BR>\n\r";
}

void SectionRowEnd(SceneDocument& doc, std::string& row) {
    row += "</TD></TR>";
    doc.Lines.push_back(std::move(row));
    // A moved-from string has unspecified content, so clearing it gives the caller a known empty
    // row.
    row.clear();
}

} // namespace quorvane
