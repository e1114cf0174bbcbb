// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneRender.h"

#include "core/scene/ActiveContent.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneReport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace quorvane;

namespace {

// Fields other than these three keep their defaults. An empty picture means none, whereas a
// situation left out is nullopt and not an empty text.
SceneParticipant P(std::string text, std::string picture = "", std::optional<std::string> situation = {}) {
    SceneParticipant p;
    p.Text = std::move(text);
    p.Picture = std::move(picture);
    p.Situation = std::move(situation);
    return p;
}

// Built by hand, without a set on disk. The recipe has to be filled in because SceneCodeOf makes
// the code from it, and the folder is where the picture links come from. Count is left to each
// fixture, which must set it to fit its participants.
Scene Base(bool harem) {
    Scene s;
    s.Recipe.SetName = "Demo";
    s.Recipe.Seed = 42;
    s.Recipe.Options.Harem = harem;
    s.Recipe.Options.SetDirectory = "/inst/Sets/Demo/";
    s.Recipe.Options.SearchHost = "search.example";
    s.MainLead = "Max";
    s.Setting = "Beach";
    return s;
}

// Harem participants with pictures, own situations and an "Unknown".
Scene HaremScene() {
    Scene s = Base(true);
    s.Recipe.Options.SexualForEach = true;
    s.Sections.push_back(
        {0, "Heroes", false, {P("Anna", "anna pic.jpg", "Hot tub & wine"), P("Unknown", "", "Kiss")}});
    // The lead and the two participants: 1 + 2. The renderers show this figure as it stands, so it
    // has to be changed together with the sections.
    s.Count = 3;
    return s;
}

// In total, with a section that drew nobody and a situation row.
Scene InTotalScene() {
    Scene s = Base(true);
    s.Recipe.Options.InTotal = true;
    s.Sections.push_back({0, "A", true, {P("a1"), P("a2")}});
    // Number 2 follows 0, as when section 1 is unticked. Without participants the section must
    // still get its row, with an empty value.
    s.Sections.push_back({2, "B", true, {}});
    s.Count = 3;
    s.Situation = "Slow dance";
    return s;
}

// Single mode; markup, pipes, asterisks and backslashes in labels, names and entries.
Scene MarkupScene() {
    Scene s = Base(false);
    s.Labels.MainLead = "Lead|*star*";
    s.Labels.Situation = "<b>Mood</b>";
    s.Sections.push_back({1, "<b>Place</b> | *x*", false, {P("<i>Inn</i> &amp; bar\\", "inn.jpg")}});
    s.Count = 2;
    // An empty setting shows that the row stays, and that plain text then ends at the colon
    // without a blank after it.
    s.Setting = "";
    s.Situation = "x\\y|z";
    return s;
}

std::vector<std::string> WithCode(std::vector<std::string> lines, const Scene& scene) {
    // Just the first placeholder of a line is replaced, 6 being the length of its name. The code
    // is worked out from the scene, so the tables below need not change when the coding does.
    for (std::string& line : lines)
        if (const size_t at = line.find("<code>"); at != std::string::npos)
            line.replace(at, 6, SceneCodeOf(scene));
    return lines;
}

} // namespace

