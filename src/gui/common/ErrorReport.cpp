// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/ErrorReport.h"

#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"

#include <cstdlib>
#include <exception>

namespace quorvane::gui {

// Brings failures to the user in one form: Guarded catches what a handler throws, ReportError
// shows it with this text, and refusing to go on ends the process.
QString CentralErrorText(const QString& message) {
    QString text = message;
    if (!text.endsWith('.'))
        text += '.';
    return text + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

void ReportError(QWidget* parent, const std::string& message) {
    if (!CurrentPrompts().ReportError(parent, CentralErrorText(ToDisplay(message))))
        std::quick_exit(EXIT_FAILURE); // no destructors, no settings written
}

// Being noexcept, it ends the process through std::terminate if showing the report itself throws,
// since the catch blocks do not cover each other.
bool Guarded(QWidget* parent, const std::function<void()>& handler) noexcept {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ReportError(parent, e.what());
    } catch (...) {
        ReportError(parent, "Unknown error");
    }
    return false;
}

} // namespace quorvane::gui
