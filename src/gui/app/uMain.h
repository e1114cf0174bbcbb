// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/DeleteSet.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/InstallationLayout.h"
#include "core/scene/SceneOptions.h"
#include "core/session/SceneSession.h"
#include "core/session/WindowSettings.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QMenuBar;
class QVBoxLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTextCursor;
class QTextDocumentFragment;
class QUrl;
class QDragEnterEvent;
class QFileSystemWatcher;
class QTimer;
class QDropEvent;
class QPoint;

namespace quorvane::gui {

class KeptScenesPanel;
class MainOptionPages;
class TfrmHelp;
class ReportView;
class SessionStrip;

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

    // The run: its seed and every scene of it; ReportLines is the report of the one shown.
    const SceneSession& Session() const { return session_; }

    // The set list's entries as stored in the set index.
    std::vector<std::string> SetNames() const;
    // Replaces the set list's entries; the list then has no selection.
    void FillSetList(const std::vector<std::string>& names);
    // The selected entry of the set list; "Out of bounds." when none is selected.
    std::string SelectedSetName() const;

    void LoadSet(const std::string& definitionPath);
    // True when a set was imported (and is now selected and loaded).
    bool ImportSet(const std::string& path);
    void ShowPage(int index);
    // Shows a report given as lines, joined with CR LF.
    void ShowDocument(const std::vector<std::string>& lines);

    // The generator's options as the controls hold them now; "Out of bounds." without a set.
    SceneOptions CurrentSceneOptions() const;
    TWindowSettings CurrentSettings() const;
    void ApplySettings(const TWindowSettings& settings);

    // Selects the set named preferred in the set list, else fallback, else the first, and
    // loads it with its remembered ticks; an empty list is left without a selection.
    void SelectAndLoadSet(const std::optional<std::string>& preferred,
                          const std::optional<std::string>& fallback = std::nullopt);
    // The row of the scene shown at a point of the report view; none off the scene's rows.
    std::optional<SceneRowId> RowAtViewportPoint(const QPoint& point) const;
    // The row of the scene shown at the report view's caret.
    std::optional<SceneRowId> RowAtCaret() const;
    std::optional<SceneRowId> RowAtCursor(const QTextCursor& cursor) const;
    // The rows of the Re-roll menu, as its entries read.
    QStringList ReRollMenuCaptions() const;
    // The status bar's message, as text.
    QString StatusText() const;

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

