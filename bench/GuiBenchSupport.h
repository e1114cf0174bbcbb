// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorvane::bench {

// A copy of the default installation, so that nothing a window writes reaches data/; made once
// per process and removed at exit.
inline const std::string& InstallationCopy() {
    // Never destroyed: the clean-up at exit runs after function-local statics are gone.
    static const std::string* const dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-gui-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        std::filesystem::copy(QUORVANE_SOURCE_DIR "/data", tmpl, std::filesystem::copy_options::recursive);
        std::atexit([] { std::filesystem::remove_all(InstallationCopy()); });
        return new std::string(tmpl + "/");
    }();
    return *dir;
}

// The process's application object, offscreen unless a platform is asked for, so that no
// display is needed.
inline void MakeApplication() {
    static int argc = 1;
    static char name[] = "quorvane-gui-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: destroying it among the other statics at exit crashes inside Qt.
    static QApplication* app = new QApplication(argc, argv);
    benchmark::DoNotOptimize(app);
}

} // namespace quorvane::bench
