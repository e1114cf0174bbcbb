// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneReport.h"

#include <gtest/gtest.h>

using namespace quorvane;

namespace {

// Pins the exact HTML of the scene report, down to indentation, letter case and closing tags. Some
// functions add finished lines to a SceneDocument, while a section row grows in a string:
// SectionRowStart opens it, pictures, texts, situations and breaks are appended, and SectionRowEnd
// closes it and adds it to the document. Coloured switches both colour options together, so the
// fragments are checked with all colours on and with all off.
SceneOptions Coloured(bool on) {
    SceneOptions options;
    options.UseTableColors = on;
    options.UseItemColors = on;
    options.SetDirectory = "/inst/Sets/Demo/";
    options.SearchHost = "search.example";
    return options;
}

} // namespace

// ASCII letters and digits stay, a blank becomes a plus, and other bytes become a percent sign
// with two upper-case hex digits. That includes the hyphen, dot, underscore and tilde, which usual
// URL encoding leaves alone. A literal plus turns into %2B, so it cannot be read back as a blank.
TEST(EncodeSearchText, KeepsLettersAndDigitsAndPercentEncodesTheRest) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // The explicit length 3 keeps the zero byte and the letter after it, as a plain literal would
    // end there. Bytes from 80 up must be handled as unsigned, so that FF gives %FF.
    const Case cases[] = {
        {"Hot tub & wine", "Hot+tub+%26+wine"},
        {"x-y.z", "x%2Dy%2Ez"},
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"a+b%c=d", "a%2Bb%25c%3Dd"},
        {"_~*'()", "%5F%7E%2A%27%28%29"},
        {"\t\r\n", "%09%0D%0A"},
        {std::string("a\0b", 3), "a%00b"},
        {"caf\xC3\xA9", "caf%C3%A9"}, // UTF-8: one group per byte
        {"caf\xE9", "caf%E9"},        // Windows-1252
        {"\x7F\x80\xFF", "%7F%80%FF"},
        {"  ", "++"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeSearchText(c.text), c.encoded) << c.text;
    EXPECT_EQ(SearchAddress("www.example.org", "Hot tub & wine"),
              "http://www.example.org/search?q=Hot+tub+%26+wine");
}

// Participant colours alternate by index, even ones blue and odd ones navy. Browsers ignore the
// case of colour names, so only an exact comparison like this one notices black turning into
// Black.
TEST(SceneReport, ColoursByOptionWithTheirLetterCase) {
    EXPECT_EQ(TableColour(true), "silver");
    EXPECT_EQ(TableColour(false), "White");
    EXPECT_EQ(MainLeadColour(true), "navy");
    EXPECT_EQ(MainLeadColour(false), "Black");
    EXPECT_EQ(ParticipantColour(true, 0), "blue");
    EXPECT_EQ(ParticipantColour(true, 1), "navy");
    EXPECT_EQ(ParticipantColour(true, 4), "blue");
    EXPECT_EQ(ParticipantColour(true, 7), "navy");
    EXPECT_EQ(ParticipantColour(false, 0), "black");
    EXPECT_EQ(ParticipantColour(false, 1), "black");
    EXPECT_EQ(ParticipantSexualColour(true), "red");
    EXPECT_EQ(ParticipantSexualColour(false), "black");
    EXPECT_EQ(NumberColour(true), "blue");
    EXPECT_EQ(NumberColour(false), "Black");
    EXPECT_EQ(SettingColour(true), "navy");
    EXPECT_EQ(SettingColour(false), "Black");
    EXPECT_EQ(SexualRowColour(true), "purple");
    EXPECT_EQ(SexualRowColour(false), "Black");
}

// The calls follow the row order of a finished report: four head lines, four rows and three tail
// lines make 11.
TEST(SceneReport, WholeLineFragments) {
    for (bool on : {true, false}) {
        const SceneOptions options = Coloured(on);
        const std::string table = on ? "silver" : "White";
        SceneDocument doc;
        ReportHead(doc);
        MainLeadRow(doc, options, "Max <i>&</i>");
        CountRow(doc, options, 12);
        SceneRow(doc, options, "Beach");
        SexualRow(doc, options, "Hot tub & wine");
        ReportTail(doc);
        // The rows differ on purpose of the comparison in small ways: the count row has no leading
        // tabs, and closing tags vary in letter case. The situation is encoded in the link address
        // but shown unencoded, and the main lead's tags pass through unchanged.
        const std::vector<std::string> expected = {
            "<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>",
            "\t<BODY>",
            "\t\t<H1 align=\"center\">Quorvane Generated Scene</h1>",
            "\t\t<TABLE width=100% border=1>",
            "\t\t<TR><TD width=30%><B>Main Lead</B></TD><TD width=70% bgcolor=\"" + table +
                "\"><font color=\"" + (on ? "navy" : "Black") + "\">Max <i>&</i></FONT></TD></TR>",
            "<TR><TD><B>Number Of Participants In Scene</B></TD><TD bgcolor=\"" + table +
                "\"><font color=\"" + (on ? "blue" : "Black") + "\">12</font></TD></TR>",
            "\t\t<TR><TD width=30%><B>Scene</B></td><td width=70% bgcolor=\"" + table + "\"><font color=\"" +
                (on ? "navy" : "Black") + "\">Beach</font></TD></TR>",
            "\t\t<TR><TD width=30%><B>Sexual Act/Situation</B></td><td width=70% bgcolor=\"" + table +
                "\"><font color=\"" + (on ? "purple" : "Black") +
                "\"><a href=\"http://search.example/search?q=Hot+tub+%26+wine\" target=\"_blank\">Hot tub & "
                "wine</a></font></TD></TR>",
            "\t\t</TABLE>",
            "</BODY>",
            "</HTML>",
        };
        EXPECT_EQ(doc.Lines, expected) << "colours " << on;
    }
}

