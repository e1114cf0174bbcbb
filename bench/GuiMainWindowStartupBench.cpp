// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiBenchSupport.h"

#include "gui/app/uMain.h"

#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvane::bench::InstallationCopy;
using quorvane::bench::MakeApplication;

// What the program does from the window's construction (the whole start-up sequence runs in it)
// to the window shown and painted once.
std::unique_ptr<quorvane::gui::TfrmMain> StartWindow() {
    auto window = std::make_unique<quorvane::gui::TfrmMain>(quorvane::PortableLayout(InstallationCopy()),
                                                            std::vector<std::string>{});
    window->show();
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.get());
    return window;
}

// Closing a window is not its start: the set index watcher's inotify descriptor alone takes the
// kernel 10-20 ms to close, which a writer never waits for.
void Close(benchmark::State& state, std::unique_ptr<quorvane::gui::TfrmMain> window) {
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
}

// Once per process and first: the application object and the first window, which also pays for
// loading the platform plugin, fonts and style, as a program start does.
void BM_ProcessFirstWindow(benchmark::State& state) {
    InstallationCopy();
    for (auto _ : state) {
        MakeApplication();
        Close(state, StartWindow());
    }
}
BENCHMARK(BM_ProcessFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainWindowStartup(benchmark::State& state) {
    MakeApplication();
    for (auto _ : state)
        Close(state, StartWindow());
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond);

} // namespace