TEST(SceneRender, TextAndMarkdownOfFixtureScenes) {
    struct Case {
        std::string what;
        Scene scene;
        std::vector<std::string> text;
        std::vector<std::string> markdown;
    };
    // Plain text drops tags and decodes entities, so "<i>Inn</i> &amp; bar\" reads "Inn & bar\".
    // Markdown does the same and then escapes what would break the table: the backslash is doubled
    // and a pipe gets one before it, while asterisks stay as they are.
    const Case cases[] = {
        {"harem",
         HaremScene(),
         {"Main Lead: Max", "Heroes: Anna (Hot tub & wine), Unknown (Kiss)",
          "Number Of Participants In Scene: 3", "Scene: Beach", "Code: <code>"},
         {"## Demo \xE2\x80\x94 <code>", "", "| | |", "|---|---|", "| Main Lead | Max |",
          "| Heroes | ![anna pic.jpg](/inst/Sets/Demo/anna%20pic.jpg) Anna (Hot tub & wine), Unknown (Kiss) "
          "|",
          "| Number Of Participants In Scene | 3 |", "| Scene | Beach |"}},
        {"in total",
         InTotalScene(),
         {"Main Lead: Max", "A: a1, a2", "B:", "Number Of Participants In Scene: 3", "Scene: Beach",
          "Sexual Act/Situation: Slow dance", "Code: <code>"},
         {"## Demo \xE2\x80\x94 <code>", "", "| | |", "|---|---|", "| Main Lead | Max |", "| A | a1, a2 |",
          "| B |  |", "| Number Of Participants In Scene | 3 |", "| Scene | Beach |",
          "| Sexual Act/Situation | Slow dance |"}},
        {"markup and escapes",
         MarkupScene(),
         {"Lead|*star*: Max", "Place | *x*: Inn & bar\\", "Number Of Participants In Scene: 2",
          "Scene:", "Mood: x\\y|z", "Code: <code>"},
         {"## Demo \xE2\x80\x94 <code>", "", "| | |", "|---|---|", "| Lead\\|*star* | Max |",
          "| Place \\| *x* | ![inn.jpg](/inst/Sets/Demo/inn.jpg) Inn & bar\\\\ |",
          "| Number Of Participants In Scene | 2 |", "| Scene |  |", "| Mood | x\\\\y\\|z |"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RenderScenes(SceneFormat::Text, {c.scene}).Lines, WithCode(c.text, c.scene)) << c.what;
        EXPECT_EQ(RenderScenes(SceneFormat::Markdown, {c.scene}).Lines, WithCode(c.markdown, c.scene))
            << c.what;
    }
}

// Pictures of a Markdown file are found from the file's folder; plain text leaves them out.
TEST(SceneRender, MarkdownPicturesAreRelativeToTheFileWritten) {
    struct Case {
        std::string folder;
        std::string path;
    } cases[] = {
        {"", "/inst/Sets/Demo/anna%20pic.jpg"},
        {"/inst/", "Sets/Demo/anna%20pic.jpg"},
        {"/inst/Sets/Demo/", "anna%20pic.jpg"},
        {"/home/me/notes/", "../../../inst/Sets/Demo/anna%20pic.jpg"},
    };
    // The folder written to decides the path: an empty one keeps it absolute, and from
    // /home/me/notes/ it takes three steps up before going down into inst. The blank in the file
    // name is %20 in each case.
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            RenderScenes(SceneFormat::Markdown, {HaremScene()}, c.folder).Lines;
        const std::string want = "| Heroes | ![anna pic.jpg](" + c.path + ") Anna (";
        EXPECT_EQ(lines.at(5).substr(0, want.size()), want) << c.folder;
    }
    // The same lines are joined under two formats, to show that the format given to DocumentText
    // picks the line end: \n for Markdown, the default of Text() for HTML.
    const SceneDocument doc = RenderScenes(SceneFormat::Markdown, {HaremScene()});
    EXPECT_EQ(DocumentText(SceneFormat::Markdown, doc), doc.Text("\n"));
    EXPECT_EQ(DocumentText(SceneFormat::Html, doc), doc.Text());
}

