// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneGenerator.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneReport.h"
#include "support/GenerateScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

namespace {

// A set "Demo" in a fresh installation: main lead Max, setting Beach, sexual situation
// "Hot tub & wine", and the sections a test adds.
class SceneGeneratorTest : public ::testing::Test {
protected:
    // The file male.txt is named but not written, because the main leads reach GenerateScene
    // through leads_. SetDirectory ends in a slash, as picture file names are put directly behind
    // it.
    SceneGeneratorTest() {
        set_.SetName = "Demo";
        set_.MaleFilename = Path("male.txt");
        set_.SexFilename = Path("sex.txt");
        set_.SituationFilename = Path("situations.txt");
        WriteList("sex.txt", {"Hot tub & wine"});
        WriteList("situations.txt", {"Beach"});
        options_.SetDirectory = dir_ / "Sets/Demo/";
        options_.MainLeadIndex = 0;
        options_.SearchHost = "search.example";
    }

    std::string Path(const std::string& file) const { return dir_ / ("Sets/Demo/" + file); }
    // Replaces the whole list. A test may call it between two generations, since the lists are
    // read anew each time.
    void WriteList(const std::string& file, const std::vector<std::string>& entries) const {
        dir_.Write("Sets/Demo/" + file, CrLf(entries));
    }
    // Adds a ticked section with its list file (written when entries are given).
    void AddSection(const std::string& name, const std::string& file,
                    std::optional<std::vector<std::string>> entries = std::nullopt) {
        // The size before push_back is the index of the new section. NumberOfSets takes that index
        // and not the count: it is 0 after the first section and 1 after the second.
        const size_t i = options_.SectionChecked.size();
        set_.NumberOfSets = static_cast<int32_t>(i);
        set_.SectionNames[i] = name;
        set_.SectionFilenames[i] = Path(file);
        // Names, file names and ticks are matched by index, so this must grow together with the
        // entries in set_.
        options_.SectionChecked.push_back(true);
        if (entries)
            WriteList(file, *entries);
    }

    SceneDocument Generate(uint32_t seed) {
        // A new source for each call makes the document depend on the seed and the current fixture
        // members alone, not on earlier calls.
        RandomSource random(seed);
        return GenerateScene(options_, set_, leads_, random);
    }
    // The line of section i (after the four head lines and the main lead).
    std::string Row(const SceneDocument& doc, size_t i = 0) const { return doc.Lines.at(5 + i); }
    // The number includes the main lead, so two drawn participants are counted as 3. The colours
    // are those of a report with both colour options on.
    static std::string CountLine(long long n) {
        return "<TR><TD><B>Number Of Participants In Scene</B></TD><TD bgcolor=\"silver\"><font "
               "color=\"blue\">" +
               std::to_string(n) + "</font></TD></TR>";
    }
    // The participant texts of a harem row, in order.
    static std::vector<std::string> Participants(const std::string& row) {
        std::vector<std::string> texts;
        // A participant's text starts three characters after the dot of its number and ends at the
        // next tag: "2.) Bert</FONT>" gives "Bert". Entries that hold ".) " or "<" would be split
        // wrongly, so lists read this way must avoid them.
        for (size_t at = row.find(".) "); at != std::string::npos; at = row.find(".) ", at + 1)) {
            const size_t text = at + 3;
            texts.push_back(row.substr(text, row.find('<', text) - text));
        }
        return texts;
    }
    // Gives the message of a failed generation, or "no error". The seed hardly matters to its
    // callers, which test lists and indexes that fail with any draw.
    std::string ErrorOf(uint32_t seed = 1) {
        try {
            Generate(seed);
        } catch (const QuorvaneError& e) {
            return e.what();
        }
        return "no error";
    }

