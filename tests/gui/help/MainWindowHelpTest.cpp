// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/MainWindowFixture.h"
#include "gui/help/ClickableLabel.h"
#include "gui/help/HelpTestSupport.h"
#include "gui/help/uAbout.h"
#include "gui/help/uHelp.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace quorvane::test {
namespace {

// Clicks button and reports the modal window it opened (nullptr when none), after letting
// inspect look at it; the window is closed again before the click returns.
template <class Window>
bool ClickAndCatchModal(QPushButton* button, const std::function<void(Window*)>& inspect) {
    bool caught = false;
    // A modal window runs its own event loop inside click(), so the check has to be queued before
    // the click; that inner loop then runs it.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget());
        // Also null when the modal window is of another type; inspect is then not called and the
        // result stays false.
        if (!modal)
            return;
        caught = true;
        inspect(modal);
        // Ends the modal loop, which lets click() below return.
        modal->accept();
    });
    button->click();
    // When the click opened no modal window, the timer has not fired yet. It runs here, while
    // caught and inspect, which it holds by reference, are still alive.
    QApplication::processEvents();
    return caught;
}

using MainWindowHelp = MainWindowTest;

// Help stands beside the main window, which goes on working while it is open.
TEST_F(MainWindowHelp, HelpOpensTheMainPageBesideTheMainWindow) {
    dir.Write("help/Main.html", "<html><head><title>Main help</title></head><body>Help text</body></html>");
    auto main = Start();
    ASSERT_TRUE(prompts.Errors().isEmpty());
    // Whatever its object name says, this is the button that opens Help.
    Button(*main, "btnSaveToFile1")->click();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QList<gui::TfrmHelp*> open = main->findChildren<gui::TfrmHelp*>();
    ASSERT_EQ(open.size(), 1);
    gui::TfrmHelp* help = open.front();
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->windowTitle(), "Quorvane Help");
    // The whole address is compared, so a page of the same name from another folder would not
    // pass.
    EXPECT_EQ(PageView(*help)->source(), QUrl::fromLocalFile(QString::fromStdString(dir / "help/Main.html")));
    EXPECT_EQ(PageView(*help)->documentTitle(), "Main help");
    // The main window works meanwhile, and a second Help brings the same window forward.
    Check(*main, "chkHarem")->click();
    EXPECT_TRUE(Check(*main, "chkHarem")->isChecked());
    // Calls the handler directly. The count stays at 1 because the open window is used again.
    main->BitBtn3Click();
    EXPECT_EQ(main->findChildren<gui::TfrmHelp*>().size(), 1);
    help->close();
    // A window that deletes itself on close does so through a deferred delete, which
    // processEvents() does not deliver at this level. Sending that event type by hand destroys the
    // window now, before the search for it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->findChildren<gui::TfrmHelp*>().isEmpty()) << "the help window is destroyed when closed";
}

TEST_F(MainWindowHelp, HelpWithoutThePageDoesNothing) {
    auto main = Start();
    dir.Write("help/Wizard.html", "<html></html>"); // other pages do not stand in for it
    // The helper would catch a modal help window; the findChildren check below covers one that is
    // not modal.
    bool caught = ClickAndCatchModal<gui::TfrmHelp>(Button(*main, "btnSaveToFile1"), [](gui::TfrmHelp*) {});
    EXPECT_FALSE(caught);
    // Not even an error message: no prompt of any kind was recorded.
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_TRUE(main->findChildren<gui::TfrmHelp*>().isEmpty());
}

TEST_F(MainWindowHelp, AboutShowsTheAboutWindowWithTheSettingsLinks) {
    dir.Write(SettingsFile(), CrLf({"[Links]", "WritingSite=https://writers.example/"}));
    auto main = Start();
    // Read after Start, so that anything written while starting does not count as a change made by
    // the About window.
    std::string settingsBefore = dir.Read(SettingsFile());
    bool caught = ClickAndCatchModal<gui::TfrmAbout>(Button(*main, "btnAbout"), [&](gui::TfrmAbout* about) {
        EXPECT_EQ(about->parentWidget(), main.get());
        EXPECT_EQ(about->windowTitle(), "About Quorvane");
        EXPECT_EQ(Child<QTabWidget>(*about, "PageControl1")->currentIndex(), 0);
        auto* link = Child<gui::ClickableLabel>(*about, "Label3");
        EXPECT_EQ(link->text(), "Writing prompts on the web: writers.example");
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
    });
    EXPECT_TRUE(caught);
    // The fake prompts record the address instead of starting a browser. The click must give the
    // full address from the settings, not the shortened text of the label.
    EXPECT_EQ(prompts.OpenedUrls(), QList<QUrl>{QUrl("https://writers.example/")});
    EXPECT_EQ(dir.Read(SettingsFile()), settingsBefore);
    EXPECT_TRUE(main->findChildren<gui::TfrmAbout*>().isEmpty());
}

// Installed: the fixture's folder is the read-only default data; the writer's data and settings
// live in their own folders, the start page and help stay where they are installed.
TEST_F(MainWindowHelp, InstalledLayoutWorksOnTheWritersCopyAndReadsPagesFromTheInstallation) {
    dir.Write("help/Main.html", "<html><head><title>Main help</title></head><body>Help text</body></html>");
    // ChkHarem=1 is what the checked box further down proves to have been read from the default
    // settings.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1"}));
    // Taken once the default data is complete and before the window starts, for the comparison at
    // the end.
    const auto installedBefore = dir.Contents();
    TempDir user;
    // The layout is filled in before Start, so the window opens with the writer's folders from the
    // beginning.
    layout.Mode = InstallationMode::Installed;
    layout.DefaultDataDir = dir.Path();
    layout.DefaultSettingsFile = dir / SettingsFile();
    layout.DataDir = user / "data/quorvane/";
    layout.SettingsFile = user / "config/quorvane/quorvane.config";

    auto main = Start();
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_EQ(main->SetsIndexFile, user / "data/quorvane/sets_info.sets");
    EXPECT_EQ(main->SetsRecord.SectionFilenames[0], user / "data/quorvane/Sets/Alpha/heroes.txt");
    // The section file checked above is in Alpha, so finding Beta here as well shows that the copy
    // takes in other sets too.
    EXPECT_EQ(user.Read("data/quorvane/Sets/Beta/crowd.txt"), dir.Read("Sets/Beta/crowd.txt"));
    EXPECT_TRUE(ShownText(*main).contains("Welcome to the test page"));
    EXPECT_TRUE(Check(*main, "chkHarem")->isChecked()) << "the default settings were applied";
    main->BitBtn3Click();
    ASSERT_EQ(main->findChildren<gui::TfrmHelp*>().size(), 1);
    EXPECT_EQ(PageView(*main->findChildren<gui::TfrmHelp*>().front())->source(),
              QUrl::fromLocalFile(QString::fromStdString(dir / "help/Main.html")));

    // Turns the default 1 into 0, so the ChkHarem=0 found after closing cannot have come from the
    // copied defaults.
    Check(*main, "chkHarem")->click();
    EXPECT_TRUE(main->close());
    EXPECT_NE(user.Read("config/quorvane/quorvane.config").find("ChkHarem=0"), std::string::npos);
    // Equal contents mean that no default file was changed, added or removed, even though the
    // settings were saved on close.
    EXPECT_EQ(dir.Contents(), installedBefore);
}

} // namespace
} // namespace quorvane::test
