// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Prompts.h"

#include <QApplication>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace quorvane::test {

// Records the links handed to the system and answers every dialog with "cancel".
class RecordingPrompts final : public gui::Prompts {
public:
    RecordingPrompts() { gui::SetPrompts(this); }
    ~RecordingPrompts() override { gui::SetPrompts(nullptr); }

    void ShowMessage(QWidget*, const QString& text) override { Messages << text; }
    bool Confirm(QWidget*, const QString& text) override {
        Messages << text;
        return false;
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override {
        Messages << text;
        return Answer::Cancel;
    }
    bool ReportError(QWidget*, const QString& text) override {
        Messages << text;
        return true;
    }
    QString OpenFileName(QWidget*, const gui::FileDialogSpec&) override { return {}; }
    QString SaveFileName(QWidget*, const gui::FileDialogSpec&) override { return {}; }
    void SetClipboard(const QString&, const QString&) override {}
    QString ClipboardText() override { return {}; }
    void OpenUrl(const QUrl& url) override { OpenedUrls << url; }

    QList<QUrl> OpenedUrls;
    QStringList Messages;
};

// Where a link with this address sits in the shown page, for a mouse click.
QPoint LinkPosition(QTextBrowser* view, const QString& href);

// Clicks the link with this address in the view.
void ClickLink(QTextBrowser* view, const QString& href);

} // namespace quorvane::test
