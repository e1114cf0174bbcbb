// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetOptions.h"

#include "core/scene/Scene.h"
#include "gui/common/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// Builds the dialog for a set's own options and turns its state back into a SetOptions value. The
// constructor fills the widgets from the options it is given and keeps a copy in shown_; Options()
// starts from that copy and lays over it what the widgets hold. Sections are listed in index
// order, so a row number is a section index both when ticks are set and when they are read.
// Nothing here writes to disk.
QLineEdit* LabelEdit(QWidget* owner, const char* name, const std::string& value, const char* fixed) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setText(ToDisplay(value));
    // Empty keeps the report's own word, which the field shows greyed.
    edit->setPlaceholderText(fixed);
    return edit;
}

// A label left as shown keeps its bytes, also when the file holds it in Windows-1252.
std::string FromEdit(const QLineEdit* edit, const std::string& shown) {
    // Only the final text is compared, so a change typed and taken back counts as untouched. An
    // edited label comes back as UTF-8, whatever encoding it had before.
    return edit->text() == ToDisplay(shown) ? shown : edit->text().toStdString();
}

} // namespace

TfrmSetOptions::TfrmSetOptions(QWidget* owner, const SetOptions& options,
                               const std::vector<std::string>& sectionNames)
    : QDialog(owner), shown_(options) {
    setObjectName("frmSetOptions");
    setWindowTitle("Set Options");
    auto* layout = new QVBoxLayout(this);

    chkWeights =
        new QCheckBox("&Weigh entries: a line ending in \" ^3\" is drawn three times as often", this);
    chkWeights->setObjectName("chkWeights");
    chkWeights->setChecked(options.Weights);
    layout->addWidget(chkWeights);
    chkTemplates =
        new QCheckBox("Entries may draw from other lists, choices and dice ({{Name}}, {{a|b}}, {{2d6}})");
    chkTemplates->setObjectName("chkTemplates");
    chkTemplates->setChecked(options.Templates);
    layout->addWidget(chkTemplates);

    auto* form = new QFormLayout;
    txtLeadLabel = LabelEdit(this, "txtLeadLabel", options.LeadLabel, kMainLeadLabel);
    txtSituationLabel = LabelEdit(this, "txtSituationLabel", options.SituationLabel, kSituationLabel);
    txtSceneLabel = LabelEdit(this, "txtSceneLabel", options.SceneLabel, kSceneLabel);
    txtCountLabel = LabelEdit(this, "txtCountLabel", options.CountLabel, kCountLabel);
    txtLeadPage = LabelEdit(this, "txtLeadPage", options.LeadPage, "Male Lead");
    form->addRow("&Lead row:", txtLeadLabel);
    form->addRow("Si&tuation row:", txtSituationLabel);
    form->addRow("&Scene row:", txtSceneLabel);
    form->addRow("&Count row:", txtCountLabel);
    form->addRow("Lead &page:", txtLeadPage);
    layout->addLayout(form);

    auto* notPeople = new QLabel("Sections that are &not people (not counted in the scene):", this);
    layout->addWidget(notPeople);
    chklbNotPeople = new QListWidget(this);
    notPeople->setBuddy(chklbNotPeople);
    chklbNotPeople->setObjectName("chklbNotPeople");
    for (size_t i = 0; i < sectionNames.size(); ++i) {
        auto* item = new QListWidgetItem(ToDisplay(sectionNames[i]), chklbNotPeople);
        // The flags leave out Qt::ItemIsEditable, so a section can be ticked here but not renamed.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Setting a state, even Unchecked, is what makes the list draw a check box for the row.
        item->setCheckState(options.NotPerson(static_cast<int32_t>(i)) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(chklbNotPeople);

    btnsOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnsOkCancel->setObjectName("btnsOkCancel");
    // Both buttons only close the dialog with a result; the caller then reads Options().
    connect(btnsOkCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnsOkCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(btnsOkCancel);
    resize(460, 420);
}

SetOptions TfrmSetOptions::Options() const {
    // Options the dialog does not show (Chance) stay as they were.
    SetOptions options = shown_;
    // The loop below rebuilds this list from the ticks. Without the clearing, an unticked section
    // would stay in it and a ticked one would be there twice.
    options.NotPeople.clear();
    options.Weights = chkWeights->isChecked();
    options.Templates = chkTemplates->isChecked();
    // A cleared field gives an empty label, not the greyed word, because placeholder text is no
    // part of text().
    options.LeadLabel = FromEdit(txtLeadLabel, shown_.LeadLabel);
    options.SituationLabel = FromEdit(txtSituationLabel, shown_.SituationLabel);
    options.SceneLabel = FromEdit(txtSceneLabel, shown_.SceneLabel);
    options.CountLabel = FromEdit(txtCountLabel, shown_.CountLabel);
    options.LeadPage = FromEdit(txtLeadPage, shown_.LeadPage);
    // Indexes come out ascending: with rows 0 and 2 of three ticked, NotPeople is {0, 2}. An index
    // beyond the sections listed has no row and so drops out.
    for (int i = 0; i < chklbNotPeople->count(); ++i)
        if (chklbNotPeople->item(i)->checkState() == Qt::Checked)
            options.NotPeople.push_back(i);
    return options;
}

} // namespace quorvane::gui
