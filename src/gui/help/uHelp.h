// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <string>

class QTextBrowser;

namespace quorvane::gui {

class CloseStrip;

// Modal viewer of the HTML help pages beside the executable. Links to local pages and
// pictures open in place; every other link does nothing.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* owner = nullptr);

    // path: full file path of an HTML page.
    void ShowPage(const QString& path);

private:
    // A link in the page: local pages and pictures open in place.
    void IHPLinkClick(const QUrl& url);
    // A link the window does not open itself: ignored, nothing starts.
    void IHPHotClick(const QUrl& url);
    void ShowPicture(const QString& path);

    QTextBrowser* IHP = nullptr;
    CloseStrip* Panel1 = nullptr; // holds btnClose
};

// The help command of a window: opens installDir + page (e.g. "help/Main.html") in a fresh
// modal help window owned by owner, or does nothing when no such file exists.
void OpenHelpPage(QWidget* owner, const std::string& installDir, const std::string& page);
// The same page in a help window beside owner that leaves owner usable and goes when it is
// closed; nullptr (and nothing shown) when no such file exists.
TfrmHelp* ShowHelpWindow(QWidget* owner, const std::string& installDir, const std::string& page);

} // namespace quorvane::gui