    // Back and Forward through the scenes of this run.
    void btnHistoryBackClick();
    void btnHistoryForwardClick();
    // Keep: appends the scene shown to the kept scenes.
    void btnKeepClick();
    // Open Kept Scenes: the kept scenes with the desktop's program for them.
    void OpenKeptScenesClick();
    // The status bar's folder link: the folder of the kept scenes in the desktop's file manager.
    void OpenKeptFolderClick();
    // Re-roll: draws one row of the scene shown again, as a new scene of the history.
    void ReRollRowClick(const SceneRowId& row);
    // Lock this row: Generate keeps the row's text of the scene shown (again: unlocks it).
    void LockRowClick(const SceneRowId& row);
    // The rows Generate keeps, with their texts.
    const std::vector<SceneLock>& Locks() const { return locks_; }
    // Copy Code: the code of the scene shown.
    void btnCopyCodeClick();
    // Open Code...: asks for a code and shows its scene with its set and options.
    void OpenCodeClick();
    // Scene > Reshuffle Decks: the session's decks start full again.
    void ReshuffleDecksClick();
    // Copy as Text / Copy as Markdown: the scene shown in that form.
    void CopyAsTextClick();
    void CopyAsMarkdownClick();
    // Export Set...: the loaded set into an exchange file the user names.
    void ExportSetClick();
    // New Set...: the new set wizard, then the set editor on the new set.
    void NewSetClick();
    // The editor changed a set's sections or name: the set list and tick boxes follow.
    void SetReshaped(const QString& oldName, const QString& newName);
    // Undo Delete: puts the set deleted last in the set selection back, folder and index line.
    void actUndoDeleteClick();
    // The set deleted last in this run, which Undo Delete puts back.
    const std::optional<DeletedSet>& LastDeletedSet() const { return lastDeleted_; }
    // View > Report Style: Classic (the report) or Reading; the scene shown again in it.
    void ReportStyleClick();
    // View > Kept Scenes: shows or hides the kept scenes beside the report.
    void KeptPanelToggled(bool shown);
    // The kept scenes panel's commands: open the selected scene from its code (a new history
    // entry), its note, remove with undo, the new order, Copy All and Export as Markdown.
    void KeptOpenClick();
    void KeptNoteEdited(const QByteArray& key, const QString& note);
    void KeptRemoveClick();
    void KeptUndoClick();
    void KeptReordered();
    void KeptCopyAllClick();
    void KeptExportClick();
    // Shows the kept scenes of the set picked as the file holds them now.
    void RefreshKeptPanel();
    // Opens the scene of a code with its set and options, as Open Code does.
    void OpenSceneCode(const QString& code);
    // Tick All / Untick All on the sections page.
    void TickAllClick();
    void UntickAllClick();
    // A later start's file (empty for none): imported, and the window comes to the front; while
    // a modal dialog is open, once it closes.
    void OpenHandedFile(const std::string& path);
    // The set index changed on disk: the set list follows it, keeping the set selected.
    void RefreshSetList();
    // A file dropped on the window: an exchange file is imported.
    void DropFiles(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, one part at a time; the report view fills the rest of the window.
    void BuildControls();
    QLayout* BuildCommands();
    void ConnectHandlers();
    void ShowStartPage();
    // True, after saying why, when changes cannot be kept in this installation.
    bool RefuseChange();
    void WatchSetIndex();
    // Opens the handed files held back, unless a modal dialog is open: then after it closes.
    void OpenHeldFiles();
    // keepSelectedSet: the set list's selection stays, for a set imported at start.
    void ApplyWindowSettings(bool keepSelectedSet = false);
    // Every option control but the set list, from settings: the one way options reach them.
    void ApplyOptionSettings(const TWindowSettings& settings);
    // The session commands: history, keep, codes, copies, re-roll (uMainSession.cpp).
    void BuildSessionControls(QVBoxLayout* root);
    void ConnectSessionHandlers();
    void FillReRollMenu(QMenu* menu, const std::optional<SceneRowId>& only);
    void ShowHistoryEntry();
    bool IsLocked(const SceneRowId& row) const;
    // The scene with its locked rows marked and a re-roll link on each row, for the view only.
    Scene MarkedScene(const Scene& scene) const;
    // A click on a row's re-roll link re-rolls that row; false for any other link.
    bool FollowReRollLink(const QUrl& url);
    // A copied part of the view without the re-roll links and lock marks, which belong to the view alone.
    static QTextDocumentFragment WithoutViewMarks(const QTextDocumentFragment& selection);
    void UpdateSessionControls();
    // A message in the status bar; withFolder adds the link to the kept scenes' folder.
    void ShowStatus(const QString& text, bool withFolder);
    // The shown scene's notes (a rule not kept, a deck shuffled again) in the status bar.
    void ShowSceneNotes();
    // The wizard, then the set editor on the new set, which is then loaded.
    void RunNewSetWizard();
    void CopyScene(int format);
    std::shared_ptr<const SceneSet> LoadedSceneSet();
    void RememberTicks();
    void RestoreTicks();
    void RestorePlacement();
    TWindowPlacement CurrentPlacement() const;

    InstallationLayout layout_;
    Installation installation_;
    std::vector<std::string> arguments_;
    std::optional<uint32_t> seed_;
    // Why changes cannot be saved (a home that cannot be written), empty when they can.
    std::string cannotSave_;
    // Watches the set index and its folder (a replace is a rename there); the timer lets a
    // burst of changes settle into one refresh.
    QFileSystemWatcher* setIndexWatcher_ = nullptr;
    QTimer* setIndexSettle_ = nullptr;
    // The set list's entry that LoadSet last loaded from, when it came from there.
    std::optional<std::string> loadedSetName_;
    SceneSession session_;
    std::shared_ptr<const SceneSet> loadedSceneSet_;
    TSectionTicks ticks_;
    // The report row the context menu was asked for on.
    std::optional<SceneRowId> contextRow_;
    // Where deleted sets go, and the one deleted last.
    std::unique_ptr<FolderTrash> trash_;
    std::optional<DeletedSet> lastDeleted_;
    void ShowLastDeleted();

    // Upper band: the option pages, and their controls the commands read and set.
    MainOptionPages* pages_ = nullptr;
    QComboBox* cboSets = nullptr;
    QCheckBox* chkHarem = nullptr;
    QLabel* Label3 = nullptr;
    QSpinBox* seHarem = nullptr;
    QCheckBox* chkInTotal = nullptr;
    QListWidget* chklbSections = nullptr;
    QComboBox* cboMaleLead = nullptr;
    QCheckBox* chkRandomMale = nullptr;
    QCheckBox* chkGenerateSexual = nullptr;
    QCheckBox* chkGenerateSexualForEach = nullptr;
    QCheckBox* chkGenerateSetting = nullptr;
    QCheckBox* chkUseTableColors = nullptr;
    QCheckBox* chkUseItemColors = nullptr;

    // Upper band: the commands.
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnSetEditor = nullptr;
    QPushButton* btnSaveToFile = nullptr;
    QPushButton* btnAbout = nullptr;
    QPushButton* btnSetOrganizer = nullptr;
    QPushButton* btnSaveToFile1 = nullptr; // Help

    // The report view and its context menu.
    ReportView* sysHTML = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // The session commands around the report.
    QMenuBar* mnuMain = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuScene = nullptr;
    QMenu* mnuReRoll = nullptr;
    QMenu* mnuSets = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* actSaveToFile = nullptr;
    QAction* actImport = nullptr;
    QAction* actExport = nullptr;
    QAction* actQuit = nullptr;
    QAction* actCopy = nullptr;
    QAction* actGenerate = nullptr;
    QAction* actSetEditor = nullptr;
    QAction* actNewSet = nullptr;
    QAction* actHelp = nullptr;
    QAction* actAbout = nullptr;
    QAction* actCopyAsText = nullptr;
    QAction* actCopyAsMarkdown = nullptr;
    QAction* actCopyCode = nullptr;
    QAction* actUndoDelete = nullptr;
    QAction* actHistoryBack = nullptr;
    QAction* actHistoryForward = nullptr;
    QAction* actKeep = nullptr;
    QAction* actOpenKept = nullptr;
    QAction* actOpenCode = nullptr;
    QAction* actReshuffleDecks = nullptr;
    QAction* actReRollThisRow = nullptr;
    QAction* actPopupCopyAsText = nullptr;
    QAction* actPopupCopyAsMarkdown = nullptr;
    SessionStrip* strip_ = nullptr;
    QPointer<TfrmHelp> help_;         // the help window while it is open
    QSplitter* splitReport = nullptr; // the report and the kept scenes
    KeptScenesPanel* kept_ = nullptr;
    QMenu* mnuView = nullptr;
    QAction* actKeptPanel = nullptr;
    QAction* actStyleClassic = nullptr;
    QAction* actStyleReading = nullptr;
    std::vector<RemovedKept> removedKept_; // newest last, for Undo Remove
    std::vector<SceneLock> locks_;         // Generate keeps their texts
    std::string locksSet_;                 // the set of the scene the locks were taken from
    QAction* actLockThisRow = nullptr;
    QStatusBar* stbMain = nullptr;
    QLabel* lblStatus = nullptr;
    QString notesShown_;                 // the status bar's text while it shows a scene's notes
    std::vector<std::string> heldFiles_; // handed over while a modal dialog was open, oldest first
    QPointer<QWidget> heldFor_;          // the modal dialog they wait for
};

} // namespace quorvane::gui
