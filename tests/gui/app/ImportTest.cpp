// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "gui/common/ErrorReport.h"

namespace quorvane::test {
namespace {

using Kind = FakePrompts::Kind;

// Imports exchange files, either named as the first start argument or chosen through the importer
// button, while prompts answers the dialogs and records them. A successful import writes the set's
// lists, adds its name to the set list, then selects and loads it. At start this happens before
// the saved settings are applied, so a failed import also keeps the settings from being applied,
// while a missing file is passed over. With the button, the file dialog comes first, then a
// question if the set already exists, and finally the message.
TEST_F(MainWindowTest, TheFirstArgumentIsImportedBeforeTheWindowShowsAndBeforeTheSettings) {
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler", "Piper"}));
    dir.Write("in/delta.qimpf", OneSectionExchangeFile("Delta", {"x"}));
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=2", "ChkHarem=1"}));
    bool shownWhileHidden = false;
    // The callback runs while Start is still busy, which is the only moment at which the window
    // can be seen to exist but not yet show.
    prompts.OnCall = [&](const FakePrompts::Call& c) {
        // At least one top-level widget is required, because the loop below would otherwise find
        // nothing visible in an empty list and pass without proving anything.
        shownWhileHidden = c.What == Kind::Message && !qApp->topLevelWidgets().isEmpty();
        for (QWidget* w : qApp->topLevelWidgets())
            shownWhileHidden = shownWhileHidden && !w->isVisible();
    };
    auto w = Start({dir / "in/gamma.qimpf", dir / "in/delta.qimpf"});

    EXPECT_EQ(prompts.Messages(), QStringList({"gamma.qimpf\n\rFile Imported Sucessfully"}));
    EXPECT_TRUE(shownWhileHidden);
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(dir.Read("Sets/Gamma/folk.txt"), CrLf({"Fiddler", "Piper"}));
    EXPECT_FALSE(dir.Exists("Sets/Delta")); // a second argument has no effect
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta", "Gamma"}));
    // The imported set stays selected and loaded whatever the settings say.
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma");
    EXPECT_EQ(w->SetsRecord.SetName, "Gamma");
    EXPECT_EQ(Items(Find<QListWidget>(*w, "chklbSections")), QStringList({"Folk"}));
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked());
}

// The saved selection names another set, or none: the set given at start is the one shown.
TEST_F(MainWindowTest, ASetImportedAtStartIsTheOneShownWhateverTheSavedSelection) {
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    // The passes share one directory, so Gamma already exists from the second start on and its
    // import has to be confirmed.
    for (const char* saved : {"1", "-1", "0"}) {
        SCOPED_TRACE(saved);
        dir.Write(SettingsFile(), CrLf({"[Main]", std::string("CboSets=") + saved, "ChkHarem=1"}));
        auto w = Start({dir / "in/gamma.qimpf"});
        EXPECT_TRUE(prompts.Errors().isEmpty());
        EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma");
        EXPECT_EQ(w->SetsRecord.SetName, "Gamma");
        EXPECT_EQ(Items(Find<QListWidget>(*w, "chklbSections")), QStringList({"Folk"}));
        EXPECT_TRUE(Check(*w, "chkHarem")->isChecked()); // the other options still apply
        prompts.Calls.clear();
        prompts.ConfirmAnswers.push_back(true); // the next start imports Gamma again, replacing it
    }
}

TEST_F(MainWindowTest, AMissingArgumentFileIsIgnoredWithoutAMessage) {
    dir.Write(SettingsFile(), CrLf({"[Main]", "ChkHarem=1"}));
    auto w = Start({dir / "nowhere.qimpf"});
    // Not even an error is shown, and unlike a failed import the missing file does not stop the
    // settings from being applied.
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked());
}

TEST_F(MainWindowTest, AFailedStartUpImportIsReportedAndEndsStartUp) {
    // The set name ".." would lead out of the sets folder, and the import must refuse it.
    dir.Write("bad.qimpf", OneSectionExchangeFile("..", {"x"}));
    dir.Write(SettingsFile(), CrLf({"[Main]", "ChkHarem=1"}));
    // Taken after the test's own files are written, so the later comparison shows only what the
    // start added or removed.
    const std::vector<std::string> before = dir.Files();
    auto w = Start({dir / "bad.qimpf"});
    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(prompts.Messages().isEmpty());
    EXPECT_EQ(dir.Files(), before);                   // nothing written
    EXPECT_FALSE(Check(*w, "chkHarem")->isChecked()); // the settings were not applied
    EXPECT_EQ(w->SetsRecord.SetName, "Alpha");        // what came before stays
}

