// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/platform/InstallationLayout.h"

namespace quorvane::test {
namespace {

// The fixture's installation as the installed defaults, and a home that is a regular file, so
// that nothing of the writer's can be made.
class ReadOnlyHomeTest : public MainWindowTest {
protected:
    ReadOnlyHomeTest() {
        // With home as a regular file, creating anything below it fails with "Not a directory".
        // That holds for root as well, whereas a folder stripped of its write permission would not
        // stop root.
        dir.Write("home", "a file where the home folder should be");
        dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
        // CboSets=1 picks the second set, Beta. The first test relies on this to tell the
        // installed settings from having no settings at all, where nothing would be selected.
        dir.Write("quorvane.config", CrLf({"[Main]", "CboSets=1", "cboMaleLead=0"}));
        layout.Mode = InstallationMode::Installed;
        layout.DefaultDataDir = dir.Path();
        layout.DefaultSettingsFile = dir / "quorvane.config";
        layout.DataDir = dir / "home/data/";
        layout.SettingsFile = dir / "home/config/quorvane.config";
    }

    // The reason quoted in both the start notice and the later refusals. It names the settings
    // file, not the data folder, although both lie below the same regular file.
    QString Problem() const {
        return QString::fromStdString("Unable to create file \"" + dir.Path() +
                                      "home/config/quorvane.config\": Not a directory");
    }
};

TEST_F(ReadOnlyHomeTest, TheWindowShowsTheInstalledSetsSaysOnceWhyNothingIsKeptAndWritesNothing) {
    // Taken before the window exists, so the comparison at the end covers starting, generating,
    // the refused changes and closing.
    const auto before = dir.Contents();
    auto w = Start();
    EXPECT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
    ASSERT_EQ(prompts.Messages().size(), 1);
    EXPECT_TRUE(prompts.Messages().front().startsWith("Changes cannot be saved: " + Problem() +
                                                      ".\n\n"
                                                      "The installed sets are shown"))
        << prompts.Messages().front().toStdString();
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(w->SetsRecord.SetName, "Beta"); // the installed settings apply
    w->btnGenerateClick();
    EXPECT_FALSE(w->ReportLines.empty()) << prompts.Errors().join("\n").toStdString();

    // Every change says why it cannot be made, and changes nothing.
    prompts.Calls.clear();
    // Four different ways to change something follow, and each must add exactly one message, which
    // is why the expected list holds the same text four times.
    EXPECT_FALSE(w->ImportSet(dir / "in/gamma.qimpf"));
    w->btnSetEditorClick();
    w->NewSetClick();
    w->btnKeepClick();
    const QString refused = "Nothing can be changed now: " + Problem() + ".";
    EXPECT_EQ(prompts.Messages(), QStringList({refused, refused, refused, refused}))
        << prompts.Messages().join("\n").toStdString() << "\n"
        << refused.toStdString();
    EXPECT_TRUE(prompts.Errors().isEmpty());

    prompts.Calls.clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(prompts.Calls.empty()) << "closing says nothing more";
    EXPECT_EQ(dir.Contents(), before);
}

TEST_F(ReadOnlyHomeTest, AFileGivenAtStartIsRefusedWithTheReason) {
    auto w = Start({dir / "in/gamma.qimpf"});
    EXPECT_TRUE(prompts.Errors().isEmpty());
    // The notice given at start comes first and the refusal of the file second, so back() is the
    // refusal.
    EXPECT_EQ(prompts.Messages().size(), 2) << prompts.Messages().join("\n").toStdString();
    EXPECT_EQ(prompts.Messages().back(), "Nothing can be changed now: " + Problem() + ".");
    EXPECT_FALSE(dir.Exists("Sets/Gamma"));
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
}

} // namespace
} // namespace quorvane::test
