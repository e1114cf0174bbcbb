// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uCheckSet.h"

#include "gui/common/ErrorReport.h"
#include "gui/common/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace quorvane::gui {

TfrmCheckSet::TfrmCheckSet(QWidget* owner, std::vector<SetProblem> problems)
    : QDialog(owner), problems_(std::move(problems)) {
    setObjectName("frmCheckSet");
    setWindowTitle("Check Set");
    auto* layout = new QVBoxLayout(this);
    const auto count = static_cast<qsizetype>(problems_.size());
    // The caption is built from problems_, the member, since the parameter was moved from in the
    // initializer list.
    auto* caption = new QLabel((count == 1 ? QString("1 problem") : QString("%1 problems").arg(count)) +
                               " in the set's templates. Double-click one to go there.");
    caption->setObjectName("lblProblems");
    layout->addWidget(caption);
    lstProblems = new QListWidget;
    lstProblems->setObjectName("lstProblems");
    // Rows go in without sorting, in the order of problems_, so a row number is also the index
    // that Chosen() gives the caller.
    for (const SetProblem& p : problems_)
        lstProblems->addItem(ToDisplay(FormatSetProblem(p)));
    if (lstProblems->count() > 0)
        lstProblems->setCurrentRow(0);
    layout->addWidget(lstProblems, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role: the dialog then ends as Rejected and chosen_ stays -1.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(lstProblems, &QListWidget::itemDoubleClicked, this, &TfrmCheckSet::lstProblemsDoubleClick);
    resize(560, 300);
}

void TfrmCheckSet::lstProblemsDoubleClick() {
    Guarded(this, [this] {
        // currentRow() is -1 when no row is current; the window then stays open instead of
        // accepting without a problem.
        chosen_ = lstProblems->currentRow();
        if (chosen_ >= 0)
            accept();
    });
}

} // namespace quorvane::gui
