// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/SetEditorListArea.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// The area has no parent yet; it gets one when Page puts it into a layout, and the page then owns
// it.
QPlainTextEdit* EditingArea(const char* name) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setWordWrapMode(QTextOption::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab types a tab character into the text instead of moving the focus to the next widget.
    edit->setTabChangesFocus(false);
    return edit;
}

// Styles that place the current item of an open list over the box move the list under the
// pointer, and a click meant for the box picks another list: this one opens below the box.
class DropDownStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QComboBox* PickList(const char* name, const QString& hint) {
    auto* combo = new QComboBox;
    auto* style = new DropDownStyle;
    // setStyle does not take ownership, so the combo is made the style's parent and deletes it
    // along with itself.
    style->setParent(combo);
    combo->setStyle(style);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setToolTip(hint);
    // The width follows the minimum contents length, not the longest entry, so a long name cannot
    // force the page wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QWidget* Page(const char* name, QComboBox* combo, QPlainTextEdit* edit) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(combo);
    // Stretch 1 against the combo's 0 gives the editing area the spare height.
    layout->addWidget(edit, 1);
    return page;
}

} // namespace

// Builds each combo and area before the page that adopts them. The sections combo starts empty,
// while the detail combo has three fixed entries at indexes 0 to 2.
SetEditorListArea::SetEditorListArea(QWidget* parent) : QTabWidget(parent) {
    setObjectName("PageControl1");
    cboDetails = PickList("cboDetails", "Select Special File to edit (Saved on change)");
    cboDetails->addItems({"Main Lead File", "Sexual File", "Situations File"});
    cboSections = PickList("cboSections", "Select Section File to edit (Saved on change)");
    memDetails = EditingArea("memDetails");
    memSections = EditingArea("memSections");
    tsDetailFiles = Page("tsDetailFiles", cboDetails, memDetails);
    tsSectionsFiles = Page("tsSectionsFiles", cboSections, memSections);
    // The order of the two addTab calls matters: DetailsInFront takes index 0 for the details
    // page.
    addTab(tsDetailFiles, "Detail Files");
    addTab(tsSectionsFiles, "Sections Files");
    setCurrentIndex(1);
}

QPlainTextEdit* SetEditorListArea::ActiveArea() const {
    return DetailsInFront() ? memDetails : memSections;
}

bool SetEditorListArea::DetailsInFront() const {
    return currentIndex() == 0;
}

// Any pointer other than memDetails, null included, brings up the sections page.
void SetEditorListArea::ShowPageOf(const QPlainTextEdit* area) {
    setCurrentWidget(area == memDetails ? tsDetailFiles : tsSectionsFiles);
}

} // namespace quorvane::gui
