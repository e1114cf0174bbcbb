// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "gui/common/ErrorReport.h"

#include <QResizeEvent>

#include <functional>

namespace quorvane::test {
namespace {

// The tests start the main window over a temporary installation with the sets Alpha and Beta, then
// check what start-up shows, loads and reports, and what closing saves. Settings, set files and
// layout paths are arranged before Start(), which reads them; from then on state is read from
// widgets found by name, from the window's public fields and from prompts, which records the
// messages. Two parameterized suites repeat one start-up over different faults: the first expects
// exactly one error and checks how far start-up came, the second expects no message and a disabled
// Generate button. Report gives an expected error the same wording as the program's own, by
// passing it through CentralErrorText.
QString Report(const std::string& message) {
    return gui::CentralErrorText(QString::fromStdString(message));
}

TEST_F(MainWindowTest, StartsWithTheSetListTheFirstSetAndTheStartPage) {
    auto w = Start();
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(w->windowTitle(), "The Quorvane");
    // dir.Path() ends with a slash, so expected paths are made by appending names to it directly.
    EXPECT_EQ(w->SetsDir, dir.Path() + "Sets/");
    EXPECT_EQ(w->SetsIndexFile, dir.Path() + "sets_info.sets");
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(w->SetNames(), std::vector<std::string>({"Alpha", "Beta"}));

    // The record, the section list and the main leads belong to Alpha although cboSets ends at -1
    // below, so after start-up the loaded set and the selected one can differ.
    EXPECT_EQ(w->SetsRecord.SetName, "Alpha");
    EXPECT_EQ(w->SetsRecord.SectionFilenames[1], dir.Path() + "Sets/Alpha/villains.txt");
    auto* sections = Find<QListWidget>(*w, "chklbSections");
    EXPECT_EQ(Items(sections), QStringList({"Heroes", "Villains"}));
    for (int i = 0; i < sections->count(); ++i)
        EXPECT_EQ(sections->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Items(Combo(*w, "cboMaleLead")), QStringList({"Ann", "Bob", "Cid"}));
    EXPECT_EQ(w->MaleList, std::vector<std::string>({"Ann", "Bob", "Cid"}));
    EXPECT_EQ(Find<QStackedWidget>(*w, "pcProjectWizard")->currentIndex(), 0);
    EXPECT_TRUE(ShownText(*w).contains("Welcome to the test page"));

    // Without a settings file the defaults clear both selections that start-up made.
    EXPECT_EQ(Combo(*w, "cboSets")->currentIndex(), -1);
    EXPECT_EQ(Combo(*w, "cboMaleLead")->currentIndex(), -1);
    EXPECT_TRUE(w->ReportLines.empty());
}

// The widths a widget is given, in order.
class WidthsSeen : public QObject {
public:
    // Qt drops the filter when either object is destroyed, so neither has to be detached by hand.
    explicit WidthsSeen(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<int> Widths;

protected:
    // Notes the width and passes the event on. Returning true here would keep the resize from the
    // widget and change the very layout being measured.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            Widths.push_back(static_cast<QResizeEvent*>(event)->size().width());
        return QObject::eventFilter(watched, event);
    }
};

// The report view meets its width once as the window first shows, so the start page is laid
// out once and not at a narrower width first, for the hidden panel's handle.
TEST_F(MainWindowTest, TheReportViewGetsOneWidthAsTheWindowShows) {
    auto w = Start();
    // The viewport is watched rather than the browser, as its width is the one the text is laid
    // out to. The filter has to be in place before show(), or the first resize would be missed.
    WidthsSeen seen(Find<QTextBrowser>(*w, "sysHTML")->viewport());
    w->show();
    EXPECT_EQ(seen.Widths.size(), 1u) << testing::PrintToString(seen.Widths);
}

// No settings file is written here, so these are the defaults, and a changed default in the window
// has to be changed here too.
TEST_F(MainWindowTest, ControlsStartWithTheirTextsAndStates) {
    auto w = Start();
    struct Expect {
        const char* Name;
        const char* Text;
        bool Checked, Enabled, Shown;
    };
    // chkInTotal is the one box that starts disabled and hidden: it depends on chkHarem, which
    // starts unticked. SettingsAreAppliedAtTheEndOfStartUp covers the ticked state.
    const Expect boxes[] = {
        {"chkHarem", "Is this a Harem Scene?", false, true, true},
        {"chkInTotal", "In Total?", false, false, false},
        {"chkRandomMale", "Generate Random Main Lead", false, true, true},
        {"chkGenerateSexual", "Generate Sexual Situation", true, true, true},
        {"chkGenerateSexualForEach", "For Each if Harem?", false, true, true},
        {"chkGenerateSetting", "Generate Setting?", true, true, true},
        {"chkUseTableColors", "Use Table Colors", true, true, true},
        {"chkUseItemColors", "Use Item Colors", true, true, true},
    };
    for (const Expect& e : boxes) {
        SCOPED_TRACE(e.Name);
        QCheckBox* c = Check(*w, e.Name);
        // Stops the test on a renamed or missing box, as the lines below go through the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text(), e.Text);
        EXPECT_EQ(c->isChecked(), e.Checked);
        EXPECT_EQ(c->isEnabled(), e.Enabled);
        // isVisible() would be false for every control while the window itself has not been shown;
        // isHidden() tells whether the control was hidden on its own account.
        EXPECT_EQ(!c->isHidden(), e.Shown);
    }
    const std::pair<const char*, const char*> labels[] = {
        {"Label2", "Select Set's File to use for generation."},
        {"Label3", "How Many In Scene?"},
        {"Label4", "Section's To Use:"},
        {"Label5", "Select MainLead (From Set's File)"}};
    for (auto [name, text] : labels)
        EXPECT_EQ(Find<QLabel>(*w, name)->text(), text) << name;
    EXPECT_TRUE(Find<QLabel>(*w, "Label3")->isHidden());

    // The spin box follows chkHarem as well: while that is unticked it is hidden and disabled, and
    // rests on its minimum of 1.
    auto* spin = Find<QSpinBox>(*w, "seHarem");
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 100);
    EXPECT_EQ(spin->value(), 1);
    EXPECT_FALSE(spin->isEnabled());
    EXPECT_TRUE(spin->isHidden());
    EXPECT_FALSE(Combo(*w, "cboSets")->isEditable());
    EXPECT_FALSE(Combo(*w, "cboMaleLead")->isEditable());

