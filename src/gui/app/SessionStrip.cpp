// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/SessionStrip.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quorvane::gui {

SessionStrip::SessionStrip(const QIcon& back, const QIcon& forward, QWidget* parent) : QWidget(parent) {
    setObjectName("SessionStrip");
    // Arrows only and no caption before the code, so that a whole code shows at the window's
    // opening size; the words are in the tooltips, the accessible names and the Scene menu, and
    // the code stands beside Copy Code.
    btnHistoryBack = new QPushButton(back, QString(), this);
    btnHistoryBack->setObjectName("btnHistoryBack");
    btnHistoryBack->setAccessibleName("Back");
    btnHistoryBack->setToolTip("Back: the previous scene (Alt+Left)");
    btnHistoryForward = new QPushButton(forward, QString(), this);
    btnHistoryForward->setObjectName("btnHistoryForward");
    btnHistoryForward->setAccessibleName("Forward");
    btnHistoryForward->setToolTip("Forward: the next scene (Alt+Right)");
    lblHistory = new QLabel(this);
    lblHistory->setObjectName("lblHistory");
    lblHistory->setMinimumWidth(lblHistory->fontMetrics().horizontalAdvance("99 of 99"));
    lblHistory->setAlignment(Qt::AlignCenter);
    edtCode = new QLineEdit(this);
    edtCode->setObjectName("edtCode");
    edtCode->setReadOnly(true);
    edtCode->setAccessibleName("Code");
    edtCode->setPlaceholderText("The code of the scene shown");
    edtCode->setToolTip("The code of the scene shown: Open Code... (Ctrl+L) makes the scene again");
    btnCopyCode = new QPushButton("Copy Code", this);
    btnCopyCode->setObjectName("btnCopyCode");
    // What a writer takes the scene into their notes with, one click away; short, beside Copy
    // Code, so the whole code still shows at the opening size.
    btnCopyMarkdown = new QPushButton("Markdown", this);
    btnCopyMarkdown->setObjectName("btnCopyMarkdown");
    btnCopyMarkdown->setAccessibleName("Copy as Markdown");
    btnCopyMarkdown->setToolTip("Copy as Markdown: the scene shown as a Markdown table (Ctrl+Shift+C)");
    btnKeep = new QPushButton("Keep", this);
    btnKeep->setObjectName("btnKeep");
    btnKeep->setToolTip("Add the scene shown to the kept scenes (Ctrl+K)");

    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    bar->addWidget(btnHistoryBack);
    bar->addWidget(lblHistory);
    bar->addWidget(btnHistoryForward);
    bar->addSpacing(6);
    bar->addWidget(edtCode, 1);
    bar->addWidget(btnCopyCode);
    bar->addWidget(btnCopyMarkdown);
    bar->addWidget(btnKeep);

    connect(btnHistoryBack, &QPushButton::clicked, this, &SessionStrip::BackClicked);
    connect(btnHistoryForward, &QPushButton::clicked, this, &SessionStrip::ForwardClicked);
    connect(btnCopyCode, &QPushButton::clicked, this, &SessionStrip::CopyCodeClicked);
    connect(btnCopyMarkdown, &QPushButton::clicked, this, &SessionStrip::CopyMarkdownClicked);
    connect(btnKeep, &QPushButton::clicked, this, &SessionStrip::KeepClicked);
}

void SessionStrip::ShowPlace(std::optional<size_t> position, size_t count, bool canGoBack,
                             bool canGoForward) {
    const bool shown = position.has_value();
    btnHistoryBack->setEnabled(canGoBack);
    btnHistoryForward->setEnabled(canGoForward);
    lblHistory->setText(shown ? QString("%1 of %2").arg(*position + 1).arg(count) : QString());
    btnCopyCode->setEnabled(shown);
    btnCopyMarkdown->setEnabled(shown);
    btnKeep->setEnabled(shown);
}

// Changes the field only; whether Copy Code can be clicked is decided in ShowPlace.
void SessionStrip::ShowCode(const QString& code) {
    edtCode->setText(code);
    edtCode->setCursorPosition(0); // a code too long for the field shows its start
}

} // namespace quorvane::gui
