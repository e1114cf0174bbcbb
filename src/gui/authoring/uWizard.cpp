// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uWizard.h"

#include "core/platform/Files.h"
#include "core/setstore/SetIndex.h"
#include "gui/authoring/ModalResult.h"
#include "gui/authoring/WizardPicture.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"
#include "gui/help/uHelp.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// Runs a four-page wizard that collects a set's name, list file names and sections, then creates
// the set on disk. These constants are the page indexes in the stacked widget. Next checks the
// name and offers file names on leaving the first page; turning to the section page sizes its grid
// from the section count. Finished gathers the fields through Input() and checks them together,
// then either leads the user back to the field at fault or creates the set, ending with mrOk and
// the definition's path in NewSetFile.
constexpr int kIntro = 0, kDetails = 1, kSets = 2, kFinal = 3;

QLabel* Heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font;
    // The families are tried in order; the cursive hint guides the choice when none of them is
    // installed.
    font.setFamilies({"Bradley Hand ITC", "URW Chancery L", "Z003", "TeX Gyre Chorus", "DejaVu Serif"});
    font.setStyleHint(QFont::Cursive);
    font.setPixelSize(21);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QLabel* Text(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    // Fixed to plain text, so Qt does not guess from the content whether a caption is rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QVBoxLayout* PageLayout(QWidget* page, const QString& heading) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(Heading(heading));
    layout->addSpacing(4);
    return layout;
}

// Edit and caption are made without a parent. The layout already belongs to the page, so adding
// them makes the page their owner, which deletes them with itself.
QLineEdit* LabelledEdit(QVBoxLayout* layout, const char* name, const QString& label) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    auto* caption = Text(label);
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    return edit;
}

QPushButton* Button(const char* name, const QString& caption, IconKind icon) {
    auto* b = new QPushButton(ThemeIcon(icon), caption);
    b->setObjectName(name);
    b->setIconSize(QSize(18, 18));
    b->setMinimumWidth(88);
    return b;
}

std::string Bytes(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

TfrmWizard::TfrmWizard(const Installation& installation, QWidget* parent)
    : QDialog(parent), installation_(installation) {
    setObjectName("frmWizard");
    setWindowTitle("New Set Wizard");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    imgWizard = new QLabel;
    imgWizard->setObjectName("imgWizard");
    imgWizard->setFixedWidth(160);
    // The pixmap is drawn to the label's current size, so its height must not count in the layout;
    // otherwise the picture would help decide the size it is drawn for.
    imgWizard->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // Installed before the label is laid out, so its first resize already draws the picture.
    imgWizard->installEventFilter(this);

    pcWizard = new QStackedWidget;
    pcWizard->setObjectName("pcWizard");
    // A braced list is evaluated from left to right and addWidget numbers pages from 0, so this
    // order must match kIntro to kFinal. The builders also create the fields and buttons that the
    // connections and ShowPage below use.
    for (QWidget* page : {BuildIntroPage(), BuildDetailsPage(), BuildSetsPage(), BuildFinalPage()})
        pcWizard->addWidget(page);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(imgWizard);
    top->addWidget(pcWizard, 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(BuildButtons());

    connect(btnFinished, &QPushButton::clicked, this, &TfrmWizard::btnFinishedClick);
    connect(sgSets, &QTableWidget::itemChanged, this, &TfrmWizard::sgSetsItemChanged);
    // This fires on each change to the section page, whether by Next, by Back or by ShowProblem,
    // so the grid follows a section count altered in between.
    connect(pcWizard, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == kSets)
            tsSetsShow();
    });

    // The page added first is already current; this call sets the buttons and the focus to match
    // it.
    ShowPage(kIntro);
    // Takes the larger value in each direction: a size hint of 600 by 260 would give 600 by 281.
    // The size is then fixed, so larger fonts must be allowed for here.
    resize(QSize(583, 281).expandedTo(sizeHint()));
    setFixedSize(size());
}

