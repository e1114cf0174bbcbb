// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/ApplicationSetup.h"

#include <QGuiApplication>

namespace quorvane::gui {

// Sets the application name and the desktop file name; only the latter depends on the installation
// mode.
void SetUpApplication(InstallationMode mode) {
    QGuiApplication::setApplicationName("quorvane");
    QGuiApplication::setDesktopFileName(mode == InstallationMode::Installed ? QUORVANE_APP_ID : "quorvane");
}

} // namespace quorvane::gui
