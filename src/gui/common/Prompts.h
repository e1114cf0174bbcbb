// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace quorvane::gui {

// Settings of one file dialog; Filter uses the "Name|*.ext|Name|*.ext" form.
struct FileDialogSpec {
    QString Title;
    QString Filter;
    QString DefaultSuffix; // without the dot
    QString Directory;
    QString FileName;
    bool ConfirmOverwrite = false;
    bool MustExist = false;
};

// Every message box, confirmation, file dialog, clipboard access and link opening goes
// through here, so tests answer with a scripted fake and never block on a real dialog.
class Prompts {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    // A plain message with one OK button and the application's title.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // Caption "Quorvane", Yes and No; true for Yes. defaultNo: No is the default button, for
    // questions whose Yes cannot be taken back by Enter alone.
    virtual bool Confirm(QWidget* parent, const QString& text, bool defaultNo = false) = 0;
    // Caption "Quorvane", Yes, No and Cancel.
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // The central error report: true for OK, false for Cancel.
    virtual bool ReportError(QWidget* parent, const QString& text) = 0;
    // Empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual void SetClipboard(const QString& html, const QString& plainText) = 0;
    virtual QString ClipboardText() = 0;
    // One line of text typed by the user, with a title and a label, starting as initial; empty
    // when cancelled.
    virtual QString AskText(QWidget* parent, const QString& title, const QString& label,
                            const QString& initial = QString()) = 0;
    // Hands an address to the system's default program.
    virtual void OpenUrl(const QUrl& url) = 0;
};

// The real dialogs of the running program.
Prompts& QtPrompts();

// The prompts the windows use; tests install a fake with SetPrompts.
Prompts& CurrentPrompts();
void SetPrompts(Prompts* prompts); // nullptr restores the real dialogs

} // namespace quorvane::gui