QWidget* TfrmWizard::BuildIntroPage() {
    tsIntro = new QWidget;
    tsIntro->setObjectName("tsIntro");
    QVBoxLayout* l = PageLayout(tsIntro, "Welcome");
    l->addWidget(Text("This wizard will guide you through the process of creating new sets to work with The "
                      "Quorvane."));
    l->addWidget(
        Text("Please follow the step by step instructions as you use the Back and Next buttons to "
             "navigate the wizard.  Please fill in as much information as you can, preferably all of "
             "it.  This will guide the wizard when it generates your set in the final stage.  Your "
             "set will then be opened in the editor for you to fill in the various information you "
             "wish."));
    l->addStretch();
    txtSetName =
        LabelledEdit(l, "txtSetName", "Enter a Set Name (Please don't use file system illegal characters)");
    return tsIntro;
}

QWidget* TfrmWizard::BuildDetailsPage() {
    tsDetails = new QWidget;
    tsDetails->setObjectName("tsDetails");
    QVBoxLayout* l = PageLayout(tsDetails, "Details");
    txtMaleFilename = LabelledEdit(l, "txtMaleFilename", "Main Lead Filename (No Path Information)");
    txtSexFilename = LabelledEdit(l, "txtSexFilename", "Sexual Filename (No Path)");
    txtSituationFilename = LabelledEdit(l, "txtSituationFilename", "Situation Filename (No Path)");
    seSets = new QSpinBox;
    seSets->setObjectName("seSets");
    // At least one section, so the grid on the next page is never without a row.
    seSets->setRange(1, 100);
    seSets->setValue(1);
    seSets->setMinimumWidth(80);
    auto* row = new QHBoxLayout;
    auto* caption = Text("No. Of Sections");
    caption->setBuddy(seSets);
    row->addWidget(caption);
    row->addWidget(seSets);
    row->addStretch();
    l->addLayout(row);
    l->addStretch();
    return tsDetails;
}

QWidget* TfrmWizard::BuildSetsPage() {
    tsSets = new QWidget;
    tsSets->setObjectName("tsSets");
    QVBoxLayout* l = PageLayout(tsSets, "Sets");
    l->addWidget(Text("Enter Set Information (No Path Information for filenames)"));
    sgSets = new QTableWidget(1, 2);
    sgSets->setObjectName("sgSets");
    sgSets->verticalHeader()->hide();
    sgSets->horizontalHeader()->setHighlightSections(false);
    sgSets->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgSets->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sgSets->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgSets->setTabKeyNavigation(true);
    sgSets->setAlternatingRowColors(true);
    l->addWidget(sgSets, 1);
    return tsSets;
}

QWidget* TfrmWizard::BuildFinalPage() {
    tsFinal = new QWidget;
    tsFinal->setObjectName("tsFinal");
    QVBoxLayout* l = PageLayout(tsFinal, "Finalisation");
    l->addWidget(Text("Please use the Finished button to create your set in the set's directory and all the "
                      "associated files ready to be loaded into the editor for editing."));
    l->addSpacing(12);
    btnFinished = Button("btnFinished", "Finished", IconKind::Finished);
    // Replaces the smaller icon size that Button() gives the navigation buttons.
    btnFinished->setIconSize(QSize(24, 24));
    btnFinished->setMinimumSize(120, 36);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnFinished);
    row->addStretch();
    l->addLayout(row);
    l->addStretch();
    return tsFinal;
}

QLayout* TfrmWizard::BuildButtons() {
    BitBtn3 = Button("BitBtn3", "Help", IconKind::Help);
    btnCancel = Button("btnCancel", "Cancel", IconKind::Cancel);
    btnBack = Button("btnBack", "Back", IconKind::Back);
    btnNext = Button("btnNext", "Next", IconKind::Next);
    // Enter in one of the text fields presses Next.
    btnNext->setDefault(true);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmWizard::BitBtn3Click);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnBack, &QPushButton::clicked, this, &TfrmWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmWizard::btnNextClick);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    return buttons;
}

