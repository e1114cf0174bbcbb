// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/MainOptionPages.h"

#include "gui/common/Icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace quorvane::gui {

namespace {

// Builds the option pages as a stack with a navigation bar below it, and keeps the bar's caption
// in step with the page shown. The constructor runs the page builders in the order of these
// captions, since the stack numbers pages as they are added; the builders put the controls that
// other code uses into controls_. Each page carries its caption as a property, which ShowPage
// reads, so a caption can change without touching the bar. The navigation bar must exist before
// the first ShowPage, which writes to its label.
const std::array<const char*, MainOptionPages::kPageCount> kPageCaptions = {
    "Harem and Set", "Sections to use", "&Male Lead", "&Options"};

// Returns the widget with its own type, so that it can be created, named and stored in one
// expression.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The index only picks the caption. The place in the stack comes from the order of the addWidget
// calls, so both must agree or a page shows under another page's name.
QWidget* Page(QStackedWidget* pages, const char* name, int index) {
    auto* page = Named(new QWidget(pages), name);
    page->setProperty("caption", QString(kPageCaptions[static_cast<size_t>(index)]));
    pages->addWidget(page);
    return page;
}

// The set list knows whether the set was just picked from its open list, which closes before
// the pick is reported, rather than by the wheel or an arrow key, which step through the sets.
class SetList : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool PickedFromList() const { return pickedFromList_; }
    void hidePopup() override {
        // Set before the base class closes the list, so it is already true when the pick is
        // reported. The zero timer clears it on the next turn of the event loop, after that
        // report; a list closed without a pick is cleared the same way.
        pickedFromList_ = true;
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, [this] { pickedFromList_ = false; });
    }

private:
    bool pickedFromList_ = false;
};

