// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/DeleteSet.h"
#include "core/setstore/SetFiles.h"
#include "gui/common/Prompts.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QToolButton;

namespace quorvane {
class FolderTrash;
}

namespace quorvane::gui {

// The set selection dialog: New Set ends it with mrYes, Open Set with mrNo, the close box
// with mrCancel; Delete Set and Import Existing act at once on the disk and the set index,
// and refresh both this dialog's set list and the main window's (mainSets, may be null).
// Deleted sets go to trash (may be null: "Deleted sets/" in the installation).
class TfrmSetSelection : public QDialog {
    Q_OBJECT
public:
    TfrmSetSelection(const Installation& installation, QComboBox* mainSets, FolderTrash* trash,
                     QWidget* parent = nullptr);

    // The chosen set's name as stored in the index; empty when none is selected.
    bool HasSelectedSet() const;
    std::string SelectedSetName() const;
    // The set Import Existing last added to the set index, for the main window to select.
    std::optional<std::string> AddedSetName;

    // Fills the set list with names, select chosen (-1: none).
    void ShowSetNames(const std::vector<std::string>& names, int select);

    // The set Delete Set deleted last, which Undo Delete puts back; the caller hands in the one
    // it keeps and reads it back after the dialog.
    std::optional<DeletedSet> LastDeleted;
    void SetLastDeleted(std::optional<DeletedSet> deleted);

    // Delete Set: deletes the chosen set after asking, naming it.
    void btnDeleteSetClick();
    // Undo Delete (Ctrl+Z): puts the set deleted last back, folder and index line.
    void actUndoDeleteClick();
    // Import Existing: adds a set definition file the user chooses to the set index.
    void btnDeleteSet1Click();

public slots:
    void reject() override;

private:
    void RefreshSetLists(const std::vector<std::string>& names, int select);

    QToolButton* BitBtn1;       // "New Set"
    QToolButton* BitBtn2;       // "Open Set"
    QToolButton* btnDeleteSet;  // "Delete Set"
    QToolButton* btnDeleteSet1; // "Import Existing"
    QComboBox* cboSet;
    QLabel* lblDeleted; // where the last deleted set went, and how to undo
    QAction* actUndoDelete;
    FileDialogSpec dlgOpen;

    Installation installation_;
    QComboBox* mainSets_;
    FolderTrash* trash_;
};

} // namespace quorvane::gui
