// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::SameBytes;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

// One section as MakeSet lays it out: Name becomes the ItemN value, File the FilenameN value
// relative to the set's own folder, and List the content of that file. N is the position in the
// vector, so order matters.
struct SectionSpec {
    std::string Name;
    std::string File;
    Lines List;
};

// A set laid out as the wizard and the editor leave it.
void MakeSet(const TempDir& inst, const std::string& name, const std::vector<SectionSpec>& sections,
             const std::array<Lines, 3>& details) {
    const std::string dir = inst / ("Sets/" + name + "/");
    inst.MakeDir("Sets/" + name);
    TIniFile def(dir + name + ".set");
    def.WriteString("Main", "SetName", name);
    // NumberOfSets holds the highest section index, not the count: four sections give 3 and an
    // empty vector gives -1. The cast comes before the subtraction so that the empty case is
    // computed in signed arithmetic instead of wrapping around.
    def.WriteInteger("Main", "NumberOfSets", static_cast<int32_t>(sections.size()) - 1);
    const char* detailFiles[3] = {"Male.txt", "Sex.txt", "Situation.txt"};
    const char* detailKeys[3] = {"MaleFilename", "SexFilename", "SituationFilename"};
    // One index ties detailKeys, detailFiles and the caller's details together: 0 is Male, 1 is
    // Sex, 2 is Situation. Reordering one of them alone would store a list under another list's
    // key.
    for (int i = 0; i < 3; ++i) {
        def.WriteString("Main", detailKeys[i], detailFiles[i]);
        SaveListFile(dir + detailFiles[i], details[i]);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        def.WriteString("Sections", "Item" + std::to_string(i), sections[i].Name);
        def.WriteString("Sections", "Filename" + std::to_string(i), sections[i].File);
        SaveListFile(dir + sections[i].File, sections[i].List);
    }
}

// Expects MakeSet's layout, where the folder and the definition file share the set's name. The
// extension is always asked for in lower case, also for sets that an import created with ".Set".
SetContents Load(const TempDir& inst, const std::string& name) {
    return LoadSetContents(inst / "Sets/", inst / ("Sets/" + name + "/" + name + ".set"));
}

Installation At(const TempDir& dir) {
    return Installation{dir.Path()};
}

// Entries that a careless reader of key=value text would damage. The export numbers list entries,
// so "a=b=c" travels as "3=a=b=c" and has to be split at the first '='. The others check that
// blanks at either end, empty entries, long entries and bytes that are not valid UTF-8 survive. In
// the hex escapes, the blank after \xe9 and \xa9 ends the escape; a hex digit there would become
// part of it.
const Lines kTrickyLines = {"plain",
                            "",
                            "a=b=c",
                            "[not a header]",
                            ";not a comment",
                            "  padded  ",
                            std::string(300, 'x'),
                            "caf\xe9 in Windows-1252",
                            "caf\xc3\xa9 in UTF-8"};

} // namespace

// Pins the exact text of an export for the two smallest values of NumberOfSets. With 0 there is
// one section; with -1 the [Filenames] and [SectionNames] blocks and the list block disappear
// altogether, while the three detail blocks stay, each with Count=0.
TEST(ExportSet, LayoutsForOneSectionAndForNone) {
    struct Case {
        const char* what;
        int32_t numberOfSets;
        std::string expected;
    };
    const Case cases[] = {
        {"N = 0", 0,
         CrLf({"[Import File]",
               "SetName=Tiny",
               "NumberOfSets=0",
               "MaleFilename=male.txt",
               "SexFilename=sex.txt",
               "SituationFilename=situation.txt",
               "",
               "[Filenames]",
               "Filename0=people.txt",
               "",
               "[SectionNames]",
               "Name0=People",
               "",
               "[people.txt]",
               "Count=0",
               "",
               "[Male]",
               "Count=0",
               "",
               "[Sex]",
               "Count=0",
               "",
               "[Situation]",
               "Count=0",
               ""})},
        {"N = -1", -1,
         CrLf({"[Import File]", "SetName=Tiny", "NumberOfSets=-1", "MaleFilename=male.txt",
               "SexFilename=sex.txt", "SituationFilename=situation.txt", "", "[Male]", "Count=0", "", "[Sex]",
               "Count=0", "", "[Situation]", "Count=0", ""})},
    };
    for (const auto& c : cases) {
        TempDir dir;
        SetContents set;
        set.SetName = "Tiny";
        set.NumberOfSets = c.numberOfSets;
        // Full paths go in, but the expected text has bare names such as "male.txt": the folder of
        // the exporting machine must not end up in the exchange file.
        set.DetailFilenames = {dir / "Sets/Tiny/male.txt", dir / "Sets/Tiny/sex.txt",
                               dir / "Sets/Tiny/situation.txt"};
        // Section 0 is filled in for the -1 case too. Its absence from that expected text shows
        // that NumberOfSets decides what is written, not which fields hold something.
        set.SectionNames[0] = "People";
        set.SectionFilenames[0] = dir / "Sets/Tiny/people.txt";
        ExportSet(dir / "tiny.qimpf", set);
        EXPECT_EQ(dir.Read("tiny.qimpf"), c.expected) << c.what;
    }
}

