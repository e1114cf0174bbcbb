// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"
#include "gui/common/Prompts.h"
#include "gui/support/Child.h"
#include "gui/support/FakePrompts.h"
#include "gui/support/GuiApp.h"
#include "support/SetFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join("\", \"").prepend('"').append('"').toStdString() << '}';
}

namespace quorvane::test {

using Kind = FakePrompts::Kind;

// The file dialogs of one kind that were shown, in order.
inline std::vector<gui::FileDialogSpec> Dialogs(const FakePrompts& prompts, Kind kind) {
    std::vector<gui::FileDialogSpec> out;
    for (const FakePrompts::Call& call : prompts.CallsOf(kind))
        out.push_back(call.Dialog);
    return out;
}

// Runs command and returns the class of the modal window it showed (closed at once), or an
// empty text when it showed none.
template <class Command> QString ModalShownBy(QWidget* owner, Command command) {
    QString shown;
    QTimer::singleShot(0, owner, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->metaObject()->className();
            modal->close();
        }
    });
    command();
    QApplication::processEvents();
    return shown;
}

// A temporary installation as the windows take it.
struct GuiInstallation : SetFolder {
    Installation Inst{Temp.Path()};

    std::string SetsDir() const { return Inst.SetsDir(); }
    QString Path(const std::string& rel) const { return QString::fromStdString(Temp / rel); }
};

} // namespace quorvane::test