TEST(SceneRender, SeveralScenes) {
    const std::vector<Scene> scenes = {HaremScene(), InTotalScene()};
    const std::vector<std::string> text = RenderScenes(SceneFormat::Text, scenes).Lines;
    std::vector<std::string> expected = RenderScenes(SceneFormat::Text, {scenes[0]}).Lines;
    // One empty line between the scenes, and none before the first or after the last.
    expected.emplace_back();
    for (const std::string& line : RenderScenes(SceneFormat::Text, {scenes[1]}).Lines)
        expected.push_back(line);
    EXPECT_EQ(text, expected);

    // Each scene headed by its set and code, so appended scenes tell themselves apart.
    const std::vector<std::string> markdown = RenderScenes(SceneFormat::Markdown, scenes).Lines;
    EXPECT_EQ(markdown.at(0), MarkdownHeading(scenes[0]));
    // The count of 1 holds only because the two codes differ, which is checked below: both
    // fixtures share the set name and the seed, and their options set them apart.
    EXPECT_EQ(std::count(markdown.begin(), markdown.end(), "## Demo \xE2\x80\x94 " + SceneCodeOf(scenes[1])),
              1);
    EXPECT_NE(SceneCodeOf(scenes[0]), SceneCodeOf(scenes[1]));

    // One HTML document: the report's head once, a heading with its code and a table per
    // scene, the tail once.
    std::vector<std::string> html = {"<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>", "\t<BODY>",
                                     "\t\t<H1 align=\"center\">Quorvane Generated Scene</h1>"};
    for (size_t i = 0; i < scenes.size(); ++i) {
        html.push_back("\t\t<H2>Scene " + std::to_string(i + 1) + "</H2>");
        html.push_back("\t\t<P>Code: <TT>" + SceneCodeOf(scenes[i]) + "</TT></P>");
        const std::vector<std::string> report = RenderReport(scenes[i]).Lines;
        // Leaves out the report's three head lines and its two closing lines, which the document
        // has just once. If the report's frame grows or shrinks, these offsets and the literal
        // lines around the loop must change with it.
        html.insert(html.end(), report.begin() + 3, report.end() - 2);
    }
    html.insert(html.end(), {"</BODY>", "</HTML>"});
    EXPECT_EQ(RenderScenes(SceneFormat::Html, scenes).Lines, html);
    // A single scene gets no numbered heading: its document is the report itself.
    EXPECT_EQ(RenderScenes(SceneFormat::Html, {scenes[0]}).Lines, RenderReport(scenes[0]).Lines);
}

TEST(SceneRender, ReportOfAFixtureScene) {
    const SceneDocument doc = RenderReport(InTotalScene());
    // Stops the test here on a wrong count, because the lines are then read by index.
    ASSERT_EQ(doc.Lines.size(), 13u);
    // A section is one entry of Lines even with several participants; the \n\r between them is
    // part of the text. The font colour changes from blue to navy from one participant to the
    // next.
    EXPECT_EQ(doc.Lines[5],
              "\t\t<TR><TD width=30%><B>A</B></TD><TD width=70% align=\"left\" bgcolor=\"silver\">"
              "<FONT color=\"blue\">1.) a1<BR>\n\r<FONT color=\"navy\">2.) a2<BR></TD></TR>");
    EXPECT_EQ(
        doc.Lines[6],
        "\t\t<TR><TD width=30%><B>B</B></TD><TD width=70% align=\"left\" bgcolor=\"silver\"></TD></TR>");
    // Labels come from the scene.
    Scene labelled = MarkupScene();
    const SceneDocument marked = RenderReport(labelled);
    EXPECT_NE(marked.Lines[4].find("<B>Lead|*star*</B>"), std::string::npos);
    EXPECT_NE(marked.Lines[5].find("inn.jpg\" width=50 height=50 border=0></a><i>Inn</i> &amp; bar\\</TD>"),
              std::string::npos);
    // The situation is at 8 because this scene has one section: the lead is at 4, the section at
    // 5, and two more rows come between. Unlike plain text, the report keeps the bold tags of the
    // label.
    EXPECT_NE(marked.Lines[8].find("<B><b>Mood</b></B>"), std::string::npos);
}

