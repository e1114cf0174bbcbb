// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane::gui {

// The title of plain messages and of the error report.
inline constexpr char kApplicationTitle[] = "Quorvane";

// Names the running application for the desktop. It sets no display name: the window system
// would append one to every window's caption ("Set Editor — Quorvane").
void SetUpApplication();

} // namespace quorvane::gui
