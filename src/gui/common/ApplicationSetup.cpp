// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/ApplicationSetup.h"

#include <QGuiApplication>

namespace quorvane::gui {

void SetUpApplication() {
    QGuiApplication::setApplicationName("quorvane");
    // Desktops match the windows to quorvane.desktop.
    QGuiApplication::setDesktopFileName("quorvane");
}

} // namespace quorvane::gui