    TempDir dir_;
    TSetsRecord set_;
    // Flags the constructor does not set keep their defaults, and the expected texts build on
    // these: single mode, a chosen main lead, both colour options on and one separate row for the
    // sexual situation.
    SceneOptions options_;
    std::vector<std::string> leads_ = {"Max"};
};

// The fixed head, main lead and tail around the rows under test.
std::vector<std::string> Document(const std::vector<std::string>& rows, bool sexualRow = true) {
    // These five lines come before the first section, which is why Row starts at index 5. The
    // mixed case of the tags is part of the exact comparison.
    std::vector<std::string> lines = {
        "<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>",
        "\t<BODY>",
        "\t\t<H1 align=\"center\">Quorvane Generated Scene</h1>",
        "\t\t<TABLE width=100% border=1>",
        "\t\t<TR><TD width=30%><B>Main Lead</B></TD><TD width=70% bgcolor=\"silver\"><font "
        "color=\"navy\">Max</FONT></TD></TR>",
    };
    // The caller's rows include the participant count, which follows the last section.
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.push_back("\t\t<TR><TD width=30%><B>Scene</B></td><td width=70% bgcolor=\"silver\"><font "
                    "color=\"navy\">Beach</font></TD></TR>");
    if (sexualRow)
        lines.push_back(
            "\t\t<TR><TD width=30%><B>Sexual Act/Situation</B></td><td width=70% bgcolor=\"silver\"><font "
            "color=\"purple\"><a href=\"http://search.example/search?q=Hot+tub+%26+wine\" "
            "target=\"_blank\">Hot tub & wine</a></font></TD></TR>");
    lines.insert(lines.end(), {"\t\t</TABLE>", "</BODY>", "</HTML>"});
    return lines;
}

} // namespace

TEST_F(SceneGeneratorTest, WorkedHaremExample) {
    AddSection("Heroes", "heroes.txt", {{"Anna", "Bert"}});
    options_.Harem = true;
    options_.HaremCount = 2;
    // Seed 1 first gives 1791095845 (index 0 of two: Anna), then 4282876139 (index 1: Bert).
    const SceneDocument doc = Generate(1);
    // The colours alternate, blue for 1 and navy for 2. The line break with \n\r stands between
    // participants, while the last one has a plain <BR>. The count is the two drawn plus Max.
    EXPECT_EQ(doc.Lines, Document({
                             "\t\t<TR><TD width=30%><B>Heroes</B></TD><TD width=70% align=\"left\" "
                             "bgcolor=\"silver\"><FONT color=\"blue\">1.) Anna</FONT><BR>\n\r<FONT "
                             "color=\"navy\">2.) Bert</FONT><BR></TD></TR>",
                             CountLine(3),
                         }));
    EXPECT_EQ(Generate(1).Text(), doc.Text());
}

TEST_F(SceneGeneratorTest, SingleModeWithColoursOff) {
    AddSection("Place", "place.txt", {{"Inn"}});
    options_.UseTableColors = false;
    options_.UseItemColors = false;
    const std::vector<std::string> expected = {
        "<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>",
        "\t<BODY>",
        "\t\t<H1 align=\"center\">Quorvane Generated Scene</h1>",
        "\t\t<TABLE width=100% border=1>",
        "\t\t<TR><TD width=30%><B>Main Lead</B></TD><TD width=70% bgcolor=\"White\"><font "
        "color=\"Black\">Max</FONT></TD></TR>",
        "\t\t<TR><TD width=30%><B>Place</B></TD><TD width=70% align=\"left\" bgcolor=\"White\">Inn</TD></TR>",
        "<TR><TD><B>Number Of Participants In Scene</B></TD><TD bgcolor=\"White\"><font "
        "color=\"Black\">2</font></TD></TR>",
        "\t\t<TR><TD width=30%><B>Scene</B></td><td width=70% bgcolor=\"White\"><font "
        "color=\"Black\">Beach</font></TD></TR>",
        "\t\t<TR><TD width=30%><B>Sexual Act/Situation</B></td><td width=70% bgcolor=\"White\"><font "
        "color=\"Black\"><a href=\"http://search.example/search?q=Hot+tub+%26+wine\" target=\"_blank\">"
        "Hot tub & wine</a></font></TD></TR>",
        "\t\t</TABLE>",
        "</BODY>",
        "</HTML>",
    };
    // Each list has one entry, so the seed cannot change the result. The single-mode entry has
    // neither a number nor a FONT tag and counts as one participant beside the main lead.
    EXPECT_EQ(Generate(5).Lines, expected);
}