TEST(SceneReport, SectionRowFragments) {
    for (bool on : {true, false}) {
        const SceneOptions options = Coloured(on);
        const std::string table = on ? "silver" : "White";
        SceneDocument doc;
        std::string row;
        SectionRowStart(row, options, "Heroes");
        EXPECT_EQ(row, "\t\t<TR><TD width=30%><B>Heroes</B></TD><TD width=70% align=\"left\" bgcolor=\"" +
                           table + "\">");
        row.clear();
        // The set directory already ends with a slash, and the address has just that one before
        // the file name. The blank in the name stays, unlike in a search address.
        PictureLink(row, options, "a b.jpg");
        EXPECT_EQ(row,
                  "<a href=\"file:///inst/Sets/Demo/a b.jpg\"><img src=\"file:///inst/Sets/Demo/a b.jpg\" "
                  "width=50 height=50 border=0></a>");
        row.clear();
        // Indexes start at 0 and the printed numbers at 1, so index 9 shows as 10. The FONT tag is
        // left open here, and ParticipantBreak may close it.
        ParticipantText(row, options, 0, "Anna");
        ParticipantText(row, options, 9, "Bert");
        EXPECT_EQ(row, std::string("<FONT color=\"") + (on ? "blue" : "black") + "\">1.) Anna<FONT color=\"" +
                           (on ? "navy" : "black") + "\">10.) Bert");
        row.clear();
        ParticipantSexual(row, options, "x-y");
        EXPECT_EQ(
            row,
            std::string("<I><font color=\"") + (on ? "red" : "black") +
                "\">(<a href=\"http://search.example/search?q=x%2Dy\" target=\"_blank\">x-y</a>)</font></I>");
        row = "cell";
        SectionRowEnd(doc, row);
        EXPECT_EQ(doc.Lines, std::vector<std::string>{"cell</TD></TR>"});
    }
    std::string row;
    // The flag decides whether the open FONT tag is closed: false closes it before the break, true
    // leaves it open.
    ParticipantBreak(row, false);
    ParticipantBreak(row, true);
    EXPECT_EQ(row, "</FONT><BR>\n\r<BR>\n\r"); // LF before CR
}

TEST(SceneReport, WorkedHaremRowFromFragments) {
    const SceneOptions options = Coloured(true);
    SceneDocument doc;
    std::string row;
    SectionRowStart(row, options, "Heroes");
    ParticipantText(row, options, 0, "Anna");
    ParticipantBreak(row, false);
    ParticipantText(row, options, 1, "Bert");
    ParticipantBreak(row, false);
    // Drops the LF and CR of the last break but keeps its BR tag. The row must already end with a
    // break, since on a string shorter than two characters the subtraction would wrap round.
    row.resize(row.size() - 2);
    SectionRowEnd(doc, row);
    ASSERT_EQ(doc.Lines.size(), 1u);
    EXPECT_EQ(doc.Lines[0], "\t\t<TR><TD width=30%><B>Heroes</B></TD><TD width=70% align=\"left\" "
                            "bgcolor=\"silver\"><FONT color=\"blue\">1.) Anna</FONT><BR>\n\r<FONT "
                            "color=\"navy\">2.) Bert</FONT><BR></TD></TR>");
}

// CR LF follows each line, the last one included, so a document without lines gives an empty
// string and an empty line gives just the pair. An LF CR inside a line is kept as it is.
TEST(SceneDocument, TextEndsEveryLineWithCrLf) {
    SceneDocument doc;
    EXPECT_EQ(doc.Text(), "");
    doc.Lines = {"a", "", "b\n\rc"};
    EXPECT_EQ(doc.Text(), "a\r\n\r\nb\n\rc\r\n");
}
