// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace quorvane::gui {

// The central error report's text for an error message.
QString CentralErrorText(const QString& message);

// Shows the central error report. OK returns; Cancel ends the process at once, saving nothing.
void ReportError(QWidget* parent, const std::string& message);

// Runs a handler so that no exception leaves it: any failure goes to the central error report.
// Returns true when the handler ran to its end.
bool Guarded(QWidget* parent, const std::function<void()>& handler) noexcept;

} // namespace quorvane::gui
