// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/app/WindowSettings.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneOptions.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"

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
    // installation: the folder of the sets and the set index; executablePath: the start page and
    // the window settings file sit beside it; arguments: the command line without the program;
    // seed: the random seed, the millisecond tick count when not given.
    TfrmMain(Installation installation, std::string executablePath, std::vector<std::string> arguments,
             QWidget* parent = nullptr, std::optional<uint32_t> seed = std::nullopt);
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

    // Event handlers; each may throw and is run through the central error report.
    void FormCreate();
    void FormClose();
    void btnGenerateClick();
    void btnSaveToFileClick();
    void btnSetEditorClick();
    void btnSetOrganizerClick();
    void BitBtn3Click();
    void btnAboutClick();
    void MenuItem1Click();
    void sysHTMLHotSpotClick(const QUrl& url);
    void cboSetsChange();
    void Button2Click();
    void BitBtn2Click();
    void chkHaremClick();
    void chkGenerateSexualClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void Guard(void (TfrmMain::*handler)());
    void ShowStartPage();
    void ApplyWindowSettings();

    Installation installation_;
    std::string executablePath_;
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