void KeepPlaceWhenHidden(QWidget* w) {
    // sizePolicy() returns a copy, so the change only counts once it is set back.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

MainOptionPages::MainOptionPages(QWidget* parent) : QWidget(parent) {
    setObjectName("OptionPages");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    pcProjectWizard = Named(new QStackedWidget(this), "pcProjectWizard");
    pcProjectWizard->setFrameShape(QFrame::StyledPanel);
    pcProjectWizard->setFrameShadow(QFrame::Sunken);
    pcProjectWizard->setMinimumHeight(176); // with the navigation bar, an upper band of about 216 pixels
    column->addWidget(pcProjectWizard, 1);
    BuildHaremPage();
    BuildSectionsPage();
    BuildMainLeadPage();
    BuildOptionsPage();
    // The layout comes back without a parent; adding it here hands it over to column.
    column->addLayout(BuildPageNavigation());

    // Tab goes from the set list straight to the harem tick.
    setTabOrder(controls_.cboSets, controls_.chkHarem);
    ShowPage(0);
}

void MainOptionPages::BuildHaremPage() {
    Controls& c = controls_;
    tsHarem = Page(pcProjectWizard, "tsHarem", 0);
    auto* l = new QVBoxLayout(tsHarem);
    Label2 = Named(new QLabel("Select Set's File to use for generation.", tsHarem), "Label2");
    // Must stay a SetList, as SetPickedFromList casts it back without a check.
    c.cboSets = Named(new SetList(tsHarem), "cboSets");
    c.cboSets->setEditable(false);
    // The width no longer follows the longest entry, so a long set name cannot widen the page.
    c.cboSets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label2->setBuddy(c.cboSets);
    c.chkHarem = Named(new QCheckBox("Is this a Harem Scene?", tsHarem), "chkHarem");
    c.Label3 = Named(new QLabel("How Many In Scene?", tsHarem), "Label3");
    c.seHarem = Named(new QSpinBox(tsHarem), "seHarem");
    c.seHarem->setRange(1, 100);
    c.seHarem->setValue(1);
    c.Label3->setBuddy(c.seHarem);
    c.chkInTotal = Named(new QCheckBox("In Total?", tsHarem), "chkInTotal");
    // Hidden until the harem tick; they keep their place so the page does not jump.
    for (QWidget* w : {static_cast<QWidget*>(c.Label3), static_cast<QWidget*>(c.seHarem),
                       static_cast<QWidget*>(c.chkInTotal)}) {
        KeepPlaceWhenHidden(w);
        w->setVisible(false);
    }
    // Hidden and disabled are separate states here, so code that shows these controls has to
    // enable them too.
    c.seHarem->setEnabled(false);
    c.chkInTotal->setEnabled(false);

    l->addWidget(Label2);
    l->addWidget(c.cboSets);
    l->addSpacing(6);
    l->addWidget(c.chkHarem);
    auto* count = new QHBoxLayout;
    // The left margin sets the count in under the tick it belongs to.
    count->setContentsMargins(20, 0, 0, 0);
    count->addWidget(c.Label3);
    count->addWidget(c.seHarem);
    count->addSpacing(12);
    count->addWidget(c.chkInTotal);
    count->addStretch(1);
    l->addLayout(count);
    l->addStretch(1);
}

void MainOptionPages::BuildSectionsPage() {
    Controls& c = controls_;
    tsToUse = Page(pcProjectWizard, "tsToUse", 1);
    auto* l = new QVBoxLayout(tsToUse);
    Label4 = Named(new QLabel("Section's To Use:", tsToUse), "Label4");
    c.chklbSections = Named(new QListWidget(tsToUse), "chklbSections");
    c.chklbSections->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fills whatever height the page has rather than making the upper band taller.
    c.chklbSections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The ignored height leaves the layout no size hint to go by, so this is what keeps the list
    // from shrinking to nothing on a low window.
    c.chklbSections->setMinimumHeight(60);
    Label4->setBuddy(c.chklbSections);
    l->addWidget(Label4);
    l->addWidget(c.chklbSections, 1);
}

// Not part of the constructor's work: it needs the sections page to be built, and each call adds
// another row of buttons, so it is meant for one call at most.
void MainOptionPages::AddTickButtons() {
    auto* row = new QHBoxLayout;
    btnTickAll = new QPushButton("Tick &All", tsToUse);
    btnTickAll->setObjectName("btnTickAll");
    btnUntickAll = new QPushButton("Untick All", tsToUse);
    btnUntickAll->setObjectName("btnUntickAll");
    row->addWidget(btnTickAll);
    row->addWidget(btnUntickAll);
    row->addStretch(1);
    // The row goes below the list. The cast relies on BuildSectionsPage having given the page a
    // QVBoxLayout, since a plain QLayout has no addLayout.
    qobject_cast<QVBoxLayout*>(tsToUse->layout())->addLayout(row);
    connect(btnTickAll, &QPushButton::clicked, this, &MainOptionPages::TickAllClicked);
    connect(btnUntickAll, &QPushButton::clicked, this, &MainOptionPages::UntickAllClicked);
}

void MainOptionPages::BuildMainLeadPage() {
    Controls& c = controls_;
    tsMaleLead = Page(pcProjectWizard, "tsMaleLead", 2);
    auto* l = new QVBoxLayout(tsMaleLead);
    Label5 = Named(new QLabel("Select MainLead (From Set's File)", tsMaleLead), "Label5");
    c.cboMaleLead = Named(new QComboBox(tsMaleLead), "cboMaleLead");
    c.cboMaleLead->setEditable(false);
    // As with the set list, a long lead from the set's file does not widen the page.
    c.cboMaleLead->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label5->setBuddy(c.cboMaleLead);
    c.chkRandomMale = Named(new QCheckBox("Generate Random Main Lead", tsMaleLead), "chkRandomMale");
    l->addWidget(Label5);
    l->addWidget(c.cboMaleLead);
    l->addSpacing(6);
    l->addWidget(c.chkRandomMale);
    l->addStretch(1);
}

void MainOptionPages::BuildOptionsPage() {
    Controls& c = controls_;
    tsOptions = Page(pcProjectWizard, "tsOptions", 3);
    auto* l = new QVBoxLayout(tsOptions);
    c.chkGenerateSexual = Named(new QCheckBox("Generate Sexual Situation", tsOptions), "chkGenerateSexual");
    // These are the starting values: everything on this page is ticked except the option for each
    // in a harem. They are set before any connection is made in this class.
    c.chkGenerateSexual->setChecked(true);
    c.chkGenerateSexualForEach =
        Named(new QCheckBox("For Each if Harem?", tsOptions), "chkGenerateSexualForEach");
    c.chkGenerateSetting = Named(new QCheckBox("Generate Setting?", tsOptions), "chkGenerateSetting");
    c.chkGenerateSetting->setChecked(true);
    GroupBox1 = Named(new QGroupBox("Generation Options", tsOptions), "GroupBox1");
    c.chkUseTableColors = Named(new QCheckBox("Use Table Colors", GroupBox1), "chkUseTableColors");
    c.chkUseTableColors->setChecked(true);
    c.chkUseItemColors = Named(new QCheckBox("Use Item Colors", GroupBox1), "chkUseItemColors");
    c.chkUseItemColors->setChecked(true);

    auto* sexual = new QHBoxLayout;
    sexual->addWidget(c.chkGenerateSexual);
    sexual->addSpacing(12);
    sexual->addWidget(c.chkGenerateSexualForEach);
    sexual->addStretch(1);
    l->addLayout(sexual);
    l->addWidget(c.chkGenerateSetting);
    // Built on the group box, which makes it that box's own layout; the page's layout then gets
    // the box and not this row.
    auto* colours = new QHBoxLayout(GroupBox1);
    colours->addWidget(c.chkUseTableColors);
    colours->addSpacing(12);
    colours->addWidget(c.chkUseItemColors);
    colours->addStretch(1);
    l->addWidget(GroupBox1);
    l->addStretch(1);
}

QLayout* MainOptionPages::BuildPageNavigation() {
    // Created without a parent, so the caller must add it to a layout. The buttons and the label
    // belong to the panel already.
    auto* nav = new QHBoxLayout;
    BitBtn1 = Named(new QPushButton(ThemeIcon(IconKind::Back), "Back", this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(ThemeIcon(IconKind::Next), "Next", this), "BitBtn2");
    // Alt+Left and Alt+Right walk the scenes; the pages go as tabs do.
    BitBtn1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    BitBtn1->setToolTip("Back: the previous option page (Ctrl+PgUp)");
    BitBtn2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    BitBtn2->setToolTip("Next: the next option page (Ctrl+PgDown)");
    BitBtn2->setLayoutDirection(Qt::RightToLeft); // arrow after the text
    lblPage = Named(new QLabel(this), "lblPage");
    lblPage->setAlignment(Qt::AlignCenter);
    nav->addWidget(BitBtn1);
    nav->addStretch(1);
    nav->addWidget(lblPage);
    nav->addStretch(1);
    nav->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &MainOptionPages::BackClicked);
    connect(BitBtn2, &QPushButton::clicked, this, &MainOptionPages::NextClicked);
    return nav;
}

bool MainOptionPages::SetPickedFromList() const {
    // True only between the closing of the open list and the next turn of the event loop, so it
    // has to be asked while the change of set is being handled. Later it is false for a pick from
    // the list as well.
    return static_cast<const SetList*>(controls_.cboSets)->PickedFromList();
}

int MainOptionPages::PageIndex() const {
    return pcProjectWizard->currentIndex();
}

void MainOptionPages::ShowPage(int index) {
    // The index must be that of an existing page, from 0, because the page is used below without a
    // null check.
    pcProjectWizard->setCurrentIndex(index);
    QString caption = pcProjectWizard->widget(index)->property("caption").toString();
    // The ampersand marks a shortcut letter and would show as itself in this label: "&Male Lead"
    // at index 2 becomes "Male Lead", page 3. Escaping then keeps characters such as < in a
    // caption from being read as markup.
    caption.remove('&');
    lblPage->setText(QString("<b>%1</b>&nbsp;&nbsp;<span style=\"color:gray\">%2 of %3</span>")
                         .arg(caption.toHtmlEscaped())
                         .arg(index + 1)
                         .arg(kPageCount));
}

void MainOptionPages::SetLeadPageCaption(const QString& caption) {
    // An empty caption brings the built-in one back.
    tsMaleLead->setProperty("caption", caption.isEmpty() ? QString(kPageCaptions[2]) : caption);
    // Showing the current page again refreshes the label in case it is the lead page; on another
    // page the text stays the same. The index is -1 while the stack has no pages.
    if (PageIndex() >= 0)
        ShowPage(PageIndex());
}

} // namespace quorvane::gui
