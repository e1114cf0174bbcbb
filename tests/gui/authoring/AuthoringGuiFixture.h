// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"
#include "gui/common/Prompts.h"
#include "gui/support/FakePrompts.h"
#include "gui/support/GuiApp.h"
#include "support/TempDir.h"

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

// A temporary installation with the set index and a few sets.
struct GuiInstallation {
    TempDir Temp;
    Installation Inst{Temp.Path()};

    std::string SetsDir() const { return Inst.SetsDir(); }
    void WriteSetFile(const std::string& rel, const std::string& bytes) const {
        Temp.Write("Sets/" + rel, bytes);
    }
    std::string ReadSetFile(const std::string& rel) const { return Temp.Read("Sets/" + rel); }
    bool SetFileExists(const std::string& rel) const { return Temp.Exists("Sets/" + rel); }
    void WriteIndex(const std::vector<std::string>& names) const {
        Temp.Write("sets_info.sets", CrLf(names));
    }
    std::string ReadIndex() const { return Temp.Read("sets_info.sets"); }
    QString Path(const std::string& rel) const { return QString::fromStdString(Temp / rel); }

    // The set "Noir": detail lists m.txt, s.txt, p.txt and two sections.
    void WriteNoir() const {
        WriteSetFile("Noir/Noir.set",
                     "[Main]\r\nSetName=Noir\r\nNumberOfSets=1\r\nMaleFilename=m.txt\r\n"
                     "SexFilename=s.txt\r\nSituationFilename=p.txt\r\n\r\n[Sections]\r\n"
                     "Item0=Cops\r\nFilename0=cops.txt\r\nItem1=Crooks\r\nFilename1=crooks.txt\r\n");
        WriteSetFile("Noir/m.txt", CrLf({"Sam", "Vera"}));
        WriteSetFile("Noir/s.txt", CrLf({"kiss"}));
        WriteSetFile("Noir/p.txt", CrLf({"bar", "dock"}));
        WriteSetFile("Noir/cops.txt", CrLf({"Joe", "Ann"}));
        WriteSetFile("Noir/crooks.txt", CrLf({"Vic"}));
    }
};

} // namespace quorvane::test