// The two paths differ in folder and in letter case, yet both reduce to the same block name,
// because block names are compared without regard to case. The result is one block with the header
// spelling of the first list and the entries of the last.
TEST(ExportSet, ListsSharingAFileNameShareOneSection) {
    TempDir dir;
    SetContents set;
    set.SetName = "S";
    // Highest index 1, so sections 0 and 1 are exported.
    set.NumberOfSets = 1;
    set.SectionFilenames = {"one/same.txt", "two/SAME.txt"};
    set.SectionLists[0] = {"first"};
    set.SectionLists[1] = {"second", "list"};
    set.DetailLists[0] = {"lead"};
    set.DetailFilenames = {"Male.txt", "Sex.txt", "Sit.txt"};
    ExportSet(dir / "s.qimpf", set);
    const std::string text = dir.Read("s.qimpf");
    EXPECT_NE(text.find("[same.txt]\r\nCount=2\r\n1=second\r\n2=list\r\n\r\n"), std::string::npos) << text;
    // The closing bracket limits the search to block headers. The name SAME.txt may still appear
    // as a value in [Filenames].
    EXPECT_EQ(text.find("SAME.txt]"), std::string::npos) << text;
    // Detail blocks have fixed names, so this one is [Male] and not [Male.txt].
    EXPECT_NE(text.find("[Male]\r\nCount=1\r\n1=lead\r\n"), std::string::npos) << text;
}

TEST(ExportSet, ExportingTwiceGivesIdenticalFilesAndDropsWhatWasThere) {
    TempDir inst;
    MakeSet(inst, "Fables", {{"Beasts", "beasts.txt", kTrickyLines}, {"Places", "places.lst", {"inn"}}},
            {Lines{"fox", "crow"}, Lines{}, Lines{"forest"}});
    const SetContents set = Load(inst, "Fables");
    // Two kinds of leftovers: a block the export does not know, and a key in a block it does
    // write. The new [Male] has two entries, so an export that merged into the old file would
    // replace Count but leave "9=stale" behind.
    inst.Write("out.qimpf", CrLf({"[Stale]", "old=1", "[Male]", "Count=9", "9=stale"}));
    ExportSet(inst / "out.qimpf", set);
    const std::string first = inst.Read("out.qimpf");
    EXPECT_EQ(first.find("Stale"), std::string::npos);
    EXPECT_EQ(first.find("9=stale"), std::string::npos);
    // This time the target is the export's own output, so anything appended or kept from the first
    // run would show up as a difference.
    ExportSet(inst / "out.qimpf", set);
    EXPECT_TRUE(SameBytes(inst.Read("out.qimpf"), first));
}

TEST(ExportSet, UnwritableDestinationReachesTheCaller) {
    TempDir dir;
    // A regular file used as a folder makes creation fail whatever rights the test runs with,
    // which a read-only folder would not do for a privileged user. The end of the expected message
    // is the system's own text for that error.
    dir.Write("file.txt", "x");
    SetContents set;
    const std::string path = dir / "file.txt/out.qimpf";
    try {
        ExportSet(path, set);
        FAIL() << "no error";
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + path + "\": Not a directory");
    }
}