TEST_F(SceneGeneratorTest, SexualSituationForEachParticipant) {
    AddSection("Heroes", "heroes.txt", {{"Anna"}});
    options_.Harem = true;
    options_.HaremCount = 3;
    options_.SexualForEach = true;
    options_.UseItemColors = false;
    // Three are wanted but the list has one entry, so the row ends after it. Item colours are off
    // while table colours stay on, which gives black text on the silver cell.
    EXPECT_EQ(Row(Generate(1)),
              "\t\t<TR><TD width=30%><B>Heroes</B></TD><TD width=70% align=\"left\" "
              "bgcolor=\"silver\"><FONT color=\"black\">1.) Anna<I><font color=\"black\">(<a "
              "href=\"http://search.example/search?q=Hot+tub+%26+wine\" target=\"_blank\">Hot tub "
              "& wine</a>)</font></I></FONT><BR></TD></TR>");
    // No separate row, and in single mode no sexual situation at all.
    for (bool harem : {true, false}) {
        // SexualForEach removes the separate row in both modes, but only a harem row has
        // participants to carry the situation in italics.
        options_.Harem = harem;
        const std::string text = Generate(2).Text();
        EXPECT_EQ(text.find("Sexual Act/Situation"), std::string::npos);
        EXPECT_EQ(text.find("<I>") != std::string::npos, harem);
    }
    options_.GenerateSexual = false;
    EXPECT_EQ(Generate(1).Text().find("Hot tub"), std::string::npos);
}

// Two ticked sections of ten entries each: the count divided by two, the remainder dropped; a
// share of 0 handles each section as without the in-total rule.
TEST_F(SceneGeneratorTest, InTotalSharesTheCountAmongSections) {
    struct Case {
        int32_t count;
        size_t each;
        bool inTotalForm; // the in-total break leaves FONT open
        long long participants;
    };
    // A count of 5 gives 5 / 2 = 2 for each section, so 2 + 2 and the main lead make 5. A count of
    // 2 gives one each. For 1 the share is 0, so both sections draw the full count of 1 and the
    // total is again 3.
    const Case cases[] = {{5, 2, true, 5}, {2, 1, true, 3}, {1, 1, false, 3}};
    std::vector<std::string> ten;
    // Ten entries are more than any share here, so a short row can only come from the division.
    for (int i = 0; i < 10; ++i)
        ten.push_back("Person " + std::to_string(i));
    AddSection("A", "a.txt", ten);
    AddSection("B", "b.txt", ten);
    options_.Harem = true;
    options_.InTotal = true;
    for (const Case& c : cases) {
        options_.HaremCount = c.count;
        const SceneDocument doc = Generate(3);
        for (size_t i = 0; i < 2; ++i) {
            const std::string row = Row(doc, i);
            EXPECT_EQ(Participants(row).size(), c.each) << c.count << ": " << row;
            EXPECT_EQ(row.find("</FONT>") == std::string::npos, c.inTotalForm) << c.count << ": " << row;
            if (c.each > 1) {
                EXPECT_NE(row.find("<BR>\n\r<FONT color=\"navy\">2.) "), std::string::npos) << row;
            }
            // The ending checked is 14 characters long and is the same in both forms of the row.
            EXPECT_EQ(row.substr(row.size() - 14), "<BR></TD></TR>") << c.count;
        }
        // Five fixed lines and two section rows come first, which puts the count at index 7.
        EXPECT_EQ(doc.Lines.at(7), CountLine(c.participants)) << c.count;
    }
}

TEST_F(SceneGeneratorTest, EveryEntryCanBeDrawnAndAllAreTakenWhenFewerThanWanted) {
    AddSection("Heroes", "heroes.txt", {{"a", "b", "c"}});
    options_.Harem = true;
    struct Case {
        int32_t count;
        bool inTotal;
    };
    // More wanted than entries, per section and as an in-total share larger or equal to |E|.
    for (const Case c : {Case{4, false}, Case{4, true}, Case{3, true}, Case{3, false}}) {
        options_.HaremCount = c.count;
        options_.InTotal = c.inTotal;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            std::vector<std::string> texts = Participants(Row(Generate(seed)));
            // The order of drawing changes with the seed; sorting leaves just the question of
            // whether all three were taken.
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"})) << c.count << " " << c.inTotal;
        }
    }
}

