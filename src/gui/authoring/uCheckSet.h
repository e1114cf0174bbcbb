// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/CheckSet.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace quorvane::gui {

// The set check's problems, one a line ("list:line: message"); a double-click closes the window
// on that problem, for the editor to go there.
class TfrmCheckSet : public QDialog {
    Q_OBJECT
public:
    TfrmCheckSet(QWidget* owner, std::vector<SetProblem> problems);

    // The problem double-clicked, or -1.
    int Chosen() const { return chosen_; }
    // Go to: takes the problem of the current line.
    void lstProblemsDoubleClick();

private:
    QListWidget* lstProblems;
    std::vector<SetProblem> problems_;
    int chosen_ = -1;
};

} // namespace quorvane::gui
