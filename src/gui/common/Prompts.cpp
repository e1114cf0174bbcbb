// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Prompts.h"

#include "gui/common/ApplicationSetup.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringList>

namespace quorvane::gui {

namespace {

// "Name|*.ext|Name|*.ext" to Qt's "Name (*.ext);;Name (*.ext)".
QString QtFilter(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
    // Names sit at even indexes, patterns at odd ones; a last name without a pattern is dropped,
    // and an empty filter gives an empty result.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString pattern = parts[i + 1];
        // Qt separates patterns by spaces: "Text|*.txt;*.md" becomes "Text (*.txt *.md)".
        pattern.replace(';', ' ');
        // A name with its own parenthesis goes through unchanged and its pattern is dropped, since
        // Qt reads the patterns from the parentheses.
        out << (name.contains('(') ? name : name + " (" + pattern + ")");
    }
    return out.join(";;");
}

class RealPrompts final : public Prompts {
public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, kApplicationTitle, text);
    }
    bool Confirm(QWidget* parent, const QString& text, bool defaultNo) override {
        // NoButton leaves the choice of default to Qt. Any result other than Yes counts as a
        // refusal.
        return QMessageBox::question(parent, "Quorvane", text, QMessageBox::Yes | QMessageBox::No,
                                     defaultNo ? QMessageBox::No : QMessageBox::NoButton) == QMessageBox::Yes;
    }
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override {
        auto r = QMessageBox::question(parent, "Quorvane", text,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Whatever is neither Yes nor No counts as Cancel, so closing the box never passes for an
        // answer.
        return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
    bool ReportError(QWidget* parent, const QString& text) override {
        return QMessageBox::critical(parent, kApplicationTitle, text,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    QString OpenFileName(QWidget* parent, const FileDialogSpec& spec) override {
        QFileDialog dlg(parent, spec.Title, spec.Directory, QtFilter(spec.Filter));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (!spec.FileName.isEmpty())
            dlg.selectFile(spec.FileName);
        // The emptiness check guards first(), which must not be called on an empty list.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    QString SaveFileName(QWidget* parent, const FileDialogSpec& spec) override {
        QFileDialog dlg(parent, spec.Title, spec.Directory, QtFilter(spec.Filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // Holds until the user picks another filter; the handler below then replaces it.
        dlg.setDefaultSuffix(spec.DefaultSuffix);
        // A name typed without an extension gets the one of the filter chosen.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
            // For "Text (*.txt *.md)" star is 6, mid(8) gives "txt *.md)" and the cut at the first
            // character that is no letter or digit leaves "txt". "All (*)" has no "*." and keeps
            // the former suffix; "All (*.*)" gives an empty one.
            const qsizetype star = filter.indexOf("*.");
            if (star >= 0) {
                QString suffix = filter.mid(star + 2);
                suffix.truncate(suffix.indexOf(QRegularExpression("[^A-Za-z0-9]")) >= 0
                                    ? suffix.indexOf(QRegularExpression("[^A-Za-z0-9]"))
                                    : suffix.size());
                dlg.setDefaultSuffix(suffix);
            }
        });
        // Qt asks before overwriting by default, so the option is the inverse of the setting.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !spec.ConfirmOverwrite);
        if (!spec.FileName.isEmpty())
            dlg.selectFile(spec.FileName);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    void SetClipboard(const QString& html, const QString& plainText) override {
        // No parent and no delete: setMimeData hands ownership to the clipboard.
        auto* mime = new QMimeData;
        if (!html.isEmpty())
            mime->setHtml(html);
        mime->setText(plainText);
        QApplication::clipboard()->setMimeData(mime);
    }
    QString AskText(QWidget* parent, const QString& title, const QString& label,
                    const QString& initial) override {
        QInputDialog dlg(parent);
        dlg.setWindowTitle(title);
        dlg.setLabelText(label);
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setTextValue(initial);
        // Comes after the label and text are set, so that the height hint takes them into account;
        // only the width is forced.
        dlg.resize(420, dlg.sizeHint().height()); // room for a whole code
        // An empty text confirmed with OK looks the same to the caller as a cancelled dialog.
        return dlg.exec() == QDialog::Accepted ? dlg.textValue() : QString();
    }
    QString ClipboardText() override { return QApplication::clipboard()->text(); }
    void OpenUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

// Not owned: an installed object must outlive its use here, until SetPrompts replaces it or resets
// it to null.
Prompts* g_current = nullptr;

} // namespace

Prompts& QtPrompts() {
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between calls.
    static RealPrompts real;
    return real;
}

Prompts& CurrentPrompts() {
    // Chosen anew at each call; a reference kept from before SetPrompts still leads to the earlier
    // object.
    return g_current ? *g_current : QtPrompts();
}

void SetPrompts(Prompts* prompts) {
    g_current = prompts;
}

} // namespace quorvane::gui
