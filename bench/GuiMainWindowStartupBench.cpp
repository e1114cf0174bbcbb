// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/uMain.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A copy of the default installation, so that nothing the window writes reaches data/.
const std::string& InstallationDir() {
    // Never destroyed: the clean-up at exit runs after function-local statics are gone.
    static const std::string* const dir = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quorvane-startup-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        std::filesystem::copy(QUORVANE_SOURCE_DIR "/data", tmpl, std::filesystem::copy_options::recursive);
        std::atexit([] { std::filesystem::remove_all(InstallationDir()); });
        return new std::string(tmpl + "/");
    }();
    return *dir;
}

void MakeApplication() {
    static int argc = 1;
    static char name[] = "bench_GuiMainWindowStartup";
    static char* argv[] = {name, nullptr};
    // Offscreen unless a platform is asked for, so that no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: destroying it among the other statics at exit crashes inside Qt.
    static QApplication* app = new QApplication(argc, argv);
    benchmark::DoNotOptimize(app);
}

// What the program does from the window's construction (the whole start-up sequence runs in it)
// to the window shown and painted once.
void StartWindow() {
    auto window = std::make_unique<quorvane::gui::TfrmMain>(quorvane::PortableLayout(InstallationDir()),
                                                            std::vector<std::string>{});
    window->show();
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.get());
}

// Once per process and first: the application object and the first window, which also pays for
// loading the platform plugin, fonts and style, as a program start does.
void BM_ProcessFirstWindow(benchmark::State& state) {
    InstallationDir();
    for (auto _ : state) {
        MakeApplication();
        StartWindow();
    }
}
BENCHMARK(BM_ProcessFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MainWindowStartup(benchmark::State& state) {
    MakeApplication();
    for (auto _ : state)
        StartWindow();
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond);

} // namespace