TEST(ImportSet, RoundTripRecreatesTheSetByteForByte) {
    TempDir from;
    // Beyond the tricky entries, this covers a list of three empty lines, which must come back as
    // three entries and not as none, and a section with neither a name nor entries.
    const std::vector<SectionSpec> sections = {{"Beasts", "beasts.txt", kTrickyLines},
                                               {"Two", "two.txt", {"a", "b"}},
                                               {"Three", "three.txt", {"", "", ""}},
                                               {"", "unnamed.txt", {}}};
    // The last detail list imitates the format itself. Its entries travel as "2==" and
    // "3=Count=3", so the number in front keeps the third from being taken for the block's Count
    // key.
    MakeSet(from, "Fables", sections, {Lines{"fox", "crow"}, Lines{}, Lines{"forest", "=", "Count=3"}});
    ExportSet(from / "fables.qimpf", Load(from, "Fables"));
    const std::string exchange = from.Read("fables.qimpf");

    TempDir to;
    to.Write("sets_info.sets", CrLf({"Other"}));
    to.Write("x/fables.qimpf", exchange);
    // The callback agrees to everything, so a needless question would not change the outcome.
    // Counting the calls is what shows that a new set is imported without asking.
    int asked = 0;
    const ImportResult r = ImportSet(to / "x/fables.qimpf", At(to), [&](const std::string&) {
        ++asked;
        return true;
    });
    EXPECT_EQ(r.Outcome, ImportResult::Status::Imported);
    EXPECT_EQ(r.FileName, "fables.qimpf");
    EXPECT_EQ(r.SetName, "Fables");
    EXPECT_TRUE(r.AddedToIndex);
    EXPECT_EQ(r.SetIndexLines, (Lines{"Other", "Fables"}));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ImportSuccessMessage(r), "fables.qimpf\n\rFile Imported Sucessfully");

    EXPECT_EQ(to.Read("sets_info.sets"), CrLf({"Other", "Fables"}));
    EXPECT_TRUE(SameBytes(to.Read("x/fables.qimpf"), exchange));
    // The import names a new definition file with ".Set", whereas MakeSet uses ".set". The
    // contents must still be equal.
    EXPECT_EQ(to.Read("Sets/Fables/Fables.Set"), from.Read("Sets/Fables/Fables.set"));
    // Together with the section files added below, this is the complete content of the target
    // folder, so the comparison also catches stray files. It depends on order, hence the sort
    // before it.
    Lines expectedFiles = {"Sets/Fables/Fables.Set",    "Sets/Fables/Male.txt", "Sets/Fables/Sex.txt",
                           "Sets/Fables/Situation.txt", "sets_info.sets",       "x/fables.qimpf"};
    for (const auto& s : sections) {
        EXPECT_TRUE(SameBytes(to.Read("Sets/Fables/" + s.File), from.Read("Sets/Fables/" + s.File)))
            << s.File;
        expectedFiles.push_back("Sets/Fables/" + s.File);
    }
    for (const char* f : {"Male.txt", "Sex.txt", "Situation.txt"})
        EXPECT_TRUE(
            SameBytes(to.Read(std::string("Sets/Fables/") + f), from.Read(std::string("Sets/Fables/") + f)))
            << f;
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(to.Files(), expectedFiles);
    EXPECT_EQ(LoadListFile(to / "Sets/Fables/two.txt").size(), 2u);
}

