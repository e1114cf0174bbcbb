// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/CreateSet.h"

#include "AuthoringFixture.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetContentsLoad.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace quorvane {
namespace {

// Exercises the creation of a set: CreateSet writing definition, lists and index line, CheckNewSet
// naming the first obstacle in an input, and SuggestListFileName turning section names into file
// names. The tests start from the valid input built here and mostly change one detail of it.
// Successful runs are compared with the exact files and bytes on disk, and refused ones with the
// state before the call, since a refusal must leave nothing behind.
NewSetInput OneSection() {
    return {"Fantasy", "male.txt", "sex.txt", "sit.txt", {{"Elves", "elves.txt"}}};
}

TEST(CreateSetTest, OneSectionGivesFiveFilesAndAnIndexLine) {
    test::Installation inst;
    inst.WriteIndex({"Noir"});

    const std::string path = CreateSet(inst.SetsDir, OneSection());

    EXPECT_EQ(path, inst.SetsDir + "Fantasy/Fantasy.set");
    // The whole installation is listed, so a leftover working file would fail this as surely as a
    // missing list.
    EXPECT_EQ(inst.Temp.Files(),
              (std::vector<std::string>{"Sets/Fantasy/Fantasy.set", "Sets/Fantasy/elves.txt",
                                        "Sets/Fantasy/male.txt", "Sets/Fantasy/sex.txt",
                                        "Sets/Fantasy/sit.txt", "sets_info.sets"}));
    EXPECT_EQ(inst.ReadIndex(), test::CrLf({"Noir", "Fantasy"}));
    // NumberOfSets holds the index of the last section rather than a count: one section gives 0,
    // and two give 1 in the shared file test below.
    EXPECT_EQ(
        inst.ReadSetFile("Fantasy/Fantasy.set"),
        "[Main]\r\nSetName=Fantasy\r\nNumberOfSets=0\r\nMaleFilename=male.txt\r\nSexFilename=sex.txt\r\n"
        "SituationFilename=sit.txt\r\n\r\n[Sections]\r\nItem0=Elves\r\nFilename0=elves.txt\r\n\r\n"
        "[Options]\r\n");
    // The options section is there to be filled in; empty, the set has none.
    EXPECT_EQ(LoadSetContents(inst.SetsDir, path).Options, SetOptions{});
    // A new list is not a file of zero bytes but one empty line, a single CR LF.
    for (const char* list : {"male.txt", "sex.txt", "sit.txt", "elves.txt"})
        EXPECT_EQ(inst.ReadSetFile(std::string("Fantasy/") + list), "\r\n") << list;
}

TEST(CreateSetTest, TwoSectionsMayShareOneFile) {
    test::Installation inst;
    inst.WriteIndex({});
    NewSetInput in = OneSection();
    // Both sections use the same spelling of one name, which makes it one list. The second section
    // has no name, to show that it still gets its Filename line.
    in.Sections = {{"Elves", "folk.txt"}, {"", "folk.txt"}};

    CreateSet(inst.SetsDir, in);

    const std::string def = inst.ReadSetFile("Fantasy/Fantasy.set");
    EXPECT_NE(def.find("NumberOfSets=1\r\n"), std::string::npos);
    EXPECT_NE(def.find("[Sections]\r\nItem0=Elves\r\nFilename0=folk.txt\r\nFilename1=folk.txt\r\n"),
              std::string::npos); // an unnamed section has no Item line
    // The shared list holds one CR LF, not two, so it was written once and not appended to for the
    // second section.
    EXPECT_EQ(inst.ReadSetFile("Fantasy/folk.txt"), "\r\n");
    EXPECT_EQ(inst.Temp.Files().size(), 6u); // four files, the definition and the index
}

// Refused under the installation lock before anything is written, the index included; once
// the input is fixed the same set can be created.
TEST(CreateSetTest, RefusedCreationWritesNothingAndCanBeRetried) {
    // Each case puts a different obstacle in place before the same valid input is used. Those with
    // retry set are blocked by a file name, which another input can avoid; the other two are
    // blocked by the set name or by the missing index.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // installation as their argument.
        void (*prepare)(const test::Installation&);
        bool retry; // a fixed input creates the set
    } cases[] = {
        {"a folder where a list goes",
         [](const test::Installation& inst) { inst.WriteSetFile("Fantasy/sex.txt/blocker", "x"); }, true},
        {"earlier lists of a leftover folder",
         [](const test::Installation& inst) {
             // A file below sex.txt makes sex.txt a folder, so no list can be written under that
             // name.
             inst.WriteSetFile("Fantasy/sex.txt/blocker", "x");
             inst.WriteSetFile("Fantasy/male.txt", "Sam\r\n");
         },
         true},
        {"the last section list blocked",
         [](const test::Installation& inst) { inst.WriteSetFile("Fantasy/elves.txt/blocker", "x"); }, true},
        {"created meanwhile by another program",
         [](const test::Installation& inst) { inst.WriteSetFile("FANTASY/FANTASY.set", "[Main]\r\n"); },
         false},
        {"no set index", [](const test::Installation& inst) { std::remove(inst.IndexFile.c_str()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installation for each case keeps one obstacle from affecting the next.
        test::Installation inst;
        inst.WriteIndex({"Noir"});
        c.prepare(inst);
        // The snapshot is taken after prepare, so it includes the obstacle itself and the
        // comparison below covers just what CreateSet did.
        const auto before = inst.Temp.Contents();

        EXPECT_THROW(CreateSet(inst.SetsDir, OneSection()), QuorvaneError);

        // Contents are compared as well as names, so an index line added and left behind, or an
        // overwritten male.txt, would show up.
        EXPECT_EQ(inst.Temp.Contents(), before);
        if (c.retry) {
            // One corrected input serves the three retry cases: sex2.txt avoids the folder at
            // sex.txt, and elves2.txt the one at elves.txt. In the second case the leftover
            // male.txt keeps its name and does not stop the creation.
            NewSetInput fixed = OneSection();
            fixed.SexFilename = "sex2.txt";
            fixed.Sections[0].Filename = "elves2.txt";
            EXPECT_EQ(CreateSet(inst.SetsDir, fixed), inst.SetsDir + "Fantasy/Fantasy.set");
            EXPECT_EQ(inst.ReadSetFile("Fantasy/sex2.txt"), "\r\n");
            // Fantasy is listed exactly once, which shows that the refused attempt left no line in
            // the index.
            EXPECT_EQ(inst.ReadIndex(), test::CrLf({"Noir", "Fantasy"}));
        }
    }
}

TEST(CreateSetTest, RefusalRemovesNoFolderAndCreatesNone) {
    test::Installation inst;
    NewSetInput in = OneSection();
    in.Sections.push_back({"Orcs", "orcs.txt"});
    // The name orcs.txt/x would need orcs.txt to be a folder, while the section before it uses
    // orcs.txt as a file.
    in.Sections.push_back({"Trolls", "orcs.txt/x"});
    // This folder does not exist yet, so the test can see whether a refused call creates it.
    const std::string setsDir = inst.SetsDir + "more/";

    EXPECT_THROW(CreateSet(setsDir, in), QuorvaneError);

    EXPECT_TRUE(inst.Temp.Files().empty());
    // Files() lists files but not folders, as the first test shows, so an empty folder left behind
    // needs this check of its own.
    EXPECT_FALSE(DirectoryExists(setsDir));
}

TEST(CreateSetTest, ListFileNamesAreSuggestedFromSectionNames) {
    // Blanks around the name are dropped, each character that file names cannot hold on common
    // systems becomes an underscore, and .txt is added. So "Royal Court" keeps its inner blank,
    // and the slash, colon and both quotes in the third name become four underscores. Where no
    // usable name remains, as for blanks alone or "..", the suggestion is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Elves", "Elves.txt"},
        {"  Royal Court ", "Royal Court.txt"},
        {"Wives/Husbands: \"both\"", "Wives_Husbands_ _both_.txt"},
        {"a\\b*c?d<e>f|g", "a_b_c_d_e_f_g.txt"},
        {"", ""},
        {"   ", ""},
        {"..", ""},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(SuggestListFileName(name), file) << name;
}

// One way to spoil a valid input, with the problem that CheckNewSet has to report for it.
struct ProblemCase {
    const char* what;
    void (*change)(NewSetInput&);
    NewSetField field;
    // Counted from zero, or -1 when the problem is not in a section. Messages count from one, so
    // index 1 appears there as "section 2".
    int section;
    // Without a value, only the field and the section are compared and the wording is left open.
    std::optional<std::string> message;
};

TEST(CreateSetTest, CheckRefusesWhatCannotBeCreated) {
    const ProblemCase cases[] = {
        {"empty name", [](NewSetInput& in) { in.SetName = ""; }, NewSetField::SetName, -1,
         "Please enter a set name."},
        {"path in name", [](NewSetInput& in) { in.SetName = "../x"; }, NewSetField::SetName, -1,
         "The set name \"../x\" cannot be used: it must not contain \"\\\", \"/\" or \":\" and must not be "
         "\".\" or "
         "\"..\"."},
        {"dot dot", [](NewSetInput& in) { in.SetName = ".."; }, NewSetField::SetName, -1, std::nullopt},
        {"listed in index", [](NewSetInput& in) { in.SetName = "NOIR"; }, NewSetField::SetName, -1,
         "A set named \"NOIR\" already exists. Please choose another name."},
        {"definition on disk", [](NewSetInput& in) { in.SetName = "unlisted"; }, NewSetField::SetName, -1,
         std::nullopt},
        {"empty male", [](NewSetInput& in) { in.MaleFilename = ""; }, NewSetField::MaleFilename, -1,
         "Please enter the main lead filename."},
        {"folder in sex", [](NewSetInput& in) { in.SexFilename = "a\\b"; }, NewSetField::SexFilename, -1,
         std::nullopt},
        {"colon in situation", [](NewSetInput& in) { in.SituationFilename = "c:x"; },
         NewSetField::SituationFilename, -1, std::nullopt},
        {"staged file's name", [](NewSetInput& in) { in.Sections[0].Filename = ".qvtx1"; },
         NewSetField::Sections, 0,
         "The filename of section 1 \".qvtx1\" is a name Quorvane keeps for its own files. Please choose "
         "another name."},
        {"journal's name", [](NewSetInput& in) { in.SetName = ".quorvane.journal"; }, NewSetField::SetName,
         -1,
         "The set name \".quorvane.journal\" cannot be used: it is a name Quorvane keeps for its own files."},
        {"definition's name", [](NewSetInput& in) { in.MaleFilename = "FANTASY.set"; },
         NewSetField::MaleFilename, -1,
         "The main lead filename \"FANTASY.set\" is the name of the set's definition file. Please choose "
         "another "
         "name."},
        {"empty section file",
         [](NewSetInput& in) {
             // The added section is the faulty one, so the problem must point to index 1 and not
             // to the valid section before it.
             in.Sections.push_back({"Orcs", ""});
         },
         NewSetField::Sections, 1, "Please enter the filename of section 2."},
        {"section file leaves", [](NewSetInput& in) { in.Sections[0].Filename = "../../etc"; },
         NewSetField::Sections, 0, std::nullopt},
        // The definition file reads values trimmed and unquoted: such names could never load.
        {"blank before name", [](NewSetInput& in) { in.SetName = " Fantasy"; }, NewSetField::SetName, -1,
         "The set name \" Fantasy\" cannot be used: it must not begin or end with a blank, be enclosed in "
         "quotes or hold a NUL character."},
        {"tab after name", [](NewSetInput& in) { in.SetName = "Fantasy\t"; }, NewSetField::SetName, -1,
         std::nullopt},
        {"quoted name", [](NewSetInput& in) { in.SetName = "\"Fantasy\""; }, NewSetField::SetName, -1,
         std::nullopt},
        {"NUL in name", [](NewSetInput& in) { in.SetName = std::string("Fan\0tasy", 8); },
         NewSetField::SetName, -1, std::nullopt},
        {"blank after male", [](NewSetInput& in) { in.MaleFilename = "male.txt "; },
         NewSetField::MaleFilename, -1, std::nullopt},
        {"quoted situation", [](NewSetInput& in) { in.SituationFilename = "'sit.txt'"; },
         NewSetField::SituationFilename, -1, std::nullopt},
        {"blank before section file", [](NewSetInput& in) { in.Sections[0].Filename = " elves.txt"; },
         NewSetField::Sections, 0, std::nullopt},
        // The staged files have short names of their own; the definition file adds ".set".
        {"name too long", [](NewSetInput& in) { in.SetName = std::string(252, 'n'); }, NewSetField::SetName,
         -1,
         "The set name \"" + std::string(252, 'n') +
             "\" cannot be used: it is 252 bytes long, and the file system holds at most 251 here."},
        {"section file too long", [](NewSetInput& in) { in.Sections[0].Filename = std::string(256, 'f'); },
         NewSetField::Sections, 0, std::nullopt},
        {"two names of one file",
         [](NewSetInput& in) {
             // The two names differ only in case and count as one file. The later section is the
             // one reported.
             in.Sections.push_back({"Orcs", "ELVES.txt"});
         },
         NewSetField::Sections, 1,
         "The filename of section 1 \"elves.txt\" and the filename of section 2 \"ELVES.txt\" would name one "
         "file. Please choose another name."},
        {"detail and section of one file", [](NewSetInput& in) { in.Sections[0].Filename = "Male.TXT"; },
         NewSetField::Sections, 0, std::nullopt},
        {"a folder where a list goes", [](NewSetInput& in) { in.SexFilename = "folder"; },
         NewSetField::SexFilename, -1, "The sexual filename \"folder\" cannot be used: it is a folder."},
    };
    test::Installation inst;
    // This set is on disk but not in the index below, so the case "unlisted" can be refused only
    // because of its definition file. The different case of the name must not hide it.
    inst.WriteSetFile("Unlisted/Unlisted.set", "[Main]\r\n");
    // This makes "folder" a folder inside Fantasy, for the last case. Fantasy itself stays
    // available, because it has no definition file.
    inst.WriteSetFile("Fantasy/folder/x", "");
    // The case "NOIR" has to match this line in spite of its capitals.
    const std::vector<std::string> index{"Noir"};

    // The unchanged input must pass first; otherwise a case below could be refused for something
    // other than its own change.
    EXPECT_FALSE(CheckNewSet(inst.SetsDir, index, OneSection()).has_value());
    // The longest names that fit; one name used twice is one list.
    NewSetInput longest = OneSection();
    // The definition adds the four bytes of ".set" to the set name, so 251 gives a file name of
    // 255 bytes, while the 252 of the refused case would give 256.
    longest.SetName = std::string(251, 'n');
    // List names are used as they are, without an added ending, so they may take all 255 bytes.
    longest.Sections[0].Filename = std::string(255, 'f');
    // The same spelling twice is accepted as a shared list, unlike the refused pair elves.txt and
    // ELVES.txt.
    longest.Sections.push_back({"Again", longest.Sections[0].Filename});
    EXPECT_FALSE(CheckNewSet(inst.SetsDir, index, longest).has_value());
    for (const ProblemCase& c : cases) {
        // Each case changes its own copy of the valid input, so changes do not add up.
        NewSetInput in = OneSection();
        c.change(in);
        auto problem = CheckNewSet(inst.SetsDir, index, in);
        // An assertion that ends the test is needed here, because the lines below dereference the
        // result.
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_EQ(problem->Field, c.field) << c.what;
        EXPECT_EQ(problem->Section, c.section) << c.what;
        if (c.message) {
            EXPECT_EQ(problem->Message, *c.message) << c.what;
        }
    }
}

} // namespace
} // namespace quorvane