    // The ampersand is part of the text and marks the shortcut letter, so \"Set Ed&itor\" answers
    // to Alt+I; moving it breaks both the shortcut and this check.
    const std::pair<const char*, const char*> buttons[] = {{"btnGenerate", "&Generate"},
                                                           {"btnSetEditor", "Set Ed&itor"},
                                                           {"btnSaveToFile", "Save To File"},
                                                           {"btnAbout", "About"},
                                                           {"btnSetOrganizer", "Set Importer"},
                                                           {"btnSaveToFile1", "Help"},
                                                           {"BitBtn1", "Back"},
                                                           {"BitBtn2", "Next"}};
    for (auto [name, text] : buttons) {
        QPushButton* b = Button(*w, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), text) << name;
        // Generate waits for a set to be picked; this start has none selected.
        EXPECT_EQ(b->isEnabled(), std::string_view(name) != "btnGenerate") << name;
    }
    EXPECT_EQ(Find<QWidget>(*w, "GroupBox1")->property("title").toString(), "Generation Options");
    for (const char* page : {"tsHarem", "tsToUse", "tsMaleLead", "tsOptions"})
        EXPECT_NE(w->findChild<QWidget*>(page), nullptr) << page;
}

// Each value differs from its default, for example seHarem=7 against 1 and UseTableColors=0
// against 1, so a key that start-up fails to read shows up as a failed check.
TEST_F(MainWindowTest, SettingsAreAppliedAtTheEndOfStartUp) {
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1", "seHarem=7", "chkInTotal=1",
                                    "cboMaleLead=2", "chkRandomMale=1", "GenerateSexual=0", "ForEach=1",
                                    "GenerateSetting=0", "UseTableColors=0", "UseItemColors=0"}));
    auto w = Start();
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Alpha");
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked());
    // The harem tick set by the program shows its dependent controls.
    EXPECT_FALSE(Find<QLabel>(*w, "Label3")->isHidden());
    EXPECT_TRUE(Find<QSpinBox>(*w, "seHarem")->isEnabled());
    EXPECT_FALSE(Find<QSpinBox>(*w, "seHarem")->isHidden());
    EXPECT_EQ(Find<QSpinBox>(*w, "seHarem")->value(), 7);
    EXPECT_TRUE(Check(*w, "chkInTotal")->isChecked());
    EXPECT_TRUE(Check(*w, "chkInTotal")->isEnabled());
    // Index 2 counts from zero among Ann, Bob and Cid.
    EXPECT_EQ(Combo(*w, "cboMaleLead")->currentText(), "Cid");
    EXPECT_TRUE(Check(*w, "chkRandomMale")->isChecked());
    EXPECT_FALSE(Check(*w, "chkGenerateSexual")->isChecked());
    // With GenerateSexual=0 the box that depends on it is disabled, yet it keeps the tick from
    // ForEach=1: disabling must not lose the saved value.
    EXPECT_FALSE(Check(*w, "chkGenerateSexualForEach")->isEnabled());
    EXPECT_TRUE(Check(*w, "chkGenerateSexualForEach")->isChecked());
    EXPECT_FALSE(Check(*w, "chkGenerateSetting")->isChecked());
    EXPECT_FALSE(Check(*w, "chkUseTableColors")->isChecked());
    EXPECT_FALSE(Check(*w, "chkUseItemColors")->isChecked());
}

