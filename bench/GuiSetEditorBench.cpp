// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListFile.h"
#include "gui/authoring/uSetEditor.h"
#include "gui/common/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

// How the set editor's text areas cope with one large section: opening the set (which shows
// the section), switching to it, taking its edited text back, saving, and sorting it.

namespace {

using quorvane::gui::TfrmSetEDitor;

// Stands in for the program's dialogs so that a benchmark never blocks on a modal question:
// Confirm gets true, a yes/no/cancel question gets No, and requests for a file name or text get an
// empty string.
class QuietPrompts final : public quorvane::gui::Prompts {
public:
    void ShowMessage(QWidget*, const QString&) override {}
    bool Confirm(QWidget*, const QString&, bool) override { return true; }
    Answer AskYesNoCancel(QWidget*, const QString&) override { return Answer::No; }
    // Aborts instead of returning, so a run in which the editor reported an error yields no timing
    // that could be taken for a good one.
    bool ReportError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
    QString OpenFileName(QWidget*, const quorvane::gui::FileDialogSpec&) override { return {}; }
    QString SaveFileName(QWidget*, const quorvane::gui::FileDialogSpec&) override { return {}; }
    void SetClipboard(const QString&, const QString&) override {}
    QString ClipboardText() override { return {}; }
    QString AskText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void OpenUrl(const QUrl&) override {}
};

// The first call builds the application and later calls return the same one, since a process may
// hold only one. argc and argv are static because QApplication keeps referring to them as long as
// it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Has to come before the constructor below, which picks the platform plugin. A value already
    // in the environment wins, even an empty one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static QuietPrompts quiet;
    quorvane::gui::SetPrompts(&quiet);
    return app;
}

// An installation whose set "Big" has section 0 with one entry and section 1 with count.
struct BigSet {
    explicit BigSet(int count) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        // The trailing slash matters: every path below is made by appending to dir.
        dir = std::string(::mkdtemp(tmpl.data())) + "/";
        std::filesystem::create_directories(dir + "Sets/Big");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(dir + "Sets/Big/Big.set", std::ios::binary)
            << "[Main]\r\nSetName=Big\r\nNumberOfSets=1\r\nMaleFilename=m\r\nSexFilename=s\r\n"
               "SituationFilename=p\r\n\r\n[Sections]\r\nFilename0=small\r\nFilename1=big\r\n";
        for (const char* f : {"m", "s", "p", "small"})
            std::ofstream(dir + "Sets/Big/" + f, std::ios::binary) << "x\r\n";
        std::vector<std::string> entries;
        // The product wraps modulo 2^32 before the remainder is taken, which scatters the numbers:
        // i = 0, 1, 2, 3 give 0, 427799, 901187, 328983. The list is therefore not in order when
        // the sort benchmark reads it.
        for (int i = 0; i < count; ++i)
            entries.push_back("entry number " + std::to_string(i * 2654435761u % 1000003u));
        quorvane::SaveListFile(dir + "Sets/Big/big", entries);
    }
    // Each benchmark declares its editor after its BigSet, so the editor is destroyed first and
    // the folder outlives it.
    ~BigSet() { std::filesystem::remove_all(dir); }
    std::string Definition() const { return dir + "Sets/Big/Big.set"; }
    std::unique_ptr<TfrmSetEDitor> Open() const {
        auto editor = std::make_unique<TfrmSetEDitor>(quorvane::Installation{dir});
        editor->LoadSetFile(Definition());
        editor->show();
        QApplication::processEvents();
        return editor;
    }
    std::string dir;
};

// Found by object name; findChild returns null if the widget is renamed, and the callers
// dereference the result unchecked.
QPlainTextEdit* Sections(const TfrmSetEDitor& editor) {
    return editor.findChild<QPlainTextEdit*>("memSections");
}

QComboBox* SectionList(const TfrmSetEDitor& editor) {
    return editor.findChild<QComboBox*>("cboSections");
}

// Callers wait for the fill to finish first, so the end of the text is the end of the whole
// section.
void Edit(TfrmSetEDitor& editor) {
    Sections(editor)->moveCursor(QTextCursor::End);
    Sections(editor)->insertPlainText("one more\n");
}

