// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Prompts.h"
#include "setstore/SetFiles.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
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

// The one QApplication of the test program.
inline QApplication& AuthoringApp() {
    if (!qApp) {
        static int argc = 1;
        static char name[] = "gui-authoring-tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        QApplication::setApplicationDisplayName("Quorvane");
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// Scripted prompts: answers from queues (defaults: Confirm No, AskYesNoCancel Cancel, file
// dialogs cancelled, error report OK) and a record of what was asked.
class ScriptedPrompts final : public gui::Prompts {
public:
    ScriptedPrompts() { gui::SetPrompts(this); }
    ~ScriptedPrompts() override { gui::SetPrompts(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    std::deque<bool> ConfirmAnswers;
    std::deque<Answer> YesNoCancelAnswers;
    std::deque<QString> OpenFileAnswers;
    std::deque<QString> SaveFileAnswers;
    QString Clipboard;

    QStringList Messages, Confirmations, Questions, Errors, ClipboardWrites;
    std::vector<gui::FileDialogSpec> OpenDialogs, SaveDialogs;

    void ShowMessage(QWidget*, const QString& text) override { Messages << text; }
    bool Confirm(QWidget*, const QString& text) override {
        Confirmations << text;
        return Take(ConfirmAnswers, false);
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override {
        Questions << text;
        return Take(YesNoCancelAnswers, Answer::Cancel);
    }
    bool ReportError(QWidget*, const QString& text) override {
        Errors << text;
        return true;
    }
    QString OpenFileName(QWidget*, const gui::FileDialogSpec& spec) override {
        OpenDialogs.push_back(spec);
        return Take(OpenFileAnswers, QString());
    }
    QString SaveFileName(QWidget*, const gui::FileDialogSpec& spec) override {
        SaveDialogs.push_back(spec);
        return Take(SaveFileAnswers, QString());
    }
    void SetClipboard(const QString&, const QString& plainText) override {
        ClipboardWrites << plainText;
        Clipboard = plainText;
    }
    QString ClipboardText() override { return Clipboard; }
    void OpenUrl(const QUrl&) override {}

private:
    template <class T> static T Take(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T next = queue.front();
        queue.pop_front();
        return next;
    }
};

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