TEST(ImportSet, ExistingSetIsReplacedOnlyWhenConfirmed) {
    TempDir inst;
    // The index spells the name in lower case while the set is "Fables". The import has to treat
    // both as the same set, or the index would gain a second line for it.
    inst.Write("sets_info.sets", CrLf({"fables"}));
    // The set as an older, larger version left it, its definition file named by the wizard.
    MakeSet(inst, "Fables", {{"Old", "beasts.txt", {"old"}}, {"Gone", "gone.txt", {"gone"}}},
            {Lines{"old lead"}, Lines{}, Lines{}});
    TempDir src;
    MakeSet(src, "Fables", {{"Beasts", "beasts.txt", {"new", "lines"}}},
            {Lines{"fox"}, Lines{"s"}, Lines{"t"}});
    ExportSet(inst / "f.qimpf", Load(src, "Fables"));

    struct Case {
        const char* what;
        ConfirmReplace confirm;
    };
    // A null callback counts as a refusal: without anyone to confirm, an existing set is left
    // alone instead of being overwritten.
    const Case refusals[] = {
        {"answered No", [](const std::string&) { return false; }},
        {"nobody to ask", nullptr},
    };
    for (const auto& c : refusals) {
        // Taken anew for each case, so that a change made by one refusal is not blamed on the
        // next.
        const auto before = inst.Contents();
        const ImportResult r = ImportSet(inst / "f.qimpf", At(inst), c.confirm);
        EXPECT_EQ(r.Outcome, ImportResult::Status::Declined) << c.what;
        EXPECT_EQ(inst.Contents(), before) << c.what;
    }

    Lines asked;
    // Collecting the questions in a list checks both the wording and that the question is put
    // exactly once.
    const ImportResult r = ImportSet(inst / "f.qimpf", At(inst), [&](const std::string& name) {
        asked.push_back(ReplaceSetQuestion(name));
        return true;
    });
    EXPECT_EQ(asked,
              Lines{"A set named \"Fables\" already exists. Replace its lists with the imported ones?"});
    EXPECT_EQ(r.Outcome, ImportResult::Status::Imported);
    EXPECT_FALSE(r.AddedToIndex);
    EXPECT_EQ(inst.Read("sets_info.sets"), CrLf({"fables"}));
    // Updated in place: no second definition file, keys above the new count left as they were.
    EXPECT_FALSE(inst.Exists("Sets/Fables/Fables.Set"));
    // With NumberOfSets=0 just section 0 is in use. Item1 and Filename1 remain as text, but lie
    // above the highest index.
    EXPECT_EQ(inst.Read("Sets/Fables/Fables.set"),
              CrLf({"[Main]", "SetName=Fables", "NumberOfSets=0", "MaleFilename=Male.txt",
                    "SexFilename=Sex.txt", "SituationFilename=Situation.txt", "", "[Sections]",
                    "Item0=Beasts", "Filename0=beasts.txt", "Item1=Gone", "Filename1=gone.txt"}));
    // beasts.txt exists on both sides and is replaced as a whole. gone.txt belongs to the section
    // that dropped out, and the import does not delete it.
    EXPECT_EQ(inst.Read("Sets/Fables/beasts.txt"), CrLf({"new", "lines"}));
    EXPECT_EQ(inst.Read("Sets/Fables/gone.txt"), CrLf({"gone"}));
    EXPECT_EQ(inst.Read("Sets/Fables/Male.txt"), CrLf({"fox"}));
}