// One hostile text in every row the report can have, and in the set's own folder name.
TEST(SceneRender, NoRowOfAnyOutputKeepsActiveContent) {
    const std::string hostile = "<script>alert(1)</script><img src=x onerror=alert(2)>"
                                "<a href=\"javascript:alert(3)\">x</a>&lt;script&gt;[y](javascript:alert(4))";
    auto hostileScene = [&](bool harem) {
        Scene s = Base(harem);
        // The quote in the folder name would end an attribute that holds a picture path, and what
        // follows it would become an attribute of its own.
        s.Recipe.Options.SetDirectory = "/inst/Sets/x\" onmouseover=\"alert(5)/";
        s.Recipe.Options.SexualForEach = harem;
        s.Labels = {hostile, hostile, hostile, hostile};
        s.MainLead = hostile;
        s.Sections.push_back({0, hostile, false, {P(hostile, hostile + ".jpg", hostile)}});
        // The second section has an entry without a picture and a second participant, so both
        // forms of an entry and the joining of several are covered.
        s.Sections.push_back({1, hostile, harem, {P(hostile, "", hostile), P("b", "", hostile)}});
        s.Setting = hostile;
        s.Situation = hostile;
        return s;
    };
    const std::vector<Scene> scenes = {hostileScene(false), hostileScene(true)};
    struct Output {
        std::string what;
        SceneFormat format;
        std::vector<std::string> lines;
    };
    std::vector<Output> outputs;
    for (const Scene& scene : scenes) {
        const std::string mode = scene.Harem() ? " harem" : " single";
        // The window shows and saves the report; the command line writes it for one scene.
        outputs.push_back({"report" + mode, SceneFormat::Html, RenderReport(scene).Lines});
        outputs.push_back({"reading view" + mode, SceneFormat::Html, RenderReading(scene, {}).Lines});
        for (const SceneFormat format : {SceneFormat::Html, SceneFormat::Text, SceneFormat::Markdown})
            outputs.push_back({"one scene" + mode, format, RenderScenes(format, {scene}).Lines});
    }
    for (const SceneFormat format : {SceneFormat::Html, SceneFormat::Text, SceneFormat::Markdown})
        outputs.push_back({"document", format, RenderScenes(format, scenes).Lines});
    for (const Output& o : outputs)
        for (const std::string& line : o.lines) {
            // alert(4) is not in this list because it stands in Markdown link syntax, which HTML
            // and plain text show as ordinary characters; for Markdown the check on "](" below
            // covers it.
            for (const char* payload : {"alert(1)", "alert(2)", "alert(3)"})
                EXPECT_EQ(line.find(payload), std::string::npos) << o.what << ": " << line;
            if (o.format == SceneFormat::Html) {
                // Running the filter over a finished line must change nothing, so joining the
                // parts of a row has not brought back anything that it takes out.
                EXPECT_EQ(WithoutActiveContent(line), line) << o.what;
            }
            if (o.format != SceneFormat::Markdown)
                continue;
            // No tag and no link but the pictures, whose paths are plain (no scheme, no blank),
            // also where an entity decodes to one.
            static const std::regex kPicture(R"(!\[(\\.|[^\]\\])*\]\(/[A-Za-z0-9/._~%-]*\))");
            // Well-formed pictures are taken out first. Their target must begin with a slash and
            // its characters include no colon, quote or blank, so a link with a scheme is left in
            // the rest. There each "<" and "](" needs a backslash right before it, also where it
            // came from an entity such as &lt;.
            const std::string rest = std::regex_replace(line, kPicture, "");
            for (const std::string opener : {"<", "]("})
                for (size_t at = rest.find(opener); at != std::string::npos; at = rest.find(opener, at + 1))
                    EXPECT_TRUE(at > 0 && rest[at - 1] == '\\') << o.what << ": " << line;
        }
}

TEST(MarkupToText, KeepsWhatABrowserShows) {
    struct Case {
        std::string html;
        std::string text;
    };
    // A "<" followed by a blank is text, and a ">" inside quotes does not end a tag. br and p
    // leave a blank so that words do not run together, while script, style and comments go with
    // all they hold. Entities are decoded once and the result is not read as markup again, so
    // &lt;b&gt; gives a visible <b>. &#xD800; is a surrogate, not a character, and stays as typed,
    // as does the lone byte 0xE9.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>Anna</b> & co", "Anna & co"},
        {"a < b > c", "a < b > c"},
        {"<FONT color=\"a>b\">x</FONT>", "x"},
        {"one<br>two<BR/>three", "one two three"},
        {"<p>para</p>", " para"},
        {"x<script>alert('<b>')</script>y", "xy"},
        {"x<STYLE>b{}</style>y", "xy"},
        {"x<!-- note -->y", "xy"},
        {"&lt;b&gt; &quot;q&quot; &apos;&nbsp;", "<b> \"q\" ' "},
        {"&#65;&#x42;&#xe9;", "AB\xC3\xA9"},
        {"&unknown; &#xD800; &;", "&unknown; &#xD800; &;"},
        {"caf\xE9 <i", "caf\xE9 <i"}, // an unclosed tag stays text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupToText(c.html), c.text) << c.html;
}
