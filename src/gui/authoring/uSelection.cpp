// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSelection.h"

#include "core/authoring/AddExistingSet.h"
#include "core/authoring/DeleteSet.h"
#include "core/platform/Files.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"
#include "gui/authoring/ModalResult.h"
#include "gui/authoring/SetNameItems.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// StrongFocus lets a click take the focus as well as Tab, where a QToolButton by default takes it
// by Tab alone.
QToolButton* BigButton(QWidget* parent, const char* name, const QString& caption, IconKind icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(ThemeIcon(icon));
    b->setIconSize(QSize(48, 48));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(108, 100);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

// The installation is copied, but mainSets and trash are kept as plain pointers: the dialog does
// not own them, and they must outlive it.
TfrmSetSelection::TfrmSetSelection(const Installation& installation, QComboBox* mainSets, FolderTrash* trash,
                                   QWidget* parent)
    : QDialog(parent), installation_(installation), mainSets_(mainSets), trash_(trash) {
    setObjectName("frmSetSelection");
    setWindowTitle("Set Selection Tool");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    BitBtn1 = BigButton(this, "BitBtn1", "New Set", IconKind::NewSet);
    BitBtn2 = BigButton(this, "BitBtn2", "Open Set", IconKind::OpenSet);
    btnDeleteSet = BigButton(this, "btnDeleteSet", "Delete Set", IconKind::DeleteSet);
    btnDeleteSet1 = BigButton(this, "btnDeleteSet1", "Import Existing", IconKind::Import);
    cboSet = new QComboBox(this);
    cboSet->setObjectName("cboSet");
    cboSet->setEditable(false);
    lblDeleted = new QLabel(this);
    lblDeleted->setObjectName("lblDeleted");
    lblDeleted->setWordWrap(true);
    // Plain text keeps a set name that contains markup from being read as rich text.
    lblDeleted->setTextFormat(Qt::PlainText);
    lblDeleted->hide();
    actUndoDelete = new QAction("Undo Delete", this);
    actUndoDelete->setObjectName("actUndoDelete");
    actUndoDelete->setShortcut(QKeySequence::Undo);
    actUndoDelete->setEnabled(false);
    // The action sits in no menu, so it has to be added to the dialog itself for its shortcut to
    // work.
    addAction(actUndoDelete);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QToolButton* b : {BitBtn1, BitBtn2, btnDeleteSet, btnDeleteSet1})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(buttons);
    layout->addWidget(cboSet);
    layout->addWidget(lblDeleted);

    dlgOpen.Title = "Import Existing";
    dlgOpen.Filter = QString("Set File|*") + kSetFileExtension;
    dlgOpen.MustExist = true;
    dlgOpen.Directory = PathToQt(installation_.SetsDir());

    // The two buttons end the dialog with their own result codes instead of accept(), so the
    // caller can tell New Set from Open Set.
    connect(BitBtn1, &QToolButton::clicked, this, [this] { done(mrYes); });
    connect(BitBtn2, &QToolButton::clicked, this, [this] { done(mrNo); });
    connect(btnDeleteSet, &QToolButton::clicked, this, &TfrmSetSelection::btnDeleteSetClick);
    connect(btnDeleteSet1, &QToolButton::clicked, this, &TfrmSetSelection::btnDeleteSet1Click);
    connect(actUndoDelete, &QAction::triggered, this, &TfrmSetSelection::actUndoDeleteClick);

    // Room for the line about a deleted set, so the dialog keeps its size when it shows.
    resize(QSize(473, 180).expandedTo(sizeHint() + QSize(0, 2 * fontMetrics().height() + 12)));
    // Freezes the size worked out just above. With a font height of 16 the size hint grows by 2 *
    // 16 + 12 = 44 pixels, 12 being the layout's spacing.
    setFixedSize(size());
}

