// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiBenchSupport.h"

#include "core/platform/InstallationLayout.h"
#include "gui/app/uMain.h"

#include <QComboBox>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvane::bench::InstallationCopy;
using quorvane::bench::MakeApplication;

// One Generate click in a window whose history already holds range(0) scenes: the history must
// not make the next scene slower.
void BM_GenerateWithHistory(benchmark::State& state) {
    MakeApplication();
    auto window = std::make_unique<quorvane::gui::TfrmMain>(quorvane::PortableLayout(InstallationCopy()),
                                                            std::vector<std::string>{}, nullptr, 1u);
    auto* sets = window->findChild<QComboBox*>("cboSets");
    sets->setCurrentIndex(0);
    window->cboSetsChange();
    window->TickAllClick();
    for (int64_t i = 0; i < state.range(0); ++i)
        window->btnGenerateClick();
    for (auto _ : state)
        window->btnGenerateClick();
    state.counters["history"] = static_cast<double>(window->Session().History().Size());
}
BENCHMARK(BM_GenerateWithHistory)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
