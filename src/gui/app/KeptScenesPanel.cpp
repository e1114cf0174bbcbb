// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/KeptScenesPanel.h"

#include "core/platform/CompareEntries.h"
#include "gui/common/QtText.h"

#include <QAbstractItemModel>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// Lists the kept scenes of one set, lets the writer edit the note of the current one, and turns
// clicks, drags and edits into signals without changing the file itself. Show fills the list and
// stores key, kind and note in item roles, which the queries and SelectionChanged read back later.
// The flag filling_ is up while the list is rebuilt, so that changes made by code are not reported
// as the writer's. The modified flag of the note box tells whether a note has been typed since it
// was loaded.
constexpr int kKeyRole = Qt::UserRole;
// False marks a part of the file that could not be read. Opening, notes and OrderShown leave such
// entries out.
constexpr int kSceneRole = Qt::UserRole + 1;
constexpr int kNoteRole = Qt::UserRole + 2;

QPushButton* PanelButton(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

KeptScenesPanel::KeptScenesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlKept");
    lblKept = new QLabel(this);
    lblKept->setObjectName("lblKept");
    lblKept->setWordWrap(true);
    lstKept = new QListWidget(this);
    lstKept->setObjectName("lstKept");
    lstKept->setAccessibleName("Kept scenes");
    lstKept->setDragDropMode(QAbstractItemView::InternalMove);
    lstKept->setWordWrap(true);
    lstKept->setAlternatingRowColors(true);
    auto* noteLabel = new QLabel("No&te:", this);
    memNote = new QPlainTextEdit(this);
    memNote->setObjectName("memNote");
    memNote->setPlaceholderText("A note on the scene selected");
    memNote->setMaximumHeight(110);
    // The buddy makes Alt+T, from the label's mnemonic, put the cursor in the note box.
    noteLabel->setBuddy(memNote);
    btnSaveNote = PanelButton(this, "btnSaveNote", "Save Note", "Keep the note with the scene");
    btnKeptOpen = PanelButton(this, "btnKeptOpen", "Open", "Show the scene again from its code");
    btnKeptRemove = PanelButton(this, "btnKeptRemove", "Remove", "Take the scene out of the kept scenes");
    btnKeptUndo = PanelButton(this, "btnKeptUndo", "Undo Remove", "Put the scene removed last back");
    btnKeptCopyAll =
        PanelButton(this, "btnKeptCopyAll", "Copy All", "Copy every kept scene of the set as Markdown");
    btnKeptExport =
        PanelButton(this, "btnKeptExport", "Export...", "Write the set's kept scenes to a Markdown file");

    auto* buttons = new QGridLayout;
    buttons->addWidget(btnKeptOpen, 0, 0);
    buttons->addWidget(btnKeptRemove, 0, 1);
    buttons->addWidget(btnKeptUndo, 0, 2);
    buttons->addWidget(btnKeptCopyAll, 1, 0);
    buttons->addWidget(btnKeptExport, 1, 1);
    buttons->addWidget(btnSaveNote, 1, 2);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(lblKept);
    box->addWidget(lstKept, 1);
    box->addWidget(noteLabel);
    box->addWidget(memNote);
    box->addLayout(buttons);

    connect(lstKept, &QListWidget::currentItemChanged, this, &KeptScenesPanel::SelectionChanged);
    // A double click on an unreadable part does nothing, as it has no code to open.
    connect(lstKept, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedIsScene())
            emit OpenClicked();
    });
    // The view has no signal of its own for a finished drag, so the move is taken from the model.
    // OrderShown already gives the new order when Reordered is emitted.
    connect(lstKept->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (!filling_)
            emit Reordered();
    });
    connect(btnSaveNote, &QPushButton::clicked, this, [this] {
        if (SelectedIsScene()) {
            // Cleared before the signal, so that a selection change caused by a listener does not
            // report the same note again. The key and the text are passed as copies and outlive a
            // refill of the list.
            memNote->document()->setModified(false);
            emit NoteEdited(SelectedKey(), memNote->toPlainText());
        }
    });
    connect(btnKeptOpen, &QPushButton::clicked, this, &KeptScenesPanel::OpenClicked);
    connect(btnKeptRemove, &QPushButton::clicked, this, &KeptScenesPanel::RemoveClicked);
    connect(btnKeptUndo, &QPushButton::clicked, this, &KeptScenesPanel::UndoClicked);
    connect(btnKeptCopyAll, &QPushButton::clicked, this, &KeptScenesPanel::CopyAllClicked);
    connect(btnKeptExport, &QPushButton::clicked, this, &KeptScenesPanel::ExportClicked);
    // UpdateButtons leaves Undo alone, because the panel cannot know whether there is a removal to
    // take back; the owner says so through SetCanUndo.
    SetCanUndo(false);
    UpdateButtons();
}

