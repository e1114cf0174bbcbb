// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"
#include "gui/common/Prompts.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QToolButton;

namespace quorvane::gui {

// The set selection dialog: New Set ends it with mrYes, Open Set with mrNo, the close box
// with mrCancel; Delete Set and Import Existing act at once on the disk and the set index,
// and refresh both this dialog's set list and the main window's (mainSets, may be null).
class TfrmSetSelection : public QDialog {
    Q_OBJECT
public:
    TfrmSetSelection(const Installation& installation, QComboBox* mainSets, QWidget* parent = nullptr);

    // The chosen set's name as stored in the index; empty when none is selected.
    bool HasSelectedSet() const;
    std::string SelectedSetName() const;
    // The set Import Existing last added to the set index, for the main window to select.
    std::optional<std::string> AddedSetName;

    // Fills the set list with names, select chosen (-1: none).
    void ShowSetNames(const std::vector<std::string>& names, int select);

    // Delete Set: deletes the chosen set after asking.
    void btnDeleteSetClick();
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
    FileDialogSpec dlgOpen;

    Installation installation_;
    QComboBox* mainSets_;
};

} // namespace quorvane::gui
