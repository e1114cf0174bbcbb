// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportSet.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetContentsLoad.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::ShellQuote;
using quorvane::test::TempDir;
using Lines = std::vector<std::string>;

namespace {

using Result = quorvane::test::CliRun;
using quorvane::test::Cli;

// An installation holding the set "Fables" with two sections.
void MakeInstallation(const TempDir& inst) {
    inst.Write("sets_info.sets", CrLf({"Fables"}));
    const std::string dir = inst / "Sets/Fables/";
    inst.MakeDir("Sets/Fables");
    // The definition is named Fables.set with a small s, whereas an import into a new folder
    // writes Fables.Set; the tests below rely on the difference.
    TIniFile def(dir + "Fables.set");
    def.WriteString("Main", "SetName", "Fables");
    def.WriteInteger("Main", "NumberOfSets", 1);
    def.WriteString("Main", "MaleFilename", "Male.txt");
    def.WriteString("Main", "SexFilename", "Sex.txt");
    def.WriteString("Main", "SituationFilename", "Situation.txt");
    def.WriteString("Sections", "Item0", "Beasts");
    def.WriteString("Sections", "Filename0", "beasts.txt");
    def.WriteString("Sections", "Item1", "Places");
    def.WriteString("Sections", "Filename1", "places.txt");
    SaveListFile(dir + "Male.txt", {"fox", "crow"});
    // The lists include an empty entry, "a=b" and "[lamb]". The last two look like a key and a
    // section heading of an ini file, and the exchange file has such headings itself, so the round
    // trip shows that entries are not mistaken for its structure.
    SaveListFile(dir + "Sex.txt", {""});
    SaveListFile(dir + "Situation.txt", {"forest", "a=b"});
    SaveListFile(dir + "beasts.txt", {"wolf", "", "[lamb]"});
    SaveListFile(dir + "places.txt", {"well"});
}

} // namespace

TEST(ExchangeCli, ExportThenImportIntoAnotherInstallation) {
    TempDir from;
    MakeInstallation(from);
    TempDir work;
    Result r = Cli({"export", "--set", "Fables", work / "fables.qimpf", "--dir", from.Path()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Exported the set \"Fables\" to " + (work / "fables.qimpf") + ".\n");
    EXPECT_EQ(r.Err, "");
    // Exports the same set through the library call, so the command must write exactly the bytes
    // that ExportSet does.
    ExportSet(work / "direct.qimpf", LoadSetContents(from / "Sets/", from / "Sets/Fables/Fables.set"));
    EXPECT_EQ(work.Read("fables.qimpf"), work.Read("direct.qimpf"));

    TempDir to;
    // The target already lists a set, which must stay in the index with the new name after it.
    to.Write("sets_info.sets", CrLf({"Other"}));
    // Cuts the last character, the slash that ends Path(), so --dir is also tried without one.
    r = Cli({"import", work / "fables.qimpf", "--dir", to.Path().substr(0, to.Path().size() - 1)});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Imported the set \"Fables\" from fables.qimpf.\n");
    EXPECT_EQ(to.Read("sets_info.sets"), CrLf({"Other", "Fables"}));
    // The spelling of the file name differs between the two installations, but the content must be
    // the same.
    EXPECT_EQ(to.Read("Sets/Fables/Fables.Set"), from.Read("Sets/Fables/Fables.set"));
    for (const char* f : {"Male.txt", "Sex.txt", "Situation.txt", "beasts.txt", "places.txt"})
        EXPECT_EQ(to.Read(std::string("Sets/Fables/") + f), from.Read(std::string("Sets/Fables/") + f)) << f;
}