void KeptScenesPanel::Show(const KeptScenesFile& file, const std::string& setName) {
    // Read before clear() below, which drops the current item and its key with it.
    const QByteArray selected = SelectedKey();
    // Clearing the list moves the current item, and SelectionChanged would otherwise take that for
    // the writer leaving a note and emit NoteEdited halfway through the refill.
    filling_ = true;
    lstKept->clear();
    size_t scenes = 0;
    size_t unreadable = 0;
    // Walked backwards, so the last scene in file.Scenes comes first in the list.
    for (auto part = file.Scenes.rbegin(); part != file.Scenes.rend(); ++part) {
        auto* item = new QListWidgetItem;
        if (part->Readable) {
            // The item has not been added yet, so the list does not own it and it must be deleted
            // here. Unreadable parts skip this test and show whichever set is picked.
            if (!SameName(part->SetName, setName)) {
                delete item;
                continue;
            }
            ++scenes;
            const QString first = part->Rows.empty()
                                      ? QString("(no table)")
                                      : ToDisplay(MarkdownCellText(part->Rows.front().Value, true));
            QString text = first + "\n" + QString::fromStdString(part->Code);
            // Only the first line of the note is shown in the list; without a line break find
            // gives npos and substr takes it all. The full note goes into kNoteRole for the box.
            if (!part->Note.empty())
                text += "\n" + ToDisplay(part->Note.substr(0, part->Note.find('\n')));
            item->setText(text);
            item->setData(kKeyRole, QByteArray::fromStdString(part->Code));
            item->setData(kSceneRole, true);
            item->setData(kNoteRole, ToDisplay(part->Note));
            item->setToolTip(part->When.empty() ? QString() : "Kept " + ToDisplay(part->When));
        } else {
            ++unreadable;
            const std::string firstLine = part->Raw.substr(0, part->Raw.find('\n'));
            item->setText(QString("Not a kept scene (line %1), left in the file as it is:\n%2")
                              .arg(part->Line)
                              .arg(ToDisplay(firstLine).trimmed()));
            // An unreadable part has no code, so its raw bytes serve as its key. A QByteArray
            // keeps them unchanged even when they are not valid text.
            item->setData(kKeyRole, QByteArray::fromStdString(part->Raw));
            item->setData(kSceneRole, false);
            // Leaving out the drag flag pins the entry, while it can still be selected and so
            // removed.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
        lstKept->addItem(item);
        // Entries are matched by key, since the old items are gone. With equal keys the lowest one
        // in the list ends up current.
        if (!selected.isEmpty() && item->data(kKeyRole).toByteArray() == selected)
            lstKept->setCurrentItem(item);
    }
    QString summary = scenes == 0
                          ? QString("No scene of this set is kept yet: Keep (Ctrl+K) adds the scene shown.")
                          : QString("%1 kept scene%2, newest first").arg(scenes).arg(scenes == 1 ? "" : "s");
    if (unreadable > 0)
        summary += QString("; %1 part%2 of the file could not be read")
                       .arg(unreadable)
                       .arg(unreadable == 1 ? "" : "s");
    lblKept->setText(summary);
    filling_ = false;
    // Called by hand once the list is complete: the calls made during the fill saw only part of
    // it, and the Copy All and Export buttons depend on all entries. The null previous means no
    // note is reported.
    SelectionChanged(lstKept->currentItem(), nullptr);
}

void KeptScenesPanel::ShowProblem(const QString& problem) {
    filling_ = true;
    lstKept->clear();
    filling_ = false;
    lblKept->setText(problem);
    SelectionChanged(nullptr, nullptr);
}

QByteArray KeptScenesPanel::SelectedKey() const {
    const QListWidgetItem* item = lstKept->currentItem();
    return item ? item->data(kKeyRole).toByteArray() : QByteArray();
}

bool KeptScenesPanel::SelectedIsScene() const {
    const QListWidgetItem* item = lstKept->currentItem();
    return item && item->data(kSceneRole).toBool();
}

std::vector<std::string> KeptScenesPanel::OrderShown() const {
    // Top to bottom as shown, so after a plain Show the codes run opposite to file.Scenes.
    std::vector<std::string> codes;
    for (int i = 0; i < lstKept->count(); ++i)
        if (lstKept->item(i)->data(kSceneRole).toBool())
            codes.push_back(lstKept->item(i)->data(kKeyRole).toByteArray().toStdString());
    return codes;
}

void KeptScenesPanel::SetCanUndo(bool canUndo) {
    btnKeptUndo->setEnabled(canUndo);
}

void KeptScenesPanel::SelectionChanged(QListWidgetItem* current, QListWidgetItem* previous) {
    // A note typed and left is kept, not lost.
    if (!filling_ && previous && previous->data(kSceneRole).toBool() && memNote->document()->isModified()) {
        // Key and note are copied before the signal, because a listener that refills the list
        // deletes the item behind previous.
        const QByteArray key = previous->data(kKeyRole).toByteArray();
        const QString note = memNote->toPlainText();
        memNote->document()->setModified(false);
        emit NoteEdited(key, note);
        return; // the list is filled again
    }
    memNote->setPlainText(current && current->data(kSceneRole).toBool() ? current->data(kNoteRole).toString()
                                                                        : QString());
    // Loading a note is not an edit; from here on the flag means typed by the writer.
    memNote->document()->setModified(false);
    UpdateButtons();
}

void KeptScenesPanel::UpdateButtons() {
    const bool scene = SelectedIsScene();
    memNote->setEnabled(scene);
    btnSaveNote->setEnabled(scene);
    btnKeptOpen->setEnabled(scene);
    // Remove needs just a current entry, so it also works on an unreadable part, unlike Open and
    // the note.
    btnKeptRemove->setEnabled(lstKept->currentItem() != nullptr);
    btnKeptCopyAll->setEnabled(!OrderShown().empty());
    btnKeptExport->setEnabled(!OrderShown().empty());
}

} // namespace quorvane::gui
