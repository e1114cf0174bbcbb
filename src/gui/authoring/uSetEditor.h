// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/CheckSet.h"
#include "core/authoring/ListText.h"
#include "core/authoring/ReshapeSet.h"
#include "core/authoring/SetEditorModel.h"
#include "core/platform/FolderTrash.h"
#include "core/setstore/SetFiles.h"
#include "gui/common/Prompts.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace quorvane::gui {

class SetEditorFindBar;
class SetEditorListArea;
class TemplateHighlighter;

// The set editor: one detail list and one section list at a time in two text areas, the
// editor's own copies of every list in memory, and only Save writing them, never the
// definition file. Closing with unsaved edits asks whether to save them.
class TfrmSetEDitor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetEDitor(const Installation& installation, QWidget* parent = nullptr);

    // Loads the set whose definition file is path; a detail list that cannot be read fails
    // with QuorvaneError and leaves the window as it was.
    void LoadSetFile(const std::string& path);

    const SetEditorModel& Model() const { return model_; }
    // The active editing area: memDetails with the "Detail Files" tab in front.
    QPlainTextEdit* ActiveArea() const;
    bool HasUnsavedChanges();
    // True while a long list is still being appended to an area.
    bool IsFilling() const;
    // The lines of the section area marked as entries with a picture.
    QList<int> MarkedLines() const;

    // Open: reloads the set from disk after asking, dropping unsaved edits.
    void btnOpenClick();
    // Save: writes the edited lists.
    void btnSaveClick();
    // Export to Import format: writes the set into an exchange file.
    void btnExportToImportClick();
    // Removes repeated entries from the active list.
    void btnDeleteDuplicatesClick();
    // Removes blank lines from the active list.
    void btnRemoveBlankClick();
    // Sorts the active list.
    void btnSortClick();
    // Shows the set's own options and writes them into its definition file on OK.
    void SetOptionsClick();
    // The set's shape, each written at once: Add Section..., Rename Section..., Remove
    // Section (asks, naming it), Move Section Up / Down, Rename Set...
    void AddSectionClick();
    void RenameSectionClick();
    void RemoveSectionClick();
    void MoveSectionUpClick();
    void MoveSectionDownClick();
    void RenameSetClick();
    // The helper lists of a set with templates: New Helper List..., Rename Helper List...,
    // Remove Helper List (asks, naming it), each written at once like the section commands.
    void NewHelperListClick();
    void RenameHelperListClick();
    void RemoveHelperListClick();
    // Undo / Redo: the active area's own, also from the menu.
    void UndoClick();
    void RedoClick();
    // Undo Reshape: takes the last of those back.
    void UndoReshapeClick();
    // Previous List / Next List (Ctrl+PgUp / Ctrl+PgDown): the list before or after the one shown.
    void PreviousListClick();
    void NextListClick();

signals:
    // The set's sections or name changed on disk (oldName: its name before).
    void ShapeChanged(const QString& oldName, const QString& newName);

