// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/ReportView.h"

#include "gui/common/Icons.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>

namespace quorvane::gui {

void ReportView::SetReading(bool reading) {
    QPalette pal = QApplication::palette();
    if (!reading) {
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
    }
    setPalette(pal);
    QFont font(reading ? QApplication::font().family() : QString("Times New Roman"));
    font.setStyleHint(reading ? QFont::SansSerif : QFont::Serif);
    font.setPointSize(11);
    document()->setDefaultFont(font);
}

ReportView::ReportView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName("sysHTML");
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    SetReading(false);
    document()->setDefaultStyleSheet("pre, tt, code, kbd, samp { font-family: \"Courier New\", monospace; }");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    MenuItem1 = new QAction("Copy To Clipboard", PopupMenu1);
    MenuItem1->setObjectName("MenuItem1");
    MenuItem1->setShortcut(QKeySequence::Copy);
    MenuItem1->setIcon(ThemeIcon(IconKind::Copy));
    PopupMenu1->addAction(MenuItem1);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(MenuItem1, &QAction::triggered, this, &ReportView::CopyRequested);
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { MenuItem1->setEnabled(textCursor().hasSelection()); });
    // The window learns the point first, so its commands know their row when the menu opens.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        emit ContextMenuAsked(pos);
        PopupMenu1->popup(viewport()->mapToGlobal(pos));
    });
}

QVariant ReportView::loadResource(int type, const QUrl& name) {
    QVariant found = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource || found.userType() != QMetaType::QByteArray)
        return found;
    // A picture's bytes alone make Qt load every image plug-in to ask which one reads them
    // (the SVG one among them, a few milliseconds at the start page); the name's ending says.
    QByteArray bytes = found.toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, QFileInfo(name.path()).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? found : QVariant(image);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+C is the context menu's command, so the copy goes one way.
    if (event->matches(QKeySequence::Copy)) {
        emit CopyRequested();
        // Returning here keeps the base class from also doing its own copy for the same key press.
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

} // namespace quorvane::gui