TEST_F(MainWindowTest, SetImporterAsksForAFileAndImportsIt) {
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=1"}));
    auto w = Start();
    QPushButton* importer = Button(*w, "btnSetOrganizer");

    // No answer has been supplied, which the fake dialog treats as a cancel.
    QTest::mouseClick(importer, Qt::LeftButton); // cancelled
    auto dialogs = prompts.CallsOf(Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Dialog.Title, "Import Set into Quorvane");
    EXPECT_EQ(dialogs[0].Dialog.Filter, "Quorvane Import Files|*.qimpf");
    EXPECT_TRUE(dialogs[0].Dialog.MustExist);
    // Cancelling ends the matter: the file dialog is the only prompt, with no message or error
    // after it.
    EXPECT_EQ(prompts.Calls.size(), 1);

    dir.Write("gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    prompts.OpenFileAnswers = {QString::fromStdString(dir / "gamma.qimpf")};
    QTest::mouseClick(importer, Qt::LeftButton);
    EXPECT_EQ(prompts.Messages(), QStringList({"gamma.qimpf\n\rFile Imported Sucessfully"}));
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma"); // the imported set, selected
    EXPECT_EQ(w->SetsRecord.SetName, "Gamma");               // and loaded
}

TEST_F(MainWindowTest, ImportingAnExistingSetAsksBeforeReplacingIt) {
    auto w = Start();
    dir.Write("beta.qimpf", OneSectionExchangeFile("Beta", {"New1", "New2"}));
    // Beta's own list is crowd.txt, while the import brings folk.txt, so the two files show
    // separately whether old data was kept and new data was written.
    const std::string oldCrowd = dir.Read("Sets/Beta/crowd.txt");

    // Answers have to be in place before the click, because the dialogs open and close while
    // mouseClick is still running.
    prompts.OpenFileAnswers = {QString::fromStdString(dir / "beta.qimpf")};
    prompts.ConfirmAnswers = {false};
    QTest::mouseClick(Button(*w, "btnSetOrganizer"), Qt::LeftButton);
    EXPECT_EQ(
        prompts.Confirmations(),
        QStringList({"A set named \"Beta\" already exists. Replace its lists with the imported ones?"}));
    EXPECT_TRUE(prompts.Messages().isEmpty());
    // Declining must leave the set as it was, with no new list and the old one unchanged.
    EXPECT_FALSE(dir.Exists("Sets/Beta/folk.txt"));
    EXPECT_EQ(dir.Read("Sets/Beta/crowd.txt"), oldCrowd);

    prompts.OpenFileAnswers = {QString::fromStdString(dir / "beta.qimpf")};
    prompts.ConfirmAnswers = {true};
    QTest::mouseClick(Button(*w, "btnSetOrganizer"), Qt::LeftButton);
    EXPECT_EQ(prompts.Messages(), QStringList({"beta.qimpf\n\rFile Imported Sucessfully"}));
    EXPECT_EQ(dir.Read("Sets/Beta/folk.txt"), CrLf({"New1", "New2"}));
    // Replacing a set keeps its single entry in the list and does not add a second Beta.
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
}

TEST_F(MainWindowTest, AFailedImportIsReportedAndLeavesTheSetList) {
    auto w = Start();
    // A slash in the set name would make it a path of two folders, so this import has to fail.
    dir.Write("bad.qimpf", OneSectionExchangeFile("a/b", {"x"}));
    prompts.OpenFileAnswers = {QString::fromStdString(dir / "bad.qimpf")};
    QTest::mouseClick(Button(*w, "btnSetOrganizer"), Qt::LeftButton);
    // Asserted, because the next check reads the first error.
    ASSERT_EQ(prompts.Errors().size(), 1);
    EXPECT_TRUE(
        prompts.Errors()[0].endsWith("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill "
                                     "the program."));
    EXPECT_TRUE(prompts.Messages().isEmpty());
    // The failed import must add no entry to the list shown in the window.
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
}

} // namespace
} // namespace quorvane::test
