// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace quorvane::gui {

class ClickableLabel;

// The three web addresses of the about window: section "Links" of the window settings file.
struct AboutLinks {
    QString ProgramPage; // Label1: the program's own page
    QString MakerSite;   // Label2
    QString WritingSite; // Label3: a related fiction-writing site
};

// Reads the window settings file (the installation's "quorvane.config"); a missing file or key
// gives the built-in address. QuorvaneError when the file exists but cannot be read.
AboutLinks ReadAboutLinks(const std::string& settingsFile);

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(QWidget* owner, const std::string& settingsFile);

    ClickableLabel* imgIcon = nullptr;
    ClickableLabel* Label1 = nullptr;
    ClickableLabel* Label2 = nullptr;
    ClickableLabel* Label3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QPlainTextEdit* memLicense1 = nullptr; // the readme
    QPlainTextEdit* memLicense = nullptr;  // the licence
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    const AboutLinks& Links() const { return links_; }

private:
    // Opens the program's page.
    void Label1Click();
    // Opens the maker's site.
    void Label2Click();
    // Opens the fiction-writing site.
    void Label3Click();

    AboutLinks links_;
};

} // namespace quorvane::gui
