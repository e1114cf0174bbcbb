// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QLayout;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace quorvane::gui {

class ClickableLabel;
class CloseStrip;

// The about window's web address: section "Links" of the window settings file.
struct AboutLinks {
    QString WritingSite; // Label3: a page about writing prompts
};

// Reads the window settings file (the installation's "quorvane.config"); a missing file or key
// gives the built-in address. QuorvaneError when the file exists but cannot be read.
AboutLinks ReadAboutLinks(const std::string& settingsFile);

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // installDir: the installation folder, whose help/Main.html is the program's page.
    TfrmAbout(QWidget* owner, const std::string& settingsFile, std::string installDir);

    const AboutLinks& Links() const { return links_; }

    // Title: opens the program's help page.
    void Label1Click();
    // Licence link: brings the licence to the front.
    void Label2Click();
    // Web link: opens the page about writing prompts in the browser.
    void Label3Click();

private:
    // The program's picture beside its title and the two links.
    QLayout* BuildHeader();
    // The readme and licence tabs.
    QTabWidget* BuildPages();

    ClickableLabel* imgIcon = nullptr;
    ClickableLabel* Label1 = nullptr;
    ClickableLabel* Label2 = nullptr;
    ClickableLabel* Label3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QPlainTextEdit* memLicense1 = nullptr; // the readme
    QPlainTextEdit* memLicense = nullptr;  // the licence
    CloseStrip* Panel1 = nullptr;          // holds BitBtn1

    AboutLinks links_;
    std::string installDir_;
};

} // namespace quorvane::gui