TEST_F(MainWindowTest, RestoringAnotherSetLoadsItAndItsMainLead) {
    // Section and key names are spelled in another letter case here than the window writes them,
    // so reading has to ignore case.
    dir.Write(SettingsFile(), CrLf({"[main]", "cbosets=1", "CBOMALELEAD=1"}));
    auto w = Start();
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Beta");
    EXPECT_EQ(w->SetsRecord.SetName, "Beta");
    EXPECT_EQ(Items(Find<QListWidget>(*w, "chklbSections")), QStringList({"Crowd"}));
    EXPECT_EQ(Items(Combo(*w, "cboMaleLead")), QStringList({"Dee", "Eve"}));
    // The saved lead index has to be applied after Beta's own leads are in the list: 1 means Eve
    // among Dee and Eve, but Bob among Alpha's leads.
    EXPECT_EQ(Combo(*w, "cboMaleLead")->currentText(), "Eve");
}

TEST_F(MainWindowTest, OutOfRangeIndexesLeaveSelectionsAsStartUpMadeThem) {
    struct Case {
        const char* CboSets;
        const char* CboMaleLead;
        int WantSet, WantLead;
    };
    // Two sets and three main leads exist, so valid indexes run from -1 to 1 and from -1 to 2. An
    // index outside is ignored and leaves the 0 that start-up selected, while -1 is a valid value
    // that clears the selection. The two are judged apart: \"-1\" with \"1\" clears the set and
    // still selects the second lead.
    const Case cases[] = {
        {"2", "3", 0, 0},      // one past the end
        {"-2", "-5", 0, 0},    // below -1
        {"99999", "x", 0, -1}, // far out; no number at all reads as the default -1
        {"-1", "1", -1, 1},    {"1", "-1", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.CboSets) + " " + c.CboMaleLead);
        dir.Write(SettingsFile(), CrLf({"[Main]", std::string("CboSets=") + c.CboSets,
                                        std::string("cboMaleLead=") + c.CboMaleLead}));
        auto w = Start();
        EXPECT_EQ(Combo(*w, "cboSets")->currentIndex(), c.WantSet);
        EXPECT_EQ(Combo(*w, "cboMaleLead")->currentIndex(), c.WantLead);
    }
}