// Sets the value, the action and the line of text together. Assigning LastDeleted directly would
// leave Undo Delete and the label as they were.
void TfrmSetSelection::SetLastDeleted(std::optional<DeletedSet> deleted) {
    LastDeleted = std::move(deleted);
    actUndoDelete->setEnabled(LastDeleted.has_value());
    lblDeleted->setVisible(LastDeleted.has_value());
    if (LastDeleted)
        lblDeleted->setText(ToDisplay("\"" + LastDeleted->Name + "\" was moved to " +
                                      DeletedSetPlace(*LastDeleted) + ". Ctrl+Z puts it back."));
}

bool TfrmSetSelection::HasSelectedSet() const {
    return cboSet->currentIndex() >= 0;
}

std::string TfrmSetSelection::SelectedSetName() const {
    return HasSelectedSet() ? SetNameAt(cboSet, cboSet->currentIndex()) : std::string();
}

// Escape and the close box both arrive here, so both end with mrCancel rather than QDialog's own
// Rejected.
void TfrmSetSelection::reject() {
    done(mrCancel);
}

void TfrmSetSelection::btnDeleteSetClick() {
    Guarded(this, [this] {
        if (!HasSelectedSet())
            return;
        const std::string name = SelectedSetName();
        // The set is named, and No is the default, so Enter alone never deletes the wrong one.
        if (!CurrentPrompts().Confirm(this, "Do you really wish to delete set?\n" + ToDisplay(name), true))
            return;
        const DeleteSetOutcome outcome = DeleteSet(installation_, name, trash_);
        // On another outcome the lists stay as they are, and so does the undo of an earlier
        // deletion.
        if (outcome.Result != DeleteSetResult::Deleted)
            return;
        SetLastDeleted(outcome.Deleted);
        // The names are read again from the index file, so both lists show what is on disk.
        RefreshSetLists(ReadSetIndex(installation_.SetsIndexFile()), 0);
    });
}

void TfrmSetSelection::actUndoDeleteClick() {
    Guarded(this, [this] {
        if (!LastDeleted)
            return;
        // A copy, because SetLastDeleted below clears LastDeleted while the name is still needed
        // to find the row to select.
        const DeletedSet deleted = *LastDeleted;
        UndeleteSet(installation_, deleted, trash_);
        // Comes after UndeleteSet: if that throws, this line is not reached and the undo stays on
        // offer.
        SetLastDeleted(std::nullopt);
        const std::vector<std::string> names = ReadSetIndex(installation_.SetsIndexFile());
        const auto at = FindSetName(names, deleted.Name);
        RefreshSetLists(names, at ? static_cast<int>(*at) : 0);
    });
}

void TfrmSetSelection::btnDeleteSet1Click() {
    Guarded(this, [this] {
        const QString chosen = CurrentPrompts().OpenFileName(this, dlgOpen);
        if (chosen.isEmpty())
            return;
        const std::string path = PathFromQt(chosen);
        AddExistingSetResult result = AddExistingSet(installation_.SetsIndexFile(), path);
        if (!result.Added)
            CurrentPrompts().ShowMessage(this, "That set already exists in your set index file");
        // Leave the imported name chosen, so Open Set goes straight to it.
        const auto at = FindSetName(result.Names, ChangeFileExtToNothing(ExtractFileName(path)));
        // The name is looked up whether or not the set was just added, so choosing a set that is
        // already listed selects it too.
        if (at)
            AddedSetName = result.Names[*at];
        RefreshSetLists(result.Names, at ? static_cast<int>(*at) : 0);
    });
}

// Fills this dialog's list alone; RefreshSetLists is the one that also refills the main window's.
void TfrmSetSelection::ShowSetNames(const std::vector<std::string>& names, int select) {
    FillSetNames(cboSet, names, select);
}

void TfrmSetSelection::RefreshSetLists(const std::vector<std::string>& names, int select) {
    // With no names there is no row 0 to select, so the selection becomes -1 whatever the caller
    // asked for.
    FillSetNames(cboSet, names, names.empty() ? -1 : select);
    // The main window's list is refilled without a selection: its loaded set stays loaded.
    if (mainSets_)
        FillSetNames(mainSets_, names, -1);
}

} // namespace quorvane::gui