// The fill advances while events are processed, so this keeps the event loop turning; it returns
// at once when no fill is running.
void WaitUntilFilled(TfrmSetEDitor& editor) {
    while (editor.IsFilling())
        QApplication::processEvents();
}

// Until the first lines are shown and the window answers again.
void BM_SwitchToLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the small section, untimed: the combo box signals only a change of index, so
        // choosing 1 again would otherwise do nothing.
        SectionList(*editor)->setCurrentIndex(0);
        QApplication::processEvents();
        state.ResumeTiming();
        SectionList(*editor)->setCurrentIndex(1);
        // A single pass, with user input and socket events left out of the timing; the rest of the
        // fill runs below with the clock paused.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        state.PauseTiming();
        WaitUntilFilled(*editor);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchToLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole fill, and its longest single step: the longest the window does not answer.
void BM_FillLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    // In milliseconds and kept across all iterations, so the counter reports the worst step of the
    // run, not an average.
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SectionList(*editor)->setCurrentIndex(0);
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer step;
        // Started before the switch, so the first step measured includes the switch itself as well
        // as the first pass of events.
        step.start();
        SectionList(*editor)->setCurrentIndex(1);
        while (editor->IsFilling()) {
            QApplication::processEvents();
            longest = std::max(longest, step.nsecsElapsed() / 1e6);
            step.restart();
        }
    }
    state.counters["longest_step_ms"] = longest;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key typed at the end of a large section: what the window does for each keystroke.
void BM_TypeInLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    SectionList(*editor)->setCurrentIndex(1);
    // The fill must be over before the loop, or the keystrokes would be timed together with it.
    WaitUntilFilled(*editor);
    Sections(*editor)->setFocus();
    Sections(*editor)->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        // sendEvent delivers straight to the widget and returns once it is handled; processEvents
        // then runs what the key left queued, such as repaints.
        QApplication::sendEvent(Sections(*editor), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(Sections(*editor), &release);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TypeInLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading, filling and editing are untimed; only leaving the section is measured, with a fresh
// edit each time so that there is changed text to take back.
void BM_SwitchAwayFromEditedLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    for (auto _ : state) {
        state.PauseTiming();
        SectionList(*editor)->setCurrentIndex(1);
        WaitUntilFilled(*editor);
        Edit(*editor);
        QApplication::processEvents();
        state.ResumeTiming();
        SectionList(*editor)->setCurrentIndex(0);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchAwayFromEditedLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The large section stays selected throughout. Each iteration inserts another line before saving,
// so every save has a new change to write.
void BM_SaveEditedLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    SectionList(*editor)->setCurrentIndex(1);
    WaitUntilFilled(*editor);
    for (auto _ : state) {
        state.PauseTiming();
        Edit(*editor);
        state.ResumeTiming();
        editor->btnSaveClick();
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveEditedLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSetShowingLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    // Selected before the loop so that the first iteration, like the later ones, reloads with the
    // large section showing.
    SectionList(*editor)->setCurrentIndex(1);
    for (auto _ : state) {
        editor->LoadSetFile(set.Definition()); // a revert: every list read and shown again
        SectionList(*editor)->setCurrentIndex(1);
        QApplication::processEvents();
        state.PauseTiming();
        WaitUntilFilled(*editor);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenSetShowingLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortLargeSection(benchmark::State& state) {
    App();
    BigSet set(static_cast<int>(state.range(0)));
    auto editor = set.Open();
    for (auto _ : state) {
        state.PauseTiming();
        // Reloading from disk brings back the scattered order; without it, later iterations would
        // sort a list already sorted.
        editor->LoadSetFile(set.Definition());
        SectionList(*editor)->setCurrentIndex(1);
        WaitUntilFilled(*editor);
        state.ResumeTiming();
        editor->btnSortClick();
        // Timed here, unlike in the switching and opening benchmarks: the result covers the sort
        // and showing the whole sorted list.
        WaitUntilFilled(*editor);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortLargeSection)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
