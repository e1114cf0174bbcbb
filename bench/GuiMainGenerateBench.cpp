// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLayout.h"
#include "gui/app/uMain.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A copy of the default installation, so that nothing the window writes reaches data/.
const std::string& InstallationDir() {
    static const std::string* const dir = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quorvane-generate-bench-XXXXXX").string();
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
    static char name[] = "bench_GuiMainGenerate";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    benchmark::DoNotOptimize(app);
}

// One Generate click in a window whose history already holds range(0) scenes: the history must
// not make the next scene slower.
void BM_GenerateWithHistory(benchmark::State& state) {
    MakeApplication();
    auto window = std::make_unique<quorvane::gui::TfrmMain>(quorvane::PortableLayout(InstallationDir()),
                                                            std::vector<std::string>{}, nullptr, 1u);
    auto* sets = window->findChild<QComboBox*>("cboSets");
    sets->setCurrentIndex(0);
    window->cboSetsChange();
    window->TickAllClick();
    for (int64_t i = 0; i < state.range(0); ++i)
        window->btnGenerateClick();
    for (auto _ : state)
        window->btnGenerateClick();
    state.counters["history"] = static_cast<double>(window->History.Size());
}
BENCHMARK(BM_GenerateWithHistory)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