TEST_F(MainWindowTest, SettingsAreWrittenAtCloseAndRestoredAtTheNextStart) {
    {
        auto w = Start();
        // Setting the index from code does not send activated, the signal of a user's pick, so
        // Alpha's leads stay in the list while Beta is selected. That is how lead index 2 can be
        // chosen below and saved beside CboSets=1.
        Combo(*w, "cboSets")->setCurrentIndex(1);
        Check(*w, "chkHarem")->setChecked(true);
        Find<QSpinBox>(*w, "seHarem")->setValue(12);
        Combo(*w, "cboMaleLead")->setCurrentIndex(2);
        Check(*w, "chkGenerateSexualForEach")->setChecked(true);
        Check(*w, "chkUseItemColors")->setChecked(false);
        EXPECT_TRUE(w->close());
    }
    // The window's placement is kept in the same file, under [Window], so the text is compared
    // through WithoutWindowMemory. The order of the keys counts as well.
    EXPECT_EQ(WithoutWindowMemory(dir.Read(SettingsFile())),
              CrLf({"[Main]", "CboSets=1", "ChkHarem=1", "seHarem=12", "chkInTotal=0", "cboMaleLead=2",
                    "chkRandomMale=0", "GenerateSexual=1", "ForEach=1", "GenerateSetting=1",
                    "UseTableColors=1", "UseItemColors=0"}));
    EXPECT_TRUE(prompts.Calls.empty());

    auto again = Start();
    EXPECT_EQ(Combo(*again, "cboSets")->currentText(), "Beta");
    EXPECT_EQ(again->SetsRecord.SetName, "Beta"); // the set shown is the set loaded
    EXPECT_TRUE(Check(*again, "chkHarem")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(*again, "seHarem")->value(), 12);
    // Index 2 does not exist among Beta's two main leads: the first stays selected.
    EXPECT_EQ(Combo(*again, "cboMaleLead")->currentIndex(), 0);
    EXPECT_TRUE(Check(*again, "chkGenerateSexualForEach")->isChecked());
    EXPECT_FALSE(Check(*again, "chkUseItemColors")->isChecked());
}

// The window framed as on a desktop opens where it was closed, start after start.
TEST_F(MainWindowTest, TheWindowOpensWhereItWasClosedWithoutCreeping) {
    dir.Write(SettingsFile(), CrLf({"[Window]", "Left=20", "Top=30", "Width=740", "Height=520"}));
    std::vector<std::pair<QRect, QRect>> placements; // the frame's and the inner geometry
    for (int start = 0; start < 5; ++start) {
        // Each start reads the placement that the close before it saved, so a drift of even one
        // pixel adds up over the five rounds.
        auto w = Start();
        w->show();
        // The frame is added by the window system, so its geometry can be relied on only once the
        // window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Without a frame both geometries are equal, and a mix-up of the two would go unnoticed,
        // so the test stops here.
        ASSERT_NE(w->frameGeometry(), w->geometry()) << "the window should have a frame here";
        placements.emplace_back(w->frameGeometry(), w->geometry());
        EXPECT_TRUE(w->close());
    }
    // Left and Top give the corner of the frame, Width and Height the size of the area inside it.
    // Saving the inner corner and restoring it as the frame's would push the window down by the
    // title bar's height at each start.
    EXPECT_EQ(placements.front().first.topLeft(), QPoint(20, 30));
    EXPECT_EQ(placements.front().second.size(), QSize(740, 520));
    for (const auto& placement : placements)
        EXPECT_EQ(placement, placements.front());
    EXPECT_TRUE(prompts.Calls.empty());
}

