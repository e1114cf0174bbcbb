// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/SetEditorFindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvane::gui {

// Lays out a search row and turns what the user does in it into three signals; it searches nothing
// itself. The buttons forward their clicks, and an event filter on the text field turns the Enter
// keys into the same next and previous signals. A listener reads Text and MatchCase when a signal
// arrives, so the search state lives in the widgets alone. The row starts hidden until Open shows
// it.
SetEditorFindBar::SetEditorFindBar(QWidget* parent) : QWidget(parent) {
    setObjectName("FindBar");
    txtFind = new QLineEdit;
    txtFind->setObjectName("txtFind");
    txtFind->setPlaceholderText("Text to find");
    txtFind->setClearButtonEnabled(true);
    txtFind->installEventFilter(this);
    btnFindPrevious = new QPushButton("Previous");
    btnFindPrevious->setObjectName("btnFindPrevious");
    btnFindNext = new QPushButton("Next");
    btnFindNext->setObjectName("btnFindNext");
    chkMatchCase = new QCheckBox("Match case");
    chkMatchCase->setObjectName("chkMatchCase");
    btnFindClose = new QPushButton("Close");
    btnFindClose->setObjectName("btnFindClose");
    // Enter belongs to the text, not to a default button of the window.
    for (QPushButton* b : {btnFindPrevious, btnFindNext, btnFindClose})
        b->setAutoDefault(false);
    // The widgets are made without a parent; adding them to this layout makes the bar their owner.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    auto* caption = new QLabel("Find:");
    caption->setBuddy(txtFind);
    row->addWidget(caption);
    row->addWidget(txtFind, 1);
    row->addWidget(btnFindPrevious);
    row->addWidget(btnFindNext);
    row->addWidget(chkMatchCase);
    row->addWidget(btnFindClose);
    hide();
    connect(btnFindNext, &QPushButton::clicked, this, &SetEditorFindBar::NextRequested);
    connect(btnFindPrevious, &QPushButton::clicked, this, &SetEditorFindBar::PreviousRequested);
    connect(btnFindClose, &QPushButton::clicked, this, &SetEditorFindBar::CloseRequested);
}

QString SetEditorFindBar::Text() const {
    return txtFind->text();
}

bool SetEditorFindBar::MatchCase() const {
    return chkMatchCase->isChecked();
}

void SetEditorFindBar::Open(const QString& needle) {
    // An empty needle leaves the former text in place, so the last search is offered again.
    if (!needle.isEmpty())
        txtFind->setText(needle);
    show();
    txtFind->setFocus();
    txtFind->selectAll();
}

bool SetEditorFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main Enter key, Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit PreviousRequested();
            else
                emit NextRequested();
            // Swallowing the press keeps it from travelling on to the dialog around the bar.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvane::gui
