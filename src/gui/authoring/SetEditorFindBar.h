// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvane::gui {

// The set editor's find bar below the pages, hidden until Find opens it. Enter in the text
// asks for the next occurrence, Shift+Enter for the previous one.
class SetEditorFindBar : public QWidget {
    Q_OBJECT
public:
    explicit SetEditorFindBar(QWidget* parent = nullptr);

    QString Text() const;
    bool MatchCase() const;
    // Shows the bar with the text selected for typing over; a non-empty needle replaces it.
    void Open(const QString& needle);

signals:
    void NextRequested();
    void PreviousRequested();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtFind;
    QPushButton* btnFindPrevious;
    QPushButton* btnFindNext;
    QCheckBox* chkMatchCase;
    QPushButton* btnFindClose;
};

} // namespace quorvane::gui