TEST_F(MainWindowTest, ClosingKeepsOtherSectionsAndKeysOfTheSettingsFile) {
    // A key already in the file keeps its place, as UseItemColors does ahead of Extra; the missing
    // ones are added at the end of [Main], and the unknown key and section stay as they are.
    dir.Write(SettingsFile(), CrLf({"[Other]", "a=1", "", "[Main]", "UseItemColors=0", "Extra=x"}));
    auto w = Start();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(WithoutWindowMemory(dir.Read(SettingsFile())),
              CrLf({"[Other]", "a=1", "", "[Main]", "UseItemColors=0", "Extra=x", "CboSets=-1", "ChkHarem=0",
                    "seHarem=1", "chkInTotal=0", "cboMaleLead=-1", "chkRandomMale=0", "GenerateSexual=1",
                    "ForEach=0", "GenerateSetting=1", "UseTableColors=1"}));
}

TEST_F(MainWindowTest, AnUnwritableSettingsFileIsReportedAndTheWindowClosesAnyway) {
    // With a regular file where a folder is needed, opening anything below it fails whatever the
    // user's rights are, which permission bits would not ensure for root.
    dir.Write("blocker", "a file where the folder should be");
    layout.SettingsFile = dir / "blocker/quorvane.config";
    layout.StartPage = dir / "blocker/quorvane.html";
    auto w = Start();
    // Shown first, so that isVisible() being false after close() proves that the window really
    // closed in spite of the error.
    w->show();
    prompts.Calls.clear(); // the start page is missing there too
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(prompts.Errors(), QStringList({Report("Unable to create file \"" + dir.Path() +
                                                    "blocker/quorvane.config\": Not a directory")}));
}

// Each failing step ends start-up there and is reported; the window opens with what was done.
struct StartupFailure {
    const char* Name;
    // Breaks one file. It runs after the settings are written and before Start(), so it may
    // replace the settings file too.
    std::function<void(const TempDir&)> Arrange;
    // A function rather than a finished text, because the message holds the path of the temporary
    // folder, which is not known when the cases are listed.
    std::string (*Message)(const TempDir&);
    bool SetListFilled, StartPageShown, SetLoaded, SettingsApplied;
};

// googletest finds this overload by the argument's type and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const StartupFailure& f, std::ostream* os) {
    *os << f.Name;
}

// MainWindowTest already brings the googletest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class StartupFailureTest : public MainWindowTest, public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, StopsWhereItShould) {
    const StartupFailure& f = GetParam();
    // ChkHarem=1 differs from the default, so the tick checked below is proof that start-up got as
    // far as applying the settings.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1"}));
    f.Arrange(dir);
    auto w = Start();
    ASSERT_EQ(prompts.Errors(), QStringList({Report(f.Message(dir))}));
    EXPECT_EQ(Combo(*w, "cboSets")->count() > 0, f.SetListFilled);
    EXPECT_EQ(ShownText(*w).contains("Welcome"), f.StartPageShown);
    // The set's name alone does not prove a load: when male.txt cannot be read, SetName is already
    // Alpha, so both sections have to be listed as well.
    EXPECT_EQ(w->SetsRecord.SetName == "Alpha" && Find<QListWidget>(*w, "chklbSections")->count() == 2,
              f.SetLoaded);
    EXPECT_EQ(Check(*w, "chkHarem")->isChecked(), f.SettingsApplied);
    EXPECT_EQ(Find<QStackedWidget>(*w, "pcProjectWizard")->currentIndex(), 0);
}

