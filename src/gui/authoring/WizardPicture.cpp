// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/WizardPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvane::gui {

// Paints the picture from back to front into one pixmap: a diagonal gradient, dots for stars, two
// book pages, a quill and the caption. Later steps cover earlier ones, so their order is the
// stacking order. Positions are in logical pixels: the stars' places, the book's width and its
// base line follow the size, while the heights of the pages and the quill are fixed.
QPixmap WizardPicture(QSize size, qreal devicePixelRatio) {
    // For a size of 160 by 300 and a ratio of 2 the pixmap holds 320 by 600 pixels, while the
    // drawing below still counts in 160 by 300.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(0x1B, 0x3A, 0x6B));
    sky.setColorAt(0.6, QColor(0x3A, 0x5F, 0xA8));
    sky.setColorAt(1, QColor(0x6C, 0x4F, 0x9E));
    // A new pixmap's content is undefined, so this fill has to come before the rest.
    p.fillRect(r, sky);

    // Faint stars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    const QPointF stars[] = {{0.15, 0.08}, {0.7, 0.05},  {0.45, 0.16},
                             {0.85, 0.22}, {0.25, 0.27}, {0.62, 0.31}};
    for (const QPointF& s : stars)
        p.drawEllipse(QPointF(s.x() * r.width(), s.y() * r.height()), 1.3, 1.3);

    // An open book with a quill above it.
    const qreal cx = r.width() / 2;
    // With a height of 300 the base is 216, and the caption's box starts 20 below it at 236.
    const qreal base = r.height() * 0.72;
    const qreal w = r.width() * 0.38;
    // The side multiplies the x offsets from the spine, so one outline gives two mirrored pages.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(cx, base - 38);
        page.cubicTo(cx + side * w * 0.4, base - 46, cx + side * w * 0.8, base - 44, cx + side * w,
                     base - 40);
        page.lineTo(cx + side * w, base + 4);
        page.cubicTo(cx + side * w * 0.8, base, cx + side * w * 0.4, base - 2, cx, base + 6);
        page.closeSubpath();
        QLinearGradient paper(QPointF(cx, 0), QPointF(cx + side * w, 0));
        paper.setColorAt(0, QColor(0xE3, 0xE7, 0xEE));
        paper.setColorAt(1, Qt::white);
        p.setPen(QPen(QColor(0x9A, 0xA6, 0xB8), 1));
        p.setBrush(paper);
        p.drawPath(page);
        p.setPen(QPen(QColor(0xB9, 0xC3, 0xD1), 1.2));
        for (int k = 0; k < 5; ++k) {
            // The five lines run from base - 32 to base - 6 and rise by 2 towards the outer edge.
            const qreal y = base - 32 + k * 6.5;
            p.drawLine(QPointF(cx + side * 6, y), QPointF(cx + side * (w - 6), y - 2));
        }
    }
    // A quill resting on the right page.
    p.save();
    // The origin moves to the quill's tip and turns clockwise, so the quill is drawn upright along
    // negative y. The restore below undoes this, or the caption would be tilted too.
    p.translate(cx + 8, base - 28);
    p.rotate(28);
    QPainterPath vane;
    vane.moveTo(0, -16);
    vane.cubicTo(-14, -40, -15, -86, 2, -112);
    vane.cubicTo(11, -86, 10, -42, 0, -16);
    QLinearGradient feather(QPointF(-14, 0), QPointF(11, 0));
    feather.setColorAt(0, QColor(0xE9, 0xE1, 0xFB));
    feather.setColorAt(1, Qt::white);
    p.setPen(QPen(QColor(0xB8, 0xA8, 0xE0), 1));
    p.setBrush(feather);
    p.drawPath(vane);
    p.setPen(QPen(QColor(0xC9, 0xBD, 0xEA), 0.8));
    for (int k = 0; k < 6; ++k) {
        const qreal y = -26 - k * 11;
        p.drawLine(QPointF(0, y), QPointF(-9, y - 9));
        p.drawLine(QPointF(0, y), QPointF(5, y - 6));
    }
    p.setPen(QPen(QColor(0x8E, 0x7B, 0xB5), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(1, -108));
    p.setPen(QPen(QColor(0x3B, 0x34, 0x5C), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -8));
    p.restore();

    QFont f("DejaVu Serif");
    // A width of 160 gives 20 pixels; below 112 the minimum of 14 holds.
    f.setPixelSize(std::max(14, int(r.width() / 8)));
    f.setItalic(true);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRectF(0, base + 20, r.width(), 30), Qt::AlignHCenter | Qt::AlignTop, "New Set");
    return pm;
}

} // namespace quorvane::gui
