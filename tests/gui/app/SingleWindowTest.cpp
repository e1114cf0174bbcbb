// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "gui/app/SingleWindow.h"

#include "support/RunProgram.h"

#include <csignal>
#include <filesystem>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

// Runs the event loop until done holds, for at most five seconds.
bool EventsUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

TEST_F(MainWindowTest, ALaterStartHandsItsFileToTheWindowWhichImportsItAndShowsIt) {
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    auto w = Start();
    const QString name = QString::fromStdString(dir / "window.socket");
    dir.Write("window.socket", "left by a window that was killed");
    gui::SingleWindow single;
    ASSERT_TRUE(single.Listen(name));
    QObject::connect(&single, &gui::SingleWindow::FileHandedOver, w.get(), &gui::TfrmMain::OpenHandedFile);

    for (const std::string& file : {dir / "in/gamma.qimpf", std::string()}) {
        SCOPED_TRACE(file);
        prompts.Calls.clear();
        auto handed = std::async(std::launch::async, [&] { return gui::SingleWindow::HandOver(name, file); });
        ASSERT_TRUE(EventsUntil([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_TRUE(handed.get());
        EventsUntil([&] { return !file.empty() ? !prompts.Messages().isEmpty() : true; });
        EXPECT_TRUE(prompts.Errors().isEmpty());
        EXPECT_EQ(prompts.Messages(),
                  file.empty() ? QStringList() : QStringList({"gamma.qimpf\n\rFile Imported Sucessfully"}));
        EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma");
        EXPECT_EQ(w->SetsRecord.SetName, "Gamma");
    }
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma"}));
}

TEST(SingleWindow, NoWindowListeningMeansThisStartOpensItsOwn) {
    TempDir dir;
    EXPECT_FALSE(gui::SingleWindow::HandOver(QString::fromStdString(dir / "nobody"), "x.qimpf"));
    InstallationLayout a = PortableLayout(dir / "a");
    InstallationLayout b = PortableLayout(dir / "b");
    EXPECT_NE(gui::SingleWindow::ServerName(a), gui::SingleWindow::ServerName(b)) << "one window per installation";
    EXPECT_EQ(gui::SingleWindow::ServerName(a), gui::SingleWindow::ServerName(PortableLayout(dir / "a")));
}

// Another program (quorvane-cli, an editor) changes the set index: the set list follows,
// keeping the set shown selected and loaded; a set that went gives way to the first.
TEST_F(MainWindowTest, TheSetListFollowsTheSetIndexOnDiskKeepingTheSelection) {
    auto w = Start();
    Combo(*w, "cboSets")->setCurrentIndex(1);
    w->cboSetsChange();
    ASSERT_EQ(w->SetsRecord.SetName, "Beta");

    setFolder.WriteIndex({"Alpha", "Zeta", "Beta"});
    EXPECT_TRUE(EventsUntil([&] { return Items(Combo(*w, "cboSets")).size() == 3; }));
    EXPECT_EQ(Items(Combo(*w, "cboSets")), QStringList({"Alpha", "Zeta", "Beta"}));
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Beta");
    EXPECT_EQ(w->SetsRecord.SetName, "Beta");

    // Replaced again, by a rename as every write here does.
    dir.Write("next.sets", CrLf({"Alpha"}));
    ASSERT_EQ(std::rename((dir / "next.sets").c_str(), (dir / "sets_info.sets").c_str()), 0);
    EXPECT_TRUE(EventsUntil([&] { return Items(Combo(*w, "cboSets")).size() == 1; }));
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Alpha");
    EXPECT_EQ(w->SetsRecord.SetName, "Alpha");
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

// The programs themselves: a second start with a file ends at once, and the first window, which
// it found under its installation's name, imports the file.
TEST_F(MainWindowTest, ASecondProgramStartHandsOverItsFileAndEnds) {
    const std::string program = dir / "quorvane";
    std::filesystem::copy_file(QUORVANE_WINDOW_PATH, program);
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    dir.MakeDir("runtime");
    const std::string runtime = dir / "runtime";
    const pid_t first = ::fork();
    if (first == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(first, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::is_empty(runtime); }, 10000)) << "no window listens";
    const CliRun second = RunShell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuote(runtime) + " " +
                                   ShellQuote(program) + " " + ShellQuote(dir / "in/gamma.qimpf"));
    EXPECT_EQ(second.Code, 0) << second.Err;
    EXPECT_TRUE(QTest::qWaitFor([&] { return dir.Read("sets_info.sets") == CrLf({"Alpha", "Beta", "Gamma"}); },
                                10000));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
}

} // namespace
} // namespace quorvane::test