void TfrmWizard::ShowPage(int index) {
    // The page turns before the focus is set below, since a field on a hidden page cannot take it.
    // The signal sent from here has also sized the grid by the time this returns.
    pcWizard->setCurrentIndex(index);
    // Nothing lies beyond the ends, so their buttons say so.
    btnBack->setEnabled(index > kIntro);
    btnNext->setEnabled(index < kFinal);
    switch (index) {
    case kIntro:
        txtSetName->setFocus();
        break;
    case kDetails:
        txtMaleFilename->setFocus();
        break;
    case kSets:
        sgSets->setFocus();
        break;
    default:
        btnFinished->setFocus();
        break;
    }
}

int TfrmWizard::PageIndex() const {
    return pcWizard->currentIndex();
}

void TfrmWizard::btnBackClick() {
    Guarded(this, [this] {
        if (PageIndex() > kIntro)
            ShowPage(PageIndex() - 1);
    });
}

void TfrmWizard::btnNextClick() {
    Guarded(this, [this] {
        // Only leaving the first page is checked here; the other pages wait for the check in
        // btnFinishedClick.
        if (PageIndex() == kIntro) {
            // The name is checked here, not after three more pages.
            const std::string index = installation_.SetsIndexFile();
            // A missing index counts as an empty one, so the name can be checked before any set is
            // listed.
            const std::vector<std::string> names =
                FileExists(index) ? ReadSetIndex(index) : std::vector<std::string>{};
            if (auto problem = SetNameProblem(installation_.SetsDir(), names, SetName())) {
                CurrentPrompts().ShowMessage(this, QString::fromStdString(*problem));
                txtSetName->setFocus();
                txtSetName->selectAll();
                return;
            }
            // Runs each time Next leaves the first page, so going back to rename the set also
            // renews the offered file names.
            SuggestDetailFileNames();
        }
        if (PageIndex() < kFinal)
            ShowPage(PageIndex() + 1);
    });
}

void TfrmWizard::SuggestDetailFileNames() {
    // The second value is added to the set's name before a file name is made from it: for a set
    // named Harbor, the first field's suggestion is built from "Harbor leads".
    const std::pair<QLineEdit*, const char*> fields[] = {
        {txtMaleFilename, " leads"}, {txtSexFilename, " moments"}, {txtSituationFilename, " settings"}};
    for (const auto& [field, role] : fields) {
        // A name the writer typed stays; one we offered follows the set's name.
        if (!field->text().isEmpty() && field->text() != field->property("suggested").toString())
            continue;
        const QString suggestion = QString::fromStdString(SuggestListFileName(SetName() + role));
        // Remembered on the field itself, so the next run can tell an untouched suggestion from
        // typed text. A field the user has emptied is filled again.
        field->setProperty("suggested", suggestion);
        field->setText(suggestion);
    }
}

void TfrmWizard::tsSetsShow() {
    // Rows that still exist keep what was typed; rows beyond the count are dropped.
    sgSets->setRowCount(seSets->value());
    // Safe to repeat, as showing the page and Finished both come through here. New rows have no
    // cell items yet, which Input() and sgSetsItemChanged allow for.
    sgSets->setHorizontalHeaderLabels({"Section Name", "Section Filename"});
    sgSets->setColumnWidth(0, 150);
    sgSets->setColumnWidth(1, 200);
}

void TfrmWizard::sgSetsItemChanged(QTableWidgetItem* item) {
    Guarded(this, [this, item] {
        // Writing the file cell below raises itemChanged again, this time for column 1, and this
        // test ends that nested call.
        if (item->column() != 0)
            return;
        // The file name follows the section name until the writer types one of their own.
        QTableWidgetItem* file = sgSets->item(item->row(), 1);
        // The last suggestion is kept under Qt::UserRole. A file cell that still equals it, or is
        // empty, is replaced; any other text is the writer's own and stays.
        if (file && !file->text().isEmpty() && file->text() != file->data(Qt::UserRole).toString())
            return;
        const QString suggestion = QString::fromStdString(SuggestListFileName(Bytes(item->text())));
        if (!file) {
            file = new QTableWidgetItem;
            sgSets->setItem(item->row(), 1, file);
        }
        file->setData(Qt::UserRole, suggestion);
        file->setText(suggestion);
    });
}

