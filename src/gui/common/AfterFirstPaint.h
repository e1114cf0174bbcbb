// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace quorvane::gui {

// Runs job once, after widget has painted for the first time and that frame is out (or after
// half a second, for a window that starts hidden): for what the first sight of a window does
// not need, so that it does not hold up that sight.
void AfterFirstPaint(QWidget* widget, std::function<void()> job);

} // namespace quorvane::gui
