// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "gui/app/SingleWindow.h"

#include "support/RunProgram.h"

#include <QDialog>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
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
    single.DeliverHandedFiles();

    for (const std::string& file : {dir / "in/gamma.qimpf", std::string()}) {
        SCOPED_TRACE(file);
        prompts.Calls.clear();
        auto handed = std::async(std::launch::async, [&] { return gui::SingleWindow::HandOver(name, file); });
        ASSERT_TRUE(EventsUntil(
            [&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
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

// A file handed over while a modal dialog is open (the set editor, a message box) waits for it
// and for a dialog its command opens next, so the sets do not change beneath them.
TEST_F(MainWindowTest, AFileHandedOverWhileAModalDialogIsOpenIsImportedOnceItCloses) {
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    auto w = Start();
    const QString name = QString::fromStdString(dir / "window.socket");
    gui::SingleWindow single;
    ASSERT_TRUE(single.Listen(name));
    QObject::connect(&single, &gui::SingleWindow::FileHandedOver, w.get(), &gui::TfrmMain::OpenHandedFile);
    single.DeliverHandedFiles();

    QDialog first(w.get()), second(w.get());
    bool handed = false;
    QStringList beneath;
    QTimer::singleShot(0, &first, [&] {
        auto handing = std::async(std::launch::async,
                                  [&] { return gui::SingleWindow::HandOver(name, dir / "in/gamma.qimpf"); });
        EventsUntil([&] { return handing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        handed = handing.get();
        QTest::qWait(50);
        beneath << prompts.Messages() << Items(Combo(*w, "cboSets"));
        first.accept();
    });
    first.exec();
    // The command that opened the first opens another at once.
    QTimer::singleShot(0, &second, [&] {
        QTest::qWait(50);
        beneath << prompts.Messages() << Items(Combo(*w, "cboSets"));
        second.accept();
    });
    second.exec();
    EXPECT_TRUE(handed);
    EXPECT_EQ(beneath.join(", ").toStdString(), "Alpha, Beta, Alpha, Beta")
        << "nothing imported beneath a dialog";
    EXPECT_TRUE(EventsUntil([&] { return !prompts.Messages().isEmpty(); }));
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_EQ(prompts.Messages(), QStringList({"gamma.qimpf\n\rFile Imported Sucessfully"}));
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma");
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma"}));
}

TEST(SingleWindow, NoWindowListeningMeansThisStartOpensItsOwn) {
    TempDir dir;
    EXPECT_FALSE(gui::SingleWindow::HandOver(QString::fromStdString(dir / "nobody"), "x.qimpf"));
    InstallationLayout a = PortableLayout(dir / "a");
    InstallationLayout b = PortableLayout(dir / "b");
    EXPECT_NE(gui::SingleWindow::ServerName(a), gui::SingleWindow::ServerName(b))
        << "one window per installation";
    EXPECT_EQ(gui::SingleWindow::ServerName(a), gui::SingleWindow::ServerName(PortableLayout(dir / "a")));
}

// Without a runtime folder the socket goes into a folder of this user's alone in the temporary
// one; where another could enter that folder the window listens nowhere rather than there.
TEST(SingleWindow, WithoutARuntimeFolderOnlyAPrivateTemporaryFolderIsUsed) {
    TempDir dir;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QByteArray::fromStdString(dir.Path()));
    const std::string folder = dir / ("quorvane-" + std::to_string(::getuid()));
    const QString name = gui::SingleWindow::ServerName(PortableLayout(dir / "a"));
    EXPECT_EQ(QFileInfo(name).absolutePath().toStdString(), folder);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "a folder others can enter" : "a folder of its own");
        std::filesystem::remove_all(folder);
        if (open) {
            dir.MakeDir("quorvane-" + std::to_string(::getuid()));
            std::filesystem::permissions(folder, std::filesystem::perms::all);
        }
        gui::SingleWindow single;
        EXPECT_FALSE(single.HandOverOrListen(name, ""));
        EXPECT_EQ(std::filesystem::is_socket(name.toStdString()), !open) << "listening";
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  open ? std::filesystem::perms::all : std::filesystem::perms::owner_all);
    }
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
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

// Starts the window program with args in the background, offscreen, its runtime folder given.
pid_t StartProgram(const std::string& program, const std::string& runtime,
                   const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// The one socket a window listens on in runtime, empty while there is none.
std::string SocketIn(const std::string& runtime) {
    for (const auto& entry : std::filesystem::directory_iterator(runtime))
        if (entry.is_socket())
            return entry.path();
    return {};
}

// The programs themselves: of starts at once one window opens and the others end; a later
// start with a file ends at once, and the window imports the file. A window that
// was killed leaves its socket, which does not stop the next start from listening.
TEST_F(MainWindowTest, ProgramStartsShareOneWindowAndOutliveAKilledOne) {
    const std::string program = dir / "quorvane";
    std::filesystem::copy_file(QUORVANE_WINDOW_PATH, program);
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Fiddler"}));
    dir.MakeDir("runtime");
    const std::string runtime = dir / "runtime";
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

    std::vector<pid_t> starts;
    for (int i = 0; i < 3; ++i)
        starts.push_back(StartProgram(program, runtime, {}));
    const auto running = [&] {
        return std::count_if(starts.begin(), starts.end(), [](pid_t p) { return p > 0; });
    };
    ASSERT_EQ(running(), 3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (pid_t& p : starts) {
                int status = 0;
                if (p > 0 && ::waitpid(p, &status, WNOHANG) == p) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                    p = -1;
                }
            }
            return running() == 1;
        },
        10000))
        << "of three starts at once all but one end";
    const auto stop = [](pid_t p) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    };
    if (running() != 1) {
        for (pid_t p : starts)
            if (p > 0)
                stop(p);
        return;
    }
    pid_t window = *std::find_if(starts.begin(), starts.end(), [](pid_t p) { return p > 0; });

    const CliRun later = RunShell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuote(runtime) + " " +
                                  ShellQuote(program) + " " + ShellQuote(dir / "in/gamma.qimpf"));
    EXPECT_EQ(later.Code, 0) << later.Err;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return dir.Read("sets_info.sets") == CrLf({"Alpha", "Beta", "Gamma"});
        },
        10000));

    const std::string socket = SocketIn(runtime);
    stop(window);
    ASSERT_FALSE(socket.empty());
    ASSERT_TRUE(std::filesystem::is_socket(socket)) << "left by the window that was killed";
    EXPECT_FALSE(gui::SingleWindow::HandOver(QString::fromStdString(socket), ""));
    window = StartProgram(program, runtime, {});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return gui::SingleWindow::HandOver(QString::fromStdString(socket), ""); }, 10000))
        << "the next start listens in its place";
    stop(window);
}

} // namespace
} // namespace quorvane::test
