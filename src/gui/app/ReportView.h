// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextBrowser>

class QAction;
class QMenu;
class QPoint;

namespace quorvane::gui {

// The report view: the start page or the report of the scene shown, black on white in the
// report's fonts. It follows no link itself; the window decides. Its context menu opens with
// Copy To Clipboard, and the window adds its own commands below it.
class ReportView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    QMenu* ContextMenu() const { return PopupMenu1; }
    // Reading: the window's palette and a sans serif font; otherwise the report's black on white.
    void SetReading(bool reading);

signals:
    // Copy To Clipboard: from the context menu, or Ctrl+C in the view.
    void CopyRequested();
    // The context menu is about to open for this point of the viewport.
    void ContextMenuAsked(const QPoint& position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QMenu* PopupMenu1;
    QAction* MenuItem1; // Copy To Clipboard
};

} // namespace quorvane::gui
