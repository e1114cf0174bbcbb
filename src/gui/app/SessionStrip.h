// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstddef>
#include <optional>

class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

namespace quorvane::gui {

// Under the report: Back and Forward through the scenes of this run with the place of the one
// shown, its code, Copy Code, Copy as Markdown and Keep.
class SessionStrip : public QWidget {
    Q_OBJECT
public:
    // back, forward: the pictures of the Scene menu's Back and Forward.
    SessionStrip(const QIcon& back, const QIcon& forward, QWidget* parent = nullptr);

    // position: of the scene shown among count, from 0; none while no scene is shown.
    void ShowPlace(std::optional<size_t> position, size_t count, bool canGoBack, bool canGoForward);
    void ShowCode(const QString& code);

signals:
    void BackClicked();
    void ForwardClicked();
    void CopyCodeClicked();
    void CopyMarkdownClicked();
    void KeepClicked();

private:
    QPushButton* btnHistoryBack;
    QLabel* lblHistory;
    QPushButton* btnHistoryForward;
    QLineEdit* edtCode;
    QPushButton* btnCopyCode;
    QPushButton* btnCopyMarkdown;
    QPushButton* btnKeep;
};

} // namespace quorvane::gui
