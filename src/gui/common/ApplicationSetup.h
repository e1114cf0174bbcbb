// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLayout.h"

namespace quorvane::gui {

// The title of plain messages and of the error report.
inline constexpr char kApplicationTitle[] = "Quorvane";

// Names the running application for the desktop, before any window is shown: the desktop file
// of the mode's own menu entry (installed: the system's org.quorvane.Quorvane.desktop; portable:
// the folder's quorvane.desktop), by which Wayland shells match a window to its entry and icon.
// It sets no display name: the window system would append one to every window's caption
// ("Set Editor — Quorvane").
void SetUpApplication(InstallationMode mode = InstallationMode::Portable);

} // namespace quorvane::gui
