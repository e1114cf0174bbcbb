// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/session/KeptScenesFile.h"

#include <QByteArray>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::gui {

// Beside the report: the kept scenes of the set picked, newest first, each with its first row
// and code, the note of the one selected, and Open, Remove, Undo Remove, Copy All and Export.
// Parts of the file it cannot read are listed too, greyed, and left as they are. The window
// does the work; the panel says what was asked.
class KeptScenesPanel : public QWidget {
    Q_OBJECT
public:
    explicit KeptScenesPanel(QWidget* parent = nullptr);

    // Fills the list from file; the entry of the key selected before stays selected.
    void Show(const KeptScenesFile& file, const std::string& setName);
    // Shows why the file could not be read, with an empty list.
    void ShowProblem(const QString& problem);
    // The selected entry: the code of a kept scene, the bytes of a part it cannot read; empty
    // when none is selected.
    QByteArray SelectedKey() const;
    bool SelectedIsScene() const;
    // The codes of the scenes in the order shown.
    std::vector<std::string> OrderShown() const;
    void SetCanUndo(bool canUndo);

signals:
    void OpenClicked();
    void RemoveClicked();
    void UndoClicked();
    void CopyAllClicked();
    void ExportClicked();
    // The note of the scene of key as typed: Save Note, or another entry selected after typing.
    void NoteEdited(const QByteArray& key, const QString& note);
    // The writer dragged an entry to another place.
    void Reordered();

private:
    void SelectionChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void UpdateButtons();

    QLabel* lblKept;
    QListWidget* lstKept;
    QPlainTextEdit* memNote;
    QPushButton* btnSaveNote;
    QPushButton* btnKeptOpen;
    QPushButton* btnKeptRemove;
    QPushButton* btnKeptUndo;
    QPushButton* btnKeptCopyAll;
    QPushButton* btnKeptExport;
    bool filling_ = false;
};

} // namespace quorvane::gui