NewSetInput TfrmWizard::Input() const {
    NewSetInput in;
    in.SetName = SetName();
    in.MaleFilename = Bytes(txtMaleFilename->text());
    in.SexFilename = Bytes(txtSexFilename->text());
    in.SituationFilename = Bytes(txtSituationFilename->text());
    auto cell = [this](int row, int column) {
        // A cell never filled in has no item and reads as an empty string.
        const QTableWidgetItem* item = sgSets->item(row, column);
        return item ? Bytes(item->text()) : std::string();
    };
    // Counts by the spin box, not by the grid's rows. With a count of 3 and one grid row, the last
    // two sections come back empty rather than missing.
    for (int i = 0; i < seSets->value(); ++i)
        in.Sections.push_back({cell(i, 0), cell(i, 1)});
    return in;
}

std::string TfrmWizard::SetName() const {
    return Bytes(txtSetName->text());
}

void TfrmWizard::btnFinishedClick() {
    Guarded(this, [this] {
        tsSetsShow(); // the grid may never have been shown
        const NewSetInput in = Input();
        // Everything is checked again here, the name included, before anything is created; a
        // problem leaves the wizard open with the input kept.
        if (auto problem =
                CheckNewSet(installation_.SetsDir(), ReadSetIndex(installation_.SetsIndexFile()), in)) {
            ShowProblem(*problem);
            return;
        }
        NewSetFile = SetDefinitionPath(installation_.SetsDir(), in.SetName);
        CreateSet(installation_.SetsDir(), in);
        // Reached only when CreateSet returns without throwing, so mrOk means that the set was
        // created.
        done(mrOk);
    });
}

void TfrmWizard::ShowProblem(const NewSetProblem& problem) {
    CurrentPrompts().ShowMessage(this, QString::fromStdString(problem.Message));
    // ShowPage focuses the page's own first field, so each case moves the focus or selection only
    // after it. For SituationFilename the focus lands on txtMaleFilename first, then moves on.
    switch (problem.Field) {
    case NewSetField::SetName:
        ShowPage(kIntro);
        txtSetName->selectAll();
        break;
    case NewSetField::MaleFilename:
        ShowPage(kDetails);
        txtMaleFilename->setFocus();
        break;
    case NewSetField::SexFilename:
        ShowPage(kDetails);
        txtSexFilename->setFocus();
        break;
    case NewSetField::SituationFilename:
        ShowPage(kDetails);
        txtSituationFilename->setFocus();
        break;
    case NewSetField::Sections:
        ShowPage(kSets);
        // A negative Section names no row, and then the grid just takes the focus. Otherwise the
        // file name cell of that row becomes current.
        if (problem.Section >= 0)
            sgSets->setCurrentCell(problem.Section, 1);
        break;
    }
}

void TfrmWizard::BitBtn3Click() {
    Guarded(this, [this] { OpenHelpPage(this, installation_.HelpPagesDir(), "help/Wizard.html"); });
}

// Escape and the window's close button arrive here, so they end with the same result as the Cancel
// button.
void TfrmWizard::reject() {
    done(mrCancel);
}

bool TfrmWizard::eventFilter(QObject* watched, QEvent* event) {
    // Drawn anew for each size and for the screen's pixel ratio. The event still goes on to the
    // label, and the new pixmap causes no further resize, as width and height policy ignore it.
    if (watched == imgWizard && event->type() == QEvent::Resize)
        imgWizard->setPixmap(WizardPicture(imgWizard->size(), imgWizard->devicePixelRatioF()));
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvane::gui