TEST_F(SceneGeneratorTest, SingleEntryListsGiveThatEntryInEveryMode) {
    AddSection("Heroes", "heroes.txt", {{"Solo"}});
    for (bool harem : {false, true})
        for (bool inTotal : {false, true}) {
            options_.Harem = harem;
            options_.InTotal = inTotal;
            options_.HaremCount = 2;
            const std::string row = Row(Generate(9));
            // The in-total flag makes no difference here. Single mode shows the bare entry as the
            // whole cell, while harem mode numbers it and stops at 1 although two are wanted.
            EXPECT_NE(row.find(harem ? "1.) Solo" : "\">Solo</TD></TR>"), std::string::npos) << row;
            EXPECT_EQ(row.find("2.)"), std::string::npos) << row;
        }
}

TEST_F(SceneGeneratorTest, LastEntriesAndRandomLeadsAreDrawnToo) {
    AddSection("Place", "place.txt", {{"p1", "p2", "p3"}});
    WriteList("situations.txt", {"s1", "s2", "s3"});
    WriteList("sex.txt", {"x1", "x2", "x3"});
    leads_ = {"m1", "m2", "m3"};
    options_.RandomMainLead = true;
    // This index would be out of bounds if it were used, so the test also shows that a random main
    // lead ignores it.
    options_.MainLeadIndex = -1;
    std::set<std::string> seen;
    // Guards against a draw that can never reach the last index. With three entries, missing one
    // of them in 60 even draws has a chance of (2/3)^60, and as the seeds are fixed the result
    // does not vary between runs.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::string text = Generate(seed).Text();
        for (const char* last : {">m3<", ">p3<", ">s3<", ">x3<"})
            if (text.find(last) != std::string::npos)
                seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SceneGeneratorTest, HaremRowNeverRepeatsATextIgnoringCase) {
    // Seven entries but three different texts, since case does not count: Anna, Bert and Cara.
    AddSection("Heroes", "heroes.txt", {{"Anna", "anna", "Bert", "ANNA", "Cara", "bert", "Cara"}});
    // Reads the same file again. Texts used in the first row are free again here, because repeats
    // are ruled out within a row and not across the report.
    AddSection("Again", "heroes.txt");
    options_.Harem = true;
    options_.HaremCount = 10;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        const SceneDocument doc = Generate(seed);
        for (size_t i = 0; i < 2; ++i) {
            // Three different texts: the row stops when nothing new is left.
            const std::vector<std::string> texts = Participants(Row(doc, i));
            ASSERT_EQ(texts.size(), 3u) << Row(doc, i);
            for (size_t a = 0; a < texts.size(); ++a)
                for (size_t b = a + 1; b < texts.size(); ++b)
                    EXPECT_NE(CompareEntries(texts[a], texts[b]), 0) << Row(doc, i);
        }
        // Three participants from each row and the main lead.
        EXPECT_EQ(doc.Lines.at(7), CountLine(7));
    }
}

TEST_F(SceneGeneratorTest, DrawnEmptyEntriesBecomeUnknownInEachSection) {
    // Both sections read the same file: the second starts again from its empty entries.
    AddSection("A", "shared.txt", {{"", "Anna", ""}});
    AddSection("B", "shared.txt");
    // The picture is looked up under the replacement text and not under the empty entry, and the
    // key matches "Unknown" although it is in lower case.
    dir_.Write("Sets/Demo/shared.txt.pic", "[Images]\r\nunknown=ghost.jpg\r\n");
    options_.Harem = true;
    options_.HaremCount = 5;
    const SceneDocument doc = Generate(6);
    // The expected link ends with the start of the FONT tag, so the picture must stand directly in
    // front of the participant.
    const std::string ghost = "<a href=\"file://" + options_.SetDirectory + "ghost.jpg\"><img src=\"file://" +
                              options_.SetDirectory +
                              "ghost.jpg\" width=50 height=50 border=0></a><FONT color=\"";
    for (size_t i = 0; i < 2; ++i) {
        std::vector<std::string> texts = Participants(Row(doc, i));
        std::sort(texts.begin(), texts.end());
        // Both empty entries are placed, so "Unknown" may appear twice in a row although other
        // texts may not repeat.
        EXPECT_EQ(texts, (std::vector<std::string>{"Anna", "Unknown", "Unknown"})) << Row(doc, i);
        size_t pictures = 0;
        for (size_t at = Row(doc, i).find(ghost); at != std::string::npos;
             at = Row(doc, i).find(ghost, at + 1))
            ++pictures;
        EXPECT_EQ(pictures, 2u);
    }
}

