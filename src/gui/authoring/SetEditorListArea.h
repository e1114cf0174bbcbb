// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

class QComboBox;
class QPlainTextEdit;

namespace quorvane::gui {

// The set editor's two pages, "Detail Files" and "Sections Files": each a pick list of the
// set's lists above the editing area of the one picked. The sections page is in front.
class SetEditorListArea : public QTabWidget {
    Q_OBJECT
public:
    explicit SetEditorListArea(QWidget* parent = nullptr);

    QComboBox* DetailList() const { return cboDetails; }
    QComboBox* SectionList() const { return cboSections; }
    QPlainTextEdit* DetailArea() const { return memDetails; }
    QPlainTextEdit* SectionArea() const { return memSections; }
    // The area of the page in front.
    QPlainTextEdit* ActiveArea() const;
    bool DetailsInFront() const;
    // Brings the page of area to the front.
    void ShowPageOf(const QPlainTextEdit* area);

private:
    QComboBox* cboDetails;
    QComboBox* cboSections;
    QPlainTextEdit* memDetails;
    QPlainTextEdit* memSections;
    QWidget* tsDetailFiles;
    QWidget* tsSectionsFiles;
};

} // namespace quorvane::gui
