// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/ApplicationSetup.h"

#include <QApplication>

namespace quorvane::test {

// The one QApplication of a GUI test program, created on first use and kept to the end.
inline QApplication& GuiApp() {
    if (!qApp) {
        static int argc = 1;
        static char name[] = "quorvane-gui-tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        gui::SetUpApplication();
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace quorvane::test
