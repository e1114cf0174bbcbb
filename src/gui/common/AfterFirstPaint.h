// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace quorvane::gui {

// Runs job once, after watched (a widget, or the application: any of its widgets) has painted
// for the first time and that frame is out, or after latest, for a window that starts hidden:
// for what the first sight of a window does not need, so that it does not hold it up.
void AfterFirstPaint(QObject* watched, std::function<void()> job,
                     std::chrono::milliseconds latest = std::chrono::milliseconds(500));

} // namespace quorvane::gui
