// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLayout.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneOptions.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"
#include "gui/app/WindowSettings.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTextBrowser;
class QUrl;

namespace quorvane::gui {

// The main window: option pages, commands, the report view. Start-up runs in the constructor.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    // layout: where the sets, the set index, the settings file, the start page and the help pages
    // are; arguments: the command line without the program; seed: the random seed, the
    // millisecond tick count when not given.
    TfrmMain(InstallationLayout layout, std::vector<std::string> arguments, QWidget* parent = nullptr,
             std::optional<uint32_t> seed = std::nullopt);
    ~TfrmMain() override;

    // Fields several commands share; they live as long as the window.
    TSetsRecord SetsRecord;
    std::string SetsDir;
    std::string SetsIndexFile;
    std::vector<std::string> MaleList;
    std::vector<std::string> ReportLines;
    RandomSource Random;

    // The set list's entries as stored in the set index.
    std::vector<std::string> SetNames() const;
    // Replaces the set list's entries; the list then has no selection.
    void FillSetList(const std::vector<std::string>& names);
    // The selected entry of the set list; "Out of bounds." when none is selected.
    std::string SelectedSetName() const;

    void LoadSet(const std::string& definitionPath);
    void ImportSet(const std::string& path);
    void ShowPage(int index);
    // Shows a report given as lines, joined with CR LF.
    void ShowDocument(const std::vector<std::string>& lines);

    // The generator's options as the controls hold them now; "Out of bounds." without a set.
    SceneOptions CurrentSceneOptions() const;
    TWindowSettings CurrentSettings() const;
    void ApplySettings(const TWindowSettings& settings);

    // Event handlers; each reports its own failure through the central error report and never throws.
    // Start-up: the set list, the start page, the first set, an argument file, the saved options.
    void FormCreate();
    // Writes the options into the window settings file.
    void FormClose();
    // Generate: draws a scene and shows its report.
    void btnGenerateClick();
    // Save To File: writes the report shown into an HTML file the user names.
    void btnSaveToFileClick();
    // Set Editor: the set selection, then the wizard or the set editor.
    void btnSetEditorClick();
    // Set Importer: imports an exchange file the user chooses.
    void btnSetOrganizerClick();
    // Help: opens the main window's help page.
    void BitBtn3Click();
    // About: opens the about window.
    void btnAboutClick();
    // Copy To Clipboard: the report view's selection, as HTML and as text.
    void MenuItem1Click();
    // A link in the report: web addresses and pictures open outside.
    void sysHTMLHotSpotClick(const QUrl& url);
    // A set picked in the set list: loads it.
    void cboSetsChange();
    // Back: the previous option page.
    void Button2Click();
    // Next: the next option page.
    void BitBtn2Click();
    // Shows or hides the harem count and the in-total tick.
    void chkHaremClick();
    // Enables the for-each tick only with the romantic moment ticked.
    void chkGenerateSexualClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, one part at a time; the report view fills the rest of the window.
    void BuildControls();
    void BuildHaremPage();
    void BuildSectionsPage();
    void BuildMainLeadPage();
    void BuildOptionsPage();
    QLayout* BuildPageNavigation();
    QLayout* BuildCommands();
    QWidget* BuildReportView();
    void ConnectHandlers();
    void ShowStartPage();
    void ApplyWindowSettings();

    InstallationLayout layout_;
    Installation installation_;
    std::vector<std::string> arguments_;
    std::optional<uint32_t> seed_;
    // The set list's entry that LoadSet last loaded from, when it came from there.
    std::optional<std::string> loadedSetName_;

    // Upper band: the option pages.
    QStackedWidget* pcProjectWizard = nullptr;
    QWidget* tsHarem = nullptr;
    QWidget* tsToUse = nullptr;
    QWidget* tsMaleLead = nullptr;
    QWidget* tsOptions = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboSets = nullptr;
    QCheckBox* chkHarem = nullptr;
    QLabel* Label3 = nullptr;
    QSpinBox* seHarem = nullptr;
    QCheckBox* chkInTotal = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* chklbSections = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cboMaleLead = nullptr;
    QCheckBox* chkRandomMale = nullptr;
    QCheckBox* chkGenerateSexual = nullptr;
    QCheckBox* chkGenerateSexualForEach = nullptr;
    QCheckBox* chkGenerateSetting = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* chkUseTableColors = nullptr;
    QCheckBox* chkUseItemColors = nullptr;
    QPushButton* BitBtn1 = nullptr; // Back
    QPushButton* BitBtn2 = nullptr; // Next
    QLabel* lblPage = nullptr;

    // Upper band: the commands.
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnSetEditor = nullptr;
    QPushButton* btnSaveToFile = nullptr;
    QPushButton* btnAbout = nullptr;
    QPushButton* btnSetOrganizer = nullptr;
    QPushButton* btnSaveToFile1 = nullptr; // Help

    // The report view.
    QTextBrowser* sysHTML = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem1 = nullptr;
};

} // namespace quorvane::gui
