// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetOptions.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace quorvane::gui {

// The set's own options: weights, row labels, the lead page caption, sections that are not
// people. Shows options and gives back what the user set; the caller writes them.
class TfrmSetOptions : public QDialog {
    Q_OBJECT
public:
    TfrmSetOptions(QWidget* owner, const SetOptions& options, const std::vector<std::string>& sectionNames);

    SetOptions Options() const;

private:
    QCheckBox* chkWeights;
    QCheckBox* chkTemplates;
    QLineEdit* txtLeadLabel;
    QLineEdit* txtSituationLabel;
    QLineEdit* txtSceneLabel;
    QLineEdit* txtCountLabel;
    QLineEdit* txtLeadPage;
    QListWidget* chklbNotPeople; // one entry per section; ticked: not people
    QDialogButtonBox* btnsOkCancel;

    SetOptions shown_;
};

} // namespace quorvane::gui
