// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/CreateSet.h"
#include "core/setstore/SetFiles.h"

#include <QDialog>

#include <string>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace quorvane::gui {

// The new set wizard: four pages without tabs; Finished checks the input, creates the set
// and ends with mrOk only when the set was created. The caller then reads NewSetFile and
// the set name and takes care of the set index.
class TfrmWizard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizard(const Installation& installation, QWidget* parent = nullptr);

    void ShowPage(int index);
    int PageIndex() const;
    // Back: the previous page.
    void btnBackClick();
    // Next: the next page.
    void btnNextClick();
    // Finished: checks the input and creates the set.
    void btnFinishedClick();
    // Help: opens the wizard's help page.
    void BitBtn3Click();
    // The section grid gets as many rows as the section count.
    void tsSetsShow();
    // A section name typed: its file name is suggested unless the writer typed one.
    void sgSetsItemChanged(QTableWidgetItem* item);

    // The input as the controls hold it.
    NewSetInput Input() const;
    // The text of txtSetName as stored in the index and on disk.
    std::string SetName() const;

    // Full path of the definition file CreateSet wrote.
    std::string NewSetFile;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the detail lists' file names from the set's name where the writer typed none.
    void SuggestDetailFileNames();
    QWidget* BuildIntroPage();
    QWidget* BuildDetailsPage();
    QWidget* BuildSetsPage();
    QWidget* BuildFinalPage();
    // Help at the left; Cancel, Back and Next at the right.
    QLayout* BuildButtons();
    void ShowProblem(const NewSetProblem& problem);

    QStackedWidget* pcWizard;
    QWidget* tsIntro;
    QWidget* tsDetails;
    QWidget* tsSets;
    QWidget* tsFinal;
    QLabel* imgWizard;
    QLineEdit* txtSetName;
    QLineEdit* txtMaleFilename;
    QLineEdit* txtSexFilename;
    QLineEdit* txtSituationFilename;
    QSpinBox* seSets;
    QTableWidget* sgSets;
    QPushButton* BitBtn3; // "Help"
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinished;

    Installation installation_;
};

} // namespace quorvane::gui