// The flags follow from where the fault lies. A missing index leaves nothing done. A missing start
// page is reported but costs just the page: the set is loaded and the settings are applied all the
// same. Unreadable main leads stop start-up before the section list is filled and the settings are
// applied, and unreadable settings come last and spoil nothing before them.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartupFailureTest,
    ::testing::Values(
        StartupFailure{
            "MissingSetIndex", [](const TempDir& d) { std::remove((d / "sets_info.sets").c_str()); },
            [](const TempDir& d) { return "Unable to open file \"" + d.Path() + "sets_info.sets\""; }, false,
            false, false, false},
        StartupFailure{"MissingStartPage",
                       [](const TempDir& d) { std::remove((d / "quorvane.html").c_str()); },
                       [](const TempDir& d) { return "Can't locate file: " + d.Path() + "quorvane.html"; },
                       true, false, true, true},
        StartupFailure{
            "UnreadableMainLeads", [](const TempDir& d) { MakeUnreadable(d, "Sets/Alpha/male.txt"); },
            [](const TempDir& d) { return "Unable to open file \"" + d.Path() + "Sets/Alpha/male.txt\""; },
            true, true, false, false},
        StartupFailure{
            "UnreadableSettings",
            [](const TempDir& d) {
                // The settings file written by the test has to go first, as the folder takes its
                // name. A folder cannot be read as a settings file whatever the user's rights are.
                std::remove((d / "quorvane.config").c_str());
                d.MakeDir("quorvane.config");
            },
            [](const TempDir& d) { return "Unable to open file \"" + d.Path() + "quorvane.config\""; }, true,
            true, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A set index without sets, or whose first set has gone, is no fault: start-up runs to its end
// without a word, and Generate waits for a set that can give a scene.
struct QuietStartup {
    const char* Name;
    // Replaces the lines of the fixture's index; an empty list stands for an index without sets.
    std::vector<std::string> IndexLines;
    // Null when no set is selected at all; the tool tip then names no file.
    const char* MissingSetFile; // of the set selected at start, when it names one
};

void PrintTo(const QuietStartup& q, std::ostream* os) {
    *os << q.Name;
}

class QuietStartupTest : public MainWindowTest, public ::testing::WithParamInterface<QuietStartup> {};

TEST_P(QuietStartupTest, LeavesGenerateWaitingForASet) {
    const QuietStartup& q = GetParam();
    dir.Write("sets_info.sets", CrLf(q.IndexLines));
    // CboSets=0 has a different effect in the two cases: with an empty index it is out of range
    // and nothing is selected, while with Ghost listed first it selects Ghost, whose missing file
    // the tool tip then names.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1"}));
    auto w = Start();
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_TRUE(ShownText(*w).contains("Welcome"));
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked()); // the settings were applied: start-up ran to its end
    QPushButton* generate = Button(*w, "btnGenerate");
    EXPECT_FALSE(generate->isEnabled());
    EXPECT_EQ(generate->toolTip().toStdString(),
              q.MissingSetFile
                  ? "Pick a set first: the set file \"" + dir.Path() + q.MissingSetFile + "\" is missing"
                  : "Pick a set first");
    // Clicking the disabled button must do nothing, not even bring up a message.
    QTest::mouseClick(generate, Qt::LeftButton);
    EXPECT_TRUE(prompts.Calls.empty());

    // A set that is there still loads and draws when picked.
    QComboBox* sets = Combo(*w, "cboSets");
    // findText gives -1 for the empty index, where no set is left to pick, and the test ends
    // there.
    const int alpha = sets->findText("Alpha");
    if (alpha < 0)
        return;
    sets->setCurrentIndex(alpha);
    // Sent by hand, because setCurrentIndex alone does not load the set, and Generate would stay
    // disabled.
    emit sets->activated(alpha);
    EXPECT_TRUE(generate->isEnabled());
    QTest::mouseClick(generate, Qt::LeftButton);
    EXPECT_TRUE(prompts.Calls.empty());
    // Report lines show that a scene was really generated; an enabled button alone would not.
    EXPECT_FALSE(w->ReportLines.empty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, QuietStartupTest,
                         ::testing::Values(QuietStartup{"EmptySetIndex", {}, nullptr},
                                           QuietStartup{
                                               "FirstSetGone", {"Ghost", "Alpha"}, "Sets/Ghost/Ghost.set"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, AnUnreadableMainLeadFileLeavesTheMainLeadChoiceEmpty) {
    MakeUnreadable(dir, "Sets/Alpha/male.txt");
    auto w = Start();
    EXPECT_EQ(prompts.Errors().size(), 1);
    // The list and MaleList have to agree, so a failed read leaves both empty.
    EXPECT_EQ(Combo(*w, "cboMaleLead")->count(), 0);
    EXPECT_TRUE(w->MaleList.empty());
    // The record keeps what was read before the failure.
    EXPECT_EQ(w->SetsRecord.SetName, "Alpha");
    // The path is entered in the record before the file is read, so a filled MaleFilename does not
    // mean that the leads were loaded.
    EXPECT_EQ(w->SetsRecord.MaleFilename, dir.Path() + "Sets/Alpha/male.txt");
}

TEST_F(MainWindowTest, PickingASetLoadsItAndKeepsTheOtherOptions) {
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1", "seHarem=4", "cboMaleLead=0"}));
    auto w = Start();
    QComboBox* sets = Combo(*w, "cboSets");
    sets->setCurrentIndex(1);
    emit sets->activated(1); // what a user's pick sends
    EXPECT_EQ(w->SetsRecord.SetName, "Beta");
    EXPECT_EQ(Items(Find<QListWidget>(*w, "chklbSections")), QStringList({"Crowd"}));
    // Loading a set selects its first main lead, while the harem options, which belong to no set,
    // stay as the user left them.
    EXPECT_EQ(Combo(*w, "cboMaleLead")->currentText(), "Dee");
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(*w, "seHarem")->value(), 4);

    // A set without a main-lead file keeps the entries shown before.
    WriteSet("Gamma", {}, {{"Solo", "solo.txt", {"S1"}}});
    // Makes the file missing, which is a different case from a file that is there without names in
    // it.
    std::remove((dir / "Sets/Gamma/male.txt").c_str());
    // Gamma has to be in the list before index 2 can be selected.
    w->FillSetList({"Alpha", "Beta", "Gamma"});
    sets->setCurrentIndex(2);
    emit sets->activated(2);
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(Items(Find<QListWidget>(*w, "chklbSections")), QStringList({"Solo"}));
    // A missing main-lead file is passed over in silence and Beta's leads stay, although the
    // sections are already Gamma's. An unreadable one is reported instead, as the test before this
    // shows.
    EXPECT_EQ(Items(Combo(*w, "cboMaleLead")), QStringList({"Dee", "Eve"}));
    EXPECT_EQ(Combo(*w, "cboMaleLead")->currentText(), "Dee");
}

// A journal that no transaction could have written is said once at the start, naming it; the
// window opens all the same and reads the sets.
TEST_F(MainWindowTest, AJournalThatCannotBeFinishedIsSaidOnceAndTheSetsStillLoad) {
    // Has to be in place before Start(), as the journal is dealt with during start-up.
    dir.Write(".quorvane.journal", "X11:/etc/passwd\n");
    auto window = Start();
    // Exactly one message is required, and the assertion also guards the [0] below.
    ASSERT_EQ(prompts.Messages().size(), 1);
    EXPECT_TRUE(prompts.Messages()[0].contains(QString::fromStdString(dir / ".quorvane.journal")));
    EXPECT_EQ(Items(Combo(*window, "cboSets")), (QStringList{"Alpha", "Beta"}));
    // The journal is left on disk rather than deleted, so a failure to finish it does not destroy
    // its contents.
    EXPECT_TRUE(dir.Exists(".quorvane.journal"));
}

} // namespace
} // namespace quorvane::test