TEST_F(SceneGeneratorTest, SingleModeNeverShowsAnEmptyEntry) {
    AddSection("Place", "place.txt", {{"", "", "Inn", ""}});
    // Three of the four entries are empty, so a single draw would often hit one. The row must
    // still show Inn for all these seeds.
    for (uint32_t seed = 1; seed <= 10; ++seed)
        EXPECT_NE(Row(Generate(seed)).find("bgcolor=\"silver\">Inn</TD></TR>"), std::string::npos);
}

// Cases that would redraw forever place what they can and draw nothing more: the rest of the
// report then equals that of a list without the stuck part.
TEST_F(SceneGeneratorTest, StuckSectionsEndWithoutExtraDraws) {
    // Ten situations make the draws after the section visible: one output more or less taken by
    // the stuck section would shift the situation that follows.
    WriteList("situations.txt", {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"});
    struct Case {
        std::vector<std::string> stuck;
        std::vector<std::string> reference;
        bool harem;
        std::string cell; // the row's value cell
    };
    // An empty cell is right in the first and third case; in the second, one spelling is placed
    // and the other two are repeats. An empty list is allowed here because that case uses harem
    // mode, while single mode reports it as an error.
    const Case cases[] = {
        {{"", ""}, {}, false, ""},
        {{"Same", "same", "SAME"}, {"Same"}, true, "<FONT color=\"blue\">1.) ~</FONT><BR>"},
        {{}, {}, true, ""},
    };
    AddSection("Stuck", "stuck.txt");
    options_.HaremCount = 3;
    for (const Case& c : cases) {
        options_.Harem = c.harem;
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            WriteList("stuck.txt", c.stuck);
            const SceneDocument stuck = Generate(seed);
            WriteList("stuck.txt", c.reference);
            // An empty reference list would be an error in single mode, so the section is unticked
            // instead. The comparison then shows that the stuck section took no outputs and added
            // nobody to the count.
            options_.SectionChecked[0] = !c.reference.empty();
            SceneDocument reference = Generate(seed);
            options_.SectionChecked[0] = true;
            SceneDocument rest = stuck;
            const std::string row = Row(stuck);
            // Removes the row under test, which was checked by itself. An unticked section has no
            // row, so the reference loses one only when its list has entries.
            rest.Lines.erase(rest.Lines.begin() + 5);
            if (!c.reference.empty())
                reference.Lines.erase(reference.Lines.begin() + 5);
            const std::string head = "\t\t<TR><TD width=30%><B>Stuck</B></TD><TD width=70% align=\"left\" "
                                     "bgcolor=\"silver\">";
            std::string cell = c.cell;
            // Which of the three spellings is drawn depends on the seed, so it is taken from the
            // row itself.
            if (const size_t at = cell.find('~'); at != std::string::npos)
                cell.replace(at, 1, Participants(row).at(0));
            EXPECT_EQ(row, head + cell + "</TD></TR>");
            EXPECT_EQ(rest.Lines, reference.Lines) << seed;
        }
    }
}

TEST_F(SceneGeneratorTest, PictureLinkInFrontOfTheDrawnEntry) {
    AddSection("Heroes", "heroes.txt", {{"Anna"}});
    // The key differs from the entry in case and must still match. The blank in the file name goes
    // into the link unchanged.
    dir_.Write("Sets/Demo/heroes.txt.pic", "[Images]\r\nANNA=anna pic.jpg\r\n");
    const std::string link = "<a href=\"file://" + options_.SetDirectory +
                             "anna pic.jpg\"><img src=\"file://" + options_.SetDirectory +
                             "anna pic.jpg\" width=50 height=50 border=0></a>";
    EXPECT_NE(Row(Generate(1)).find("bgcolor=\"silver\">" + link + "Anna</TD></TR>"), std::string::npos);
    options_.Harem = true;
    // In harem mode the link stands before the FONT tag, outside the coloured and numbered text.
    EXPECT_NE(Row(Generate(1)).find("bgcolor=\"silver\">" + link + "<FONT color=\"blue\">1.) Anna"),
              std::string::npos);
}

TEST_F(SceneGeneratorTest, EntriesGoInUnescapedAndListsAreReadAtEachGeneration) {
    AddSection("Heroes", "heroes.txt", {{"<b>Anna</b> & co"}});
    // List entries may hold HTML of their own, so escaping them would change the reports of such
    // sets.
    EXPECT_NE(Row(Generate(1)).find("\"><b>Anna</b> & co</TD>"), std::string::npos);
    WriteList("heroes.txt", {"Bert"});
    EXPECT_NE(Row(Generate(1)).find("\">Bert</TD>"), std::string::npos);
}

TEST_F(SceneGeneratorTest, NoTickedSectionCountsOnlyTheMainLead) {
    // This file does not exist, so the test would fail with an error if the list of an unticked
    // section were opened.
    AddSection("Heroes", "missing.txt");
    options_.SectionChecked[0] = false;
    options_.GenerateSetting = false; // does not leave out the Scene row
    EXPECT_EQ(Generate(1).Lines, Document({CountLine(1)}));
}

TEST_F(SceneGeneratorTest, SeededGenerationsRepeatAndTheSequenceContinues) {
    std::vector<std::string> many;
    // Five of 50 entries can be drawn in over 250 million orders, so two equal scenes in a row
    // would point to a source that started again.
    for (int i = 0; i < 50; ++i)
        many.push_back(std::string("e").append(std::to_string(i)));
    AddSection("A", "a.txt", many);
    options_.Harem = true;
    options_.HaremCount = 5;
    EXPECT_EQ(Generate(77).Text(), Generate(77).Text());
    RandomSource random(77);
    const std::string first = GenerateScene(options_, set_, leads_, random).Text();
    // The second scene carries on with the outputs after those of the first, as both calls share
    // one source.
    EXPECT_NE(GenerateScene(options_, set_, leads_, random).Text(), first);
}

TEST_F(SceneGeneratorTest, ErrorsNameTheFileOrTheIndex) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string message;
    };
    const std::string missing = Path("missing.txt");
    // The index in a message is the one that was asked for. Drawing from an empty list asks for 0,
    // because DrawIndex(0) gives 0, and a chosen main lead is reported as given, even when it is
    // -1.
    const Case cases[] = {
        {"missing section file", [this] { AddSection("S", "missing.txt"); },
         "Unable to open file \"" + missing + "\""},
        {"missing situation file", [this, &missing] { set_.SituationFilename = missing; },
         "Unable to open file \"" + missing + "\""},
        {"missing sexual file", [this, &missing] { set_.SexFilename = missing; },
         "Unable to open file \"" + missing + "\""},
        {"empty situation list", [this] { WriteList("situations.txt", {}); }, "List index (0) out of bounds"},
        {"empty sexual list", [this] { WriteList("sex.txt", {}); }, "List index (0) out of bounds"},
        {"empty sexual list for each participant",
         [this] {
             // The list for the situations is empty but the section has an entry, so the failure
             // comes from drawing a situation for that participant.
             WriteList("sex.txt", {});
             options_.GenerateSexual = true;
             options_.SexualForEach = true;
             options_.Harem = true;
             AddSection("S", "s.txt", {{"a"}});
         },
         "List index (0) out of bounds"},
        {"empty single-mode section", [this] { AddSection("S", "s.txt", std::vector<std::string>{}); },
         "List index (0) out of bounds"},
        {"no main lead chosen", [this] { options_.MainLeadIndex = -1; }, "List index (-1) out of bounds"},
        {"main lead past the entries", [this] { options_.MainLeadIndex = 1; },
         "List index (1) out of bounds"},
        {"no main-lead entries", [this] { leads_.clear(); }, "List index (0) out of bounds"},
        {"no main-lead entries to draw from",
         [this] {
             leads_.clear();
             options_.RandomMainLead = true;
         },
         "List index (0) out of bounds"},
    };
    // Sections added by a case live in both options_ and set_, so both are put back together
    // before the next case.
    const SceneOptions options = options_;
    const TSetsRecord set = set_;
    for (const Case& c : cases) {
        options_ = options;
        set_ = set;
        leads_ = {"Max"};
        // The files stay in the folder between cases, so the lists that a case may empty are
        // written again. No case may create missing.txt, since three of them need it to be absent.
        WriteList("sex.txt", {"Hot tub & wine"});
        WriteList("situations.txt", {"Beach"});
        c.arrange();
        EXPECT_EQ(ErrorOf(), c.message) << c.what;
    }
}