TEST(ExchangeCli, ImportOverAnExistingSetNeedsReplace) {
    TempDir inst;
    MakeInstallation(inst);
    TempDir work;
    ASSERT_EQ(Cli({"export", "--set", "Fables", work / "f.qimpf", "--dir", inst.Path()}).Code, 0);
    // Changed after the export, so the installation and the exchange file now differ and it can be
    // told which one won.
    SaveListFile(inst / "Sets/Fables/places.txt", {"edited since"});

    // A snapshot of the whole folder: the refused import must leave it exactly as it was, the edit
    // included.
    const auto before = inst.Contents();
    Result r = Cli({"import", work / "f.qimpf", "--dir", inst.Path()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("A set named \"Fables\" already exists."), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("--replace"), std::string::npos) << r.Err;
    EXPECT_EQ(inst.Contents(), before);

    r = Cli({"import", "--replace", work / "f.qimpf", "--dir", inst.Path()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Imported the set \"Fables\" from f.qimpf. The set index already listed it.\n");
    // The exported "well" is back in place of "edited since", so the list really was replaced.
    EXPECT_EQ(inst.Read("Sets/Fables/places.txt"), CrLf({"well"}));
    EXPECT_EQ(inst.Read("sets_info.sets"), CrLf({"Fables"}));
    // Replacing writes into the definition already there. A second file differing only in letter
    // case would leave the folder with two definitions.
    EXPECT_FALSE(inst.Exists("Sets/Fables/Fables.Set"));
}

TEST(ExchangeCli, FailuresExitWithOneAndUsageErrorsWithTwo) {
    TempDir inst;
    MakeInstallation(inst);
    // This set name would lead out of the Sets folder if it were used as a path, so the import has
    // to refuse it before writing.
    inst.Write("bad.qimpf", CrLf({"[Import File]", "SetName=../escape", "NumberOfSets=-1"}));
    const std::string dir = inst.Path();
    struct Case {
        const char* what;
        Lines args;
        int code;
        std::string err; // a part of standard error
    };
    // Code 1 is for a command that was understood but could not be done, code 2 for a wrong
    // command line, which includes a --dir that does not exist. The unwritable destination treats
    // the file sets_info.sets as a folder, so creating it fails whatever rights the user running
    // the tests has.
    const Case cases[] = {
        {"missing exchange file",
         {"import", inst / "none.qimpf", "--dir", dir},
         1,
         "There is no exchange file \"" + (inst / "none.qimpf") + "\"."},
        {"refused set name", {"import", inst / "bad.qimpf", "--dir", dir}, 1, "the set name \"../escape\""},
        {"unknown set",
         {"export", "--set", "Nope", inst / "x.qimpf", "--dir", dir},
         1,
         "There is no set named \"Nope\""},
        {"set name with a folder",
         {"export", "--set", "../Fables", inst / "x.qimpf", "--dir", dir},
         1,
         "\"../Fables\" is not a set name"},
        {"unwritable destination",
         {"export", "--set", "Fables", inst / "sets_info.sets/x.qimpf", "--dir", dir},
         1,
         "Unable to create file \"" + (inst / "sets_info.sets/x.qimpf") + "\""},
        {"import without a file", {"import", "--dir", dir}, 2, "FILE is required"},
        {"export without a set", {"export", inst / "x.qimpf", "--dir", dir}, 2, "--set is required"},
        {"export without a file", {"export", "--set", "Fables", "--dir", dir}, 2, "FILE is required"},
        {"missing installation folder",
         {"import", inst / "bad.qimpf", "--dir", inst / "nowhere"},
         2,
         "nowhere"},
        {"unknown option", {"import", inst / "bad.qimpf", "--force"}, 2, "--force"},
    };
    for (const auto& c : cases) {
        // Taken afresh for each row, so a change is reported under the row that made it.
        const auto before = inst.Contents();
        const Result r = Cli(c.args);
        EXPECT_EQ(r.Code, c.code) << c.what << "\n" << r.Err;
        EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.what << "\n" << r.Err;
        // A failure must keep standard output empty, so that a script reading it does not take an
        // error for a result.
        EXPECT_EQ(r.Out, "") << c.what;
        EXPECT_EQ(inst.Contents(), before) << c.what;
    }
}

TEST(ExchangeCli, InstallationDefaultsToTheProgramsFolder) {
    TempDir inst;
    MakeInstallation(inst);
    const std::string exe = inst / "quorvane-cli";
    // The export below has no --dir, so the copy has to find the set in the folder it stands in.
    std::filesystem::copy_file(QUORVANE_CLI_PATH, exe);
    TempDir work;
    ASSERT_EQ(Cli({"export", "--set", "Fables", work / "f.qimpf"}, exe).Code, 0);
    work.Write("sets_info.sets", "");
    const Result r = Cli({"import", work / "f.qimpf", "--dir", work.Path()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The set was never in work before, so this content can have come only from the copy's own
    // folder, by way of the exchange file.
    EXPECT_EQ(work.Read("Sets/Fables/beasts.txt"), CrLf({"wolf", "", "[lamb]"}));
}

TEST(ExchangeCli, HelpDescribesTheOptions) {
    const Result imp = Cli({"import", "--help"});
    EXPECT_EQ(imp.Code, 0);
    // Just key words are looked for, so the help can be reworded without breaking this test.
    for (const char* part : {"FILE", "--replace", "--dir", "sets_info.sets"})
        EXPECT_NE(imp.Out.find(part), std::string::npos) << part << "\n" << imp.Out;
    const Result exp = Cli({"export", "--help"});
    EXPECT_EQ(exp.Code, 0);
    for (const char* part : {"FILE", "--set", "--dir"})
        EXPECT_NE(exp.Out.find(part), std::string::npos) << part << "\n" << exp.Out;
}

// An export never replaces a file of the installation it reads: a list of any set (also spelt
// in other letter case or reached through a link), the set index, the window settings file or
// the store's own files. The message names the destination, and nothing changes.
TEST(ExchangeCli, ExportRefusesToReplaceAFileOfTheInstallation) {
    TempDir inst;
    MakeInstallation(inst);
    inst.Write("quorvane.config", "[Settings]\r\n");
    // This set has a folder but no line in the index and no definition, and its files must be
    // protected all the same.
    inst.Write("Sets/Other/o.txt", "other\r\n");
    // The link's own name looks like a fresh exchange file, so the list behind it is found only by
    // following the link.
    std::filesystem::create_symlink(inst / "Sets/Fables/beasts.txt", inst / "beasts link.qimpf");
    // Each row has a destination inside the installation and the words the message must use for
    // it. The message gives a set its own spelling even when the path was typed as "fables". The
    // journal file is not created here, so its name alone must be enough for the refusal.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sets/Fables/beasts.txt", "a file of the set \"Fables\""},
        {"Sets/fables/BEASTS.TXT", "a file of the set \"Fables\""},
        {"Sets/Other/o.txt", "a file of the set \"Other\""},
        {"beasts link.qimpf", "a file of the set \"Fables\""},
        {"sets_info.sets", "the set index"},
        {"quorvane.config", "the window settings file"},
        {".quorvane.journal", "a file Quorvane keeps for its own use"},
    };
    const auto before = inst.Contents();
    for (const auto& [rel, what] : cases) {
        const Result r = Cli({"export", "--set", "Fables", inst / rel, "--dir", inst.Path()});
        EXPECT_EQ(r.Code, 1) << rel;
        // The whole of standard error is compared, so no other line may come with the message.
        EXPECT_EQ(r.Err, "Cannot export to \"" + (inst / rel) + "\": it is " + what +
                             ", which the export would replace.\n")
            << rel;
        EXPECT_EQ(inst.Contents(), before) << rel;
    }
    // A new file beside the sets is no file of theirs.
    EXPECT_EQ(Cli({"export", "--set", "Fables", inst / "fables.qimpf", "--dir", inst.Path()}).Code, 0);
}

// check prints one problem a line and exits 1 when it finds any, 0 for a sound set; it is in
// the help of every command.
TEST(CheckCli, PrintsEachProblemAndExitsOneWhenAnyIsFound) {
    TempDir inst;
    MakeInstallation(inst);
    // The untouched set comes first, to show that a sound one prints nothing and exits 0.
    const Result sound = Cli({"check", "--set", "Fables", "--dir", inst / ""});
    EXPECT_EQ(sound.Code, 0) << sound.Err;
    EXPECT_EQ(sound.Out, "");
    inst.Write("Sets/Fables/Fables.set",
               inst.Read("Sets/Fables/Fables.set") + "\r\n[Options]\r\nTemplates=1\r\n");
    SaveListFile(inst / "Sets/Fables/Male.txt", {"fox", "a {{Giant}} crow", "{{Beasts}} of {{2d0}}"});
    const Result bad = Cli({"check", "--set", "Fables", "--dir", inst / ""});
    EXPECT_EQ(bad.Code, 1) << bad.Err;
    EXPECT_EQ(bad.Out,
              "Main Lead File:2: unknown list \"Giant\"\n"
              "Main Lead File:3: bad dice \"{{2d0}}\": use 1 to 100 dice of 1 to 1000000 sides, or a "
              "range low-high\n");
    const Result help = Cli({"--help-all"});
    EXPECT_NE(help.Out.find("check"), std::string::npos);
    // A set that cannot be found also exits 1, so that code alone does not prove that problems
    // were listed.
    EXPECT_EQ(Cli({"check", "--set", "Nothing", "--dir", inst / ""}).Code, 1);
}

namespace {

// A set deleted from the command line goes where the window's deletes go, and says where.
TEST(ExchangeCli, DeleteMovesTheWholeSetToTheTrashOrDeletedSets) {
    // The second case must fall back to the "Deleted sets" folder of the installation.
    const struct {
        const char* what;
        bool trashUsable;
    } cases[] = {{"a trash", true}, {"a file where the trash goes", false}};
    for (const auto& c : cases) {
        // Both folders are new in each round, because the delete takes the set out of the
        // installation.
        TempDir inst, desktop;
        MakeInstallation(inst);
        // No list or definition mentions this file, so finding it at the new place shows that the
        // folder was moved whole.
        inst.Write("Sets/Fables/fox.png", "a picture");
        // A plain file of this name keeps a folder called Trash from being made there.
        if (!c.trashUsable)
            desktop.Write("Trash", "in the way");
        // XDG_DATA_HOME is set for this one command, so the set goes to a trash in the temporary
        // folder and not to that of the user running the tests. The name is typed as "fables" and
        // must still find Fables.
        const Result r =
            Cli({"delete", "--dir", inst.Path(), "--set", "fables"},
                "XDG_DATA_HOME=" + ShellQuote(desktop.Path()) + " " + ShellQuote(QUORVANE_CLI_PATH));
        EXPECT_EQ(r.Code, 0) << c.what << r.Err;
        // Fables was the one name in the index, so removing its line leaves the file empty.
        EXPECT_EQ(inst.Read("sets_info.sets"), "") << c.what;
        EXPECT_FALSE(inst.Exists("Sets/Fables")) << c.what;
        const std::string place =
            c.trashUsable ? desktop / "Trash/files/Fables" : inst / "Deleted sets/Fables";
        EXPECT_TRUE(std::filesystem::exists(place + "/fox.png")) << c.what;
        // The printed text must hold the full path, so that the user can find the set again.
        EXPECT_NE(r.Out.find(place), std::string::npos) << c.what << ": " << r.Out;
    }
    TempDir inst;
    MakeInstallation(inst);
    const Result missing = Cli({"delete", "--dir", inst.Path(), "--set", "Nothing"});
    EXPECT_EQ(missing.Code, 1);
    // The message names the definition file that was looked for, and the index must keep its line
    // for Fables.
    EXPECT_NE(missing.Err.find("Nothing.set"), std::string::npos) << missing.Err;
    EXPECT_EQ(inst.Read("sets_info.sets"), CrLf({"Fables"}));
}

} // namespace
