// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Prompts.h"

#include <QString>

#include <cstdlib>
#include <exception>

class QWidget;

namespace quorvane::gui {

// Runs one event handler; an error ends it and goes to the central error report, where
// Cancel ends the program at once. True when the handler ran to its end.
template <class Handler> bool RunGuarded(QWidget* parent, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        QString text = QString::fromUtf8(e.what());
        if (!text.endsWith('.'))
            text += '.';
        text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
        if (!CurrentPrompts().ReportError(parent, text))
            std::_Exit(1);
        return false;
    }
}

} // namespace quorvane::gui