public:
    // Replaces the active list with a list file the user chooses.
    void btnImportFromDiskClick();
    // Copies the active area's selection.
    void btnCopyClick();
    // Pastes the clipboard's text into the active area.
    void btnPasteClick();
    // Picture: assigns a picture to the section entry at the caret.
    void ToolButton4Click();
    // Help: opens the editor's help page.
    void btnHelpClick();
    // Exit: closes the window, asking first about unsaved edits.
    void MenuItem8Click();
    // Switches the detail list shown, keeping the edits of the one left.
    void cboDetailsClick();
    // Switches the section list shown, keeping the edits of the one left.
    void cboSectionsClick();
    // Find: opens the find bar over the active area.
    void FindClick();
    // Finds the next occurrence in the active area, going on from the top after the end.
    void FindNextClick();
    // Finds the previous occurrence, going on from the end after the top.
    void FindPreviousClick();
    // Closes the find bar and returns to the area.
    void FindCloseClick();
    // Check Set: lists every problem of the set's templates; a double-click goes to its line.
    void CheckSetClick();
    // Draw Again: new expansions of the entry under the caret in the preview.
    void btnPreviewAgainClick();
    // What the tooltip over the tag at line and column (from 0) of an area says: what was not
    // found there, or empty.
    QString TagToolTip(QPlainTextEdit* edit, int line, int column) const;
    // Drop: picture files on an entry give it the first of them; text files are appended
    // to the area.
    void DropFiles(QPlainTextEdit* edit, const QPoint& position, const QStringList& paths);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unweighted and weighted sums of entry weights.
    struct WeightTotals {
        uint64_t Plain = 0;
        uint64_t Weighted = 0;
        uint64_t Drawable = 0; // lines of a weight above 0
    };
    class LineWeight;
    // One editing area. A long list is shown in steps: the first lines at once, the rest
    // appended between events, so that the window never freezes while it fills.
    struct Area {
        QPlainTextEdit* Edit;
        ListEncoding Encoding = ListEncoding::Utf8;
        QString Pending; // text still to append, from PendingAt on
        qsizetype PendingAt = 0;
        bool EditedWhenFilled = false;
        // The sums of the area's entry weights for the chance preview: each line carries its
        // share (a LineWeight) and takes it off when the document deletes the line, so a
        // keystroke reads the changed lines only.
        std::shared_ptr<WeightTotals> LineTotals = std::make_shared<WeightTotals>();
        WeightTotals ListTotals; // of the list being filled in, while the area holds part of it
    };

    void BuildStatusBar();
    void BuildToolBar();
    void BuildMenus();
    void DescribeFileDialogs();
    // Typing, caret moves, drops and the areas' own menus reach the window's commands.
    void ConnectAreas();
    QAction* MenuAction(QMenu* menu, const char* name, const QString& text, const QKeySequence& shortcut,
                        void (TfrmSetEDitor::*handler)());
    Area& AreaOf(QPlainTextEdit* edit);
    // Replaces an area's text with a list; edited: the area then differs from the list it
    // belongs to (a clean-up result, a loaded file).
    void Fill(Area& area, const std::vector<std::string>& entries, bool edited);
    void FillStep();
    bool AppendPending(Area& area, int maxLines);
    void StopFilling(Area& area);
    void SettleBeforeSwitch(Area& area);
    // Every command that reads or changes an area's text first completes its filling.
    void FinishFilling();
    // The area's lines; nothing when it still holds, unedited, the list it was filled with.
    static std::optional<std::vector<std::string>> EditedLines(Area& area);
    static std::vector<std::string> AllLines(Area& area);
    std::vector<std::string> ActiveLines();
    using Cleanup = std::vector<std::string> (*)(const std::vector<std::string>&);
    // tagged: the operation in a set with tags, which asks first when it would lose tags.
    void RunCleanup(Cleanup operation, Cleanup tagged);
    // Replaces an area's text as one edit that Ctrl+Z takes back, the caret on line.
    void ReplaceAsOneEdit(Area& area, const std::vector<std::string>& entries, int line);
    // Takes both areas' text into their lists, so a command acts on what is shown.
    void TakeAreasIntoLists();
    // Runs a reshape (or, with undo, takes the last back) and shows the set's new shape.
    void RunReshape(const Reshape* reshape, bool undo);
    void ShowSections();
    // The chooser's items: the sections, then the helper lists, marked.
    void FillChooser();
    struct Picked {
        const std::vector<std::string>* List;
        const std::vector<std::string>* Saved;
        std::string Name;
    };
    // The list of a pick of the chooser, which must be in it.
    Picked PickedList(int pick) const;
    // The section picked, or -1 for a helper list or none.
    int ShownSection() const;
    void StepList(int step);
    // The picture command for the section entry on line; choose gives the picture's path.
    void AssignPicture(bool detailsPage, int line, const std::function<QString()>& choose);
    void Find(bool backward);
    void UpdateStatus();
    // The templates' colours, underlines and preview follow the set's Templates option.
    void UpdateTemplates();
    void UpdatePreview();
    // Brings the list of a problem to the front, the caret on its line.
    void GoToProblem(const SetProblem& problem);
    void WeighLines(Area& area, int from, int to);
    void UpdateMarkers();
    void SaveAll();
    void InstallAreaMenu(QPlainTextEdit* edit);
    void CutActive();
    // True when the window may close: nothing unsaved, or the user chose to save or drop it.
    bool ConfirmClose();

    QMenuBar* MainMenu1;
    QToolBar* ToolBar1;
    QAction* btnOpen;
    QAction* btnSave;
    QAction* btnExportToImport;
    QAction* btnDeleteDuplicates;
    QAction* btnRemoveBlank;
    QAction* btnSort;
    QAction* btnImportFromDisk;
    QAction* btnCopy;
    QAction* btnPaste;
    QAction* ToolButton4; // Picture
    QAction* btnHelp;
    SetEditorListArea* PageControl1;
    // The list area's pick lists and editing areas, used by most commands.
    QComboBox* cboDetails;
    QComboBox* cboSections;
    QPlainTextEdit* memDetails;
    QPlainTextEdit* memSections;
    SetEditorFindBar* FindBar;
    QStatusBar* StatusBar1;
    QLabel* lblCaret;
    QLabel* lblEntries;
    QLabel* lblChance;   // how likely the entry under the caret is drawn for one participant
    QWidget* pnlPreview; // a set with templates: expansions of the entry under the caret
    QLabel* lblPreview;
    QPushButton* btnPreviewAgain;
    TemplateHighlighter* detailsTemplates_;
    TemplateHighlighter* sectionsTemplates_;
    uint32_t previewSeed_ = 1;
    FileDialogSpec dlgOpen;
    FileDialogSpec dlgExport;
    FileDialogSpec dlgPicture;

    QMenu* mnuSections; // the reshape commands, also in the list chooser's context menu
    QMenu* mnuHelperLists;
    QAction* mnuUndoReshape;

    Installation installation_;
    SetEditorModel model_;
    std::unique_ptr<FolderTrash> trash_;
    std::optional<ReshapeUndo> lastReshape_;
    Area details_;
    Area sections_;
    QTimer* fillTimer_;
    QTimer* markerTimer_;
    bool closing_ = false;
};

} // namespace quorvane::gui