TEST(ImportSet, RefusedFilesWriteNothing) {
    // Builds a file that is acceptable apart from the field a case spoils. It names two section
    // files, so n = "1" fits and "2" asks for a Filename2 that is not there.
    auto exchange = [](const std::string& setName, const std::string& n, const std::string& male,
                       const std::string& section0) {
        return CrLf({"[Import File]", "SetName=" + setName, "NumberOfSets=" + n, "MaleFilename=" + male,
                     "SexFilename=s.txt", "SituationFilename=t.txt", "", "[Filenames]",
                     "Filename0=" + section0, "Filename1=b.txt", "", "[Male]", "Count=1", "1=x", ""});
    };
    struct Case {
        const char* what;
        std::string file;
        std::string offending; // must appear in the message
    };
    // The set name becomes a folder below Sets and the file names are placed inside that folder,
    // so names such as ".." or "../m.txt" would lead out of it. In the last case, 0 is a valid
    // section but 2 lies past the highest index 1, and one bad number is enough to refuse the
    // whole file.
    const Case cases[] = {
        {"set name ..", exchange("..", "1", "m.txt", "a.txt"), "\"..\""},
        {"set name .", exchange(".", "1", "m.txt", "a.txt"), "\".\""},
        {"set name with \\", exchange("a\\b", "1", "m.txt", "a.txt"), "\"a\\b\""},
        {"set name with /", exchange("../../escape", "1", "m.txt", "a.txt"), "\"../../escape\""},
        {"set name with :", exchange("c:x", "1", "m.txt", "a.txt"), "\"c:x\""},
        {"set name with a trailing blank", exchange("Tales ", "1", "m.txt", "a.txt"), "\"Tales \""},
        {"set name in quotes", exchange("\"Tales\"", "1", "m.txt", "a.txt"), "\"\"Tales\"\""},
        {"set name missing", CrLf({"[Import File]", "NumberOfSets=-1"}), "set name \"\""},
        {"detail file outside", exchange("Ok", "1", "../m.txt", "a.txt"), "main lead file name \"../m.txt\""},
        {"detail file empty", exchange("Ok", "1", "", "a.txt"), "main lead file name \"\""},
        {"section file outside", exchange("Ok", "1", "m.txt", "sub/a.txt"),
         "file name of section 0 \"sub/a.txt\""},
        {"section file missing", exchange("Ok", "2", "m.txt", "a.txt"), "file name of section 2 \"\""},
        {"too many sections", exchange("Ok", "256", "m.txt", "a.txt"), "NumberOfSets is 256"},
        {"weights neither 0 nor 1",
         exchange("Ok", "1", "m.txt", "a.txt") + CrLf({"[Options]", "Weights=yes"}),
         "\"Weights=yes\" in [Options]"},
        {"not people past the sections",
         exchange("Ok", "1", "m.txt", "a.txt") + CrLf({"[Options]", "NotPeople=0,2"}),
         "\"NotPeople=0,2\" in [Options]"},
    };
    for (const auto& c : cases) {
        TempDir inst;
        inst.Write("sets_info.sets", CrLf({"Existing"}));
        inst.Write("in.qimpf", c.file);
        const auto before = inst.Contents();
        try {
            // Answers yes, so that an unchanged folder can't be the result of a declined
            // replacement.
            ImportSet(inst / "in.qimpf", At(inst), [](const std::string&) { return true; });
            // Records the failure without leaving the test, unlike FAIL, so the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuorvaneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.offending), std::string::npos) << c.what << ": " << message;
            // The message has to name the imported file as well as the offending value, so that
            // the user knows which file to look at.
            EXPECT_NE(message.find(inst / "in.qimpf"), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_EQ(inst.Contents(), before) << c.what;
    }
}

// The index has to be read before the set's folder is created. Otherwise this error would leave a
// set on disk that no index lists.
TEST(ImportSet, MissingSetIndexStopsBeforeAnythingIsWritten) {
    TempDir inst;
    TempDir src;
    MakeSet(src, "S", {{"A", "a.txt", {"x"}}}, {Lines{"m"}, Lines{}, Lines{}});
    ExportSet(inst / "s.qimpf", Load(src, "S"));
    const auto before = inst.Contents();
    try {
        ImportSet(inst / "s.qimpf", At(inst), nullptr);
        FAIL() << "no error";
    } catch (const QuorvaneError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + (inst / "sets_info.sets") + "\"");
    }
    EXPECT_EQ(inst.Contents(), before);
}

TEST(ImportSet, MissingFileDoesNothing) {
    TempDir inst;
    inst.Write("sets_info.sets", CrLf({"A"}));
    // A folder with a fitting name: testing that the path exists is not enough, it has to be a
    // file. Both cases are reported through Outcome and not by an exception.
    inst.MakeDir("folder.qimpf");
    const auto before = inst.Contents();
    for (const char* rel : {"missing.qimpf", "folder.qimpf"}) {
        const ImportResult r = ImportSet(inst / rel, At(inst), nullptr);
        EXPECT_EQ(r.Outcome, ImportResult::Status::FileMissing) << rel;
    }
    EXPECT_EQ(inst.Contents(), before);
}

// A missing NumberOfSets is taken as 0, which means one section, and is written out as such in the
// new definition.
TEST(ImportSet, WithoutNumberOfSetsOneSectionIsImported) {
    TempDir inst;
    // An empty index is valid, but the file has to exist, since a missing one makes the import
    // throw.
    inst.Write("sets_info.sets", "");
    // Block and key names deviate in case, for example [ONLY.TXT] for only.txt, and entry 2 stands
    // before entry 1. Names must match regardless of case, and entries are ordered by their
    // number, not by their position in the file.
    inst.Write("in.qimpf",
               CrLf({"[import file]", "setname=Bare", "MaleFilename=m.txt", "SexFilename=s.txt",
                     "SituationFilename=t.txt", "[FILENAMES]", "filename0=only.txt", "[sectionnames]",
                     "NAME0=Only", "[ONLY.TXT]", "count=2", "2=second", "1=first"}));
    const ImportResult r = ImportSet(inst / "in.qimpf", At(inst), nullptr);
    EXPECT_EQ(r.SetIndexLines, Lines{"Bare"});
    EXPECT_EQ(inst.Read("Sets/Bare/Bare.Set"),
              CrLf({"[Main]", "SetName=Bare", "NumberOfSets=0", "MaleFilename=m.txt", "SexFilename=s.txt",
                    "SituationFilename=t.txt", "", "[Sections]", "Item0=Only", "Filename0=only.txt"}));
    EXPECT_EQ(inst.Read("Sets/Bare/only.txt"), CrLf({"first", "second"}));
    // The file has no [Male] block. That gives an empty list file, not an error and not a missing
    // file.
    EXPECT_EQ(inst.Read("Sets/Bare/m.txt"), "");
}

TEST(ImportSet, SetOptionsRoundTripAndAFileWithoutThemLeavesNone) {
    TempDir from;
    MakeSet(from, "Fables",
            {{"Beasts", "beasts.txt", {"fox ^3", "crow"}}, {"Things", "things.txt", {"cheese"}}},
            {Lines{"wolf"}, Lines{"kiss"}, Lines{"forest"}});
    // Kept from before the options are added, as the yardstick for the definition after the second
    // import.
    const std::string plainDefinition = from.Read("Sets/Fables/Fables.set");
    ExportSet(from / "plain.qimpf", Load(from, "Fables"));
    EXPECT_EQ(from.Read("plain.qimpf").find("[Options]"), std::string::npos);

    // NotPeople holds section indexes counted from 0, so "1" refers to Things.
    TIniFile(from / "Sets/Fables/Fables.set")
        .WriteStrings({{"Options", "Weights", "1"},
                       {"Options", "LeadLabel", "Hero"},
                       {"Options", "SituationLabel", "Tension"},
                       {"Options", "SceneLabel", "Where"},
                       {"Options", "CountLabel", "Heads"},
                       {"Options", "LeadPage", "The Hero"},
                       {"Options", "NotPeople", "1"}});
    const SetContents withOptions = Load(from, "Fables");
    ExportSet(from / "options.qimpf", withOptions);
    EXPECT_NE(from.Read("options.qimpf").find(CrLf({"[Options]", "Weights=1", "LeadLabel=Hero"})),
              std::string::npos);

    TempDir to;
    to.Write("sets_info.sets", "");
    to.Write("options.qimpf", from.Read("options.qimpf"));
    to.Write("plain.qimpf", from.Read("plain.qimpf"));
    // Needed for the second import, which finds the set already there; without consent it would be
    // declined and the options would stay.
    auto yes = [](const std::string&) { return true; };
    ImportSet(to / "options.qimpf", At(to), yes);
    // Load asks for "Fables.set" although the import created "Fables.Set", so this also relies on
    // the loader finding the file despite the different case.
    EXPECT_EQ(Load(to, "Fables").Options, withOptions.Options);
    EXPECT_EQ(to.Read("Sets/Fables/Fables.Set"), from.Read("Sets/Fables/Fables.set"));
    EXPECT_EQ(to.Read("Sets/Fables/beasts.txt"), CrLf({"fox ^3", "crow"}))
        << "the suffix is part of the entry";

    // Replaced by a file without options: the set has none left.
    ImportSet(to / "plain.qimpf", At(to), yes);
    EXPECT_EQ(Load(to, "Fables").Options, SetOptions{});
    // The option keys are removed but their header stays, so the definition equals the plain one
    // followed by an empty [Options] block.
    EXPECT_EQ(to.Read("Sets/Fables/Fables.Set"), plainDefinition + "\r\n[Options]\r\n");
}

// A list is exported under its file name, so a file called "options" needs the block [options],
// which is the same block as [Options] when case is ignored. Without options nothing collides and
// the export goes through; with them, list entries and settings would mix.
TEST(ExportSet, AListNamedLikeTheOptionsIsRefusedOnlyWhenTheSetHasOptions) {
    TempDir inst;
    MakeSet(inst, "Fables", {{"Beasts", "options", {"fox"}}}, {Lines{"wolf"}, Lines{}, Lines{}});
    ExportSet(inst / "plain.qimpf", Load(inst, "Fables"));
    TIniFile(inst / "Sets/Fables/Fables.set").WriteString("Options", "Weights", "1");
    EXPECT_THROW(ExportSet(inst / "options.qimpf", Load(inst, "Fables")), QuorvaneError);
    // The clash has to be found before the target is created, so that no partial file is left
    // behind.
    EXPECT_FALSE(inst.Exists("options.qimpf"));
}
