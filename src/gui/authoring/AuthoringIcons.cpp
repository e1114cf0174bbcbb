// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/AuthoringIcons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quorvane::gui {

namespace {

// Draws the authoring icons and the wizard's side picture in code with QPainter, so no image files
// are loaded here. AuthoringIcon has Render paint one kind at several sizes, once normal and once
// faded; Render scales the painter and Draw picks the routine for the kind. Those routines work in
// a fixed 48 by 48 grid and build their pictures from shared shapes such as Sheet, Badge and
// Arrow. Painting order decides what covers what, and the shapes leave their own pen and brush on
// the painter, so a routine sets both again before its next direct drawing. WizardPicture stands
// apart and works in the caller's size.
const QColor kBlue(0x2F, 0x6F, 0xD0);
const QColor kBlueDark(0x1D, 0x4C, 0x9A);
const QColor kGreen(0x2E, 0x9E, 0x4F);
const QColor kGreenDark(0x1E, 0x74, 0x38);
const QColor kRed(0xD9, 0x41, 0x41);
const QColor kRedDark(0xA8, 0x2A, 0x2A);
const QColor kAmber(0xF2, 0xB5, 0x3C);
const QColor kAmberDark(0xC7, 0x86, 0x12);
const QColor kSlate(0x5B, 0x6B, 0x7C);
const QColor kPaperEdge(0x8B, 0x98, 0xA6);
const QColor kInk(0xB3, 0xBE, 0xCA);

// Round caps run past both ends of a line by half of w, so a line from 30 to 40 at width 3 covers
// 28.5 to 41.5. Leave room for that near the grid's edge.
QPen Pen(const QColor& c, qreal w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with its top right corner folded over.
void Sheet(QPainter& p, const QRectF& r, bool lines = true) {
    // The fold takes 28% of the width, whatever the height: a sheet 28 wide gets a fold of 7.84.
    const qreal fold = r.width() * 0.28;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xEE, 0xF2, 0xF6));
    p.setPen(Pen(kPaperEdge, 1.5));
    p.setBrush(g);
    p.drawPath(page);
    // The flap reuses the two ends of the page's diagonal edge, so a change to the fold must reach
    // both paths or a gap shows.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xD5, 0xDC, 0xE4));
    p.drawPath(corner);
    if (!lines)
        return;
    p.setPen(Pen(kInk, 2));
    // Text lines start 4 below the fold and stop 4 short of the bottom, so their number follows
    // from the height. The sheet in DrawRevert has top 3, fold 7.84 and bottom 39, which gives
    // lines at 14.84, 20.34, 25.84 and 31.34; the next, 36.84, is past the limit of 35.
    for (qreal y = r.top() + fold + 4; y < r.bottom() - 4; y += 5.5)
        p.drawLine(QPointF(r.left() + 5, y), QPointF(r.right() - 5, y));
}

// Paints a disc with a white rim that sets it off from whatever lies beneath. The outline reaches
// radius + 1.5 from the centre, so radius 10 at (35, 35) ends at 46.5, still inside the grid. The
// symbol on the badge has to be drawn afterwards, since the disc is filled.
void Badge(QPainter& p, const QPointF& c, qreal radius, const QColor& fill, const QColor& edge) {
    // The highlight sits a third of the radius up and to the left of the centre, as if lit from
    // there.
    QRadialGradient g(c - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill);
    p.setPen(Pen(Qt::white, 2));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setPen(Pen(edge, 1));
    p.setBrush(Qt::NoBrush);
    // This ring is one unit wide and centred on radius + 1, so it covers the outer half unit of
    // the white rim and leaves the rest visible.
    p.drawEllipse(c, radius + 1, radius + 1);
}

// A thick arrow from a to b with a filled head.
void Arrow(QPainter& p, QPointF a, QPointF b, qreal width, const QColor& color) {
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    // The unit vector needs a and b to differ; equal points would divide by zero. The normal n
    // turns it by a right angle, so one outline serves arrows in every direction.
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal head = width * 2.4;
    // The head is cut from the arrow's length, so b is the exact tip. With width 7 from x = 18 to
    // x = 45, the head is 16.8 long and the shaft ends at 28.2. Keep the distance above 2.4 times
    // the width, or the shaft runs backwards.
    const QPointF base = b - u * head;
    p.setPen(QPen(color.darker(125), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    QPainterPath path;
    path.moveTo(a + n * width / 2);
    path.lineTo(base + n * width / 2);
    // The head reaches 0.9 of its length to each side: width 6 gives a length of 14.4 and a total
    // breadth of 25.92, much wider than the shaft.
    path.lineTo(base + n * head * 0.9);
    path.lineTo(b);
    path.lineTo(base - n * head * 0.9);
    path.lineTo(base - n * width / 2);
    path.lineTo(a - n * width / 2);
    path.closeSubpath();
    p.drawPath(path);
}

void Plus(QPainter& p, const QPointF& c, qreal half) {
    p.setPen(Pen(Qt::white, 3));
    p.drawLine(c - QPointF(half, 0), c + QPointF(half, 0));
    p.drawLine(c - QPointF(0, half), c + QPointF(0, half));
}

// half is measured along each axis, so the strokes run to the corners of a square with sides of 2
// * half.
void Cross(QPainter& p, const QPointF& c, qreal half, const QColor& color = Qt::white, qreal width = 3) {
    p.setPen(Pen(color, width));
    p.drawLine(c - QPointF(half, half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

// Stacks three layers from back to front: the back with its tab, a sheet, then the front flap. The
// order lets the flap hide the lower part of the sheet.
void Folder(QPainter& p, const QRectF& r, bool open) {
    QLinearGradient back(r.topLeft(), r.bottomLeft());
    back.setColorAt(0, kAmber.darker(105));
    back.setColorAt(1, kAmberDark);
    p.setPen(Pen(kAmberDark.darker(120), 1.5));
    p.setBrush(back);
    QPainterPath tab;
    tab.moveTo(r.left(), r.bottom());
    tab.lineTo(r.left(), r.top() + 3);
    tab.quadTo(r.left(), r.top(), r.left() + 3, r.top());
    tab.lineTo(r.left() + r.width() * 0.35, r.top());
    tab.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.16);
    tab.lineTo(r.right() - 2, r.top() + r.height() * 0.16);
    tab.quadTo(r.right(), r.top() + r.height() * 0.16, r.right(), r.top() + r.height() * 0.16 + 2);
    tab.lineTo(r.right(), r.bottom());
    tab.closeSubpath();
    p.drawPath(tab);
    // The sheet starts at 8% of the height and the flap at 34%, so a strip of paper shows between
    // them. For a height of 34 that strip is 8.84 units. Ruled lines are turned off.
    Sheet(p, QRectF(r.left() + 5, r.top() + r.height() * 0.08, r.width() - 12, r.height() * 0.6), false);
    QLinearGradient front(r.topLeft(), r.bottomLeft());
    front.setColorAt(0, kAmber.lighter(115));
    front.setColorAt(1, kAmber);
    p.setPen(Pen(kAmberDark, 1.5));
    p.setBrush(front);
    QPainterPath flap;
    const qreal top = r.top() + r.height() * 0.34;
    // The open flap keeps its bottom left corner on the folder, while its top edge moves right and
    // passes the right side by 2 units, which makes it lean. Callers must leave room for those 2
    // units.
    if (open) {
        flap.moveTo(r.left() + r.width() * 0.12, top);
        flap.lineTo(r.right() + 2, top);
        flap.lineTo(r.right() - r.width() * 0.1, r.bottom());
        flap.lineTo(r.left(), r.bottom());
    } else {
        flap.addRoundedRect(QRectF(r.left(), top, r.width(), r.bottom() - top), 2, 2);
    }
    flap.closeSubpath();
    p.drawPath(flap);
}

void DrawRevert(QPainter& p) {
    Sheet(p, QRectF(6, 3, 28, 36));
    // A counter-clockwise arrow: back to what was saved.
    QPen ring(kBlue, 5, Qt::SolidLine, Qt::FlatCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(20, 20, 22, 22);
    // Qt counts arc angles in sixteenths of a degree, with positive values going
    // counter-clockwise. The arc is drawn from the head end: it starts at 200 degrees and sweeps
    // 250 clockwise to -50. Followed from tail to head it therefore turns counter-clockwise.
    p.drawArc(circle, 200 * 16, -250 * 16);
    // Finds the arc's start point on the circle of radius 11 around (31, 31). The sine is
    // subtracted because y grows downwards: 200 degrees gives about (20.7, 34.8). A new start
    // angle must be changed here and in drawArc together.
    const QPointF tip(circle.center().x() + 11 * std::cos(200 * M_PI / 180),
                      circle.center().y() - 11 * std::sin(200 * M_PI / 180));
    QPainterPath head;
    // The triangle points straight down, which is close to the direction of travel at 200 degrees,
    // on the left side of the ring.
    head.moveTo(tip + QPointF(-6, -5));
    head.lineTo(tip + QPointF(6, -5));
    head.lineTo(tip + QPointF(0, 5));
    head.closeSubpath();
    p.setPen(Pen(kBlueDark, 1));
    p.setBrush(kBlue);
    p.drawPath(head);
}

void DrawSave(QPainter& p) {
    const QRectF body(6, 6, 36, 36);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, kBlue.lighter(115));
    g.setColorAt(1, kBlueDark);
    QPainterPath disk;
    disk.moveTo(body.left() + 3, body.top());
    // The top right corner is cut off by 6 units, while the other three are rounded by 3, giving
    // the outline of a floppy disk.
    disk.lineTo(body.right() - 6, body.top());
    disk.lineTo(body.right(), body.top() + 6);
    disk.lineTo(body.right(), body.bottom() - 3);
    disk.quadTo(body.right(), body.bottom(), body.right() - 3, body.bottom());
    disk.lineTo(body.left() + 3, body.bottom());
    disk.quadTo(body.left(), body.bottom(), body.left(), body.bottom() - 3);
    disk.lineTo(body.left(), body.top() + 3);
    disk.quadTo(body.left(), body.top(), body.left() + 3, body.top());
    p.setPen(Pen(kBlueDark.darker(120), 1.5));
    p.setBrush(g);
    p.drawPath(disk);
    p.setPen(Pen(QColor(0x9A, 0xA6, 0xB2), 1));
    p.setBrush(QColor(0xE4, 0xE9, 0xEE));
    p.drawRoundedRect(QRectF(14, 6, 18, 12), 1.5, 1.5);
    p.setBrush(kSlate);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(26, 8, 4, 8));
    p.setPen(Pen(QColor(0xC9, 0xD2, 0xDB), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(11, 24, 26, 16), 2, 2);
    p.setPen(Pen(kInk, 2));
    p.drawLine(QPointF(15, 29), QPointF(33, 29));
    p.drawLine(QPointF(15, 34), QPointF(29, 34));
}

void DrawExport(QPainter& p) {
    Sheet(p, QRectF(5, 4, 28, 38));
    Arrow(p, QPointF(18, 30), QPointF(45, 30), 7, kGreen);
}

void DrawDeleteDuplicates(QPainter& p) {
    Sheet(p, QRectF(4, 3, 26, 32));
    // The second sheet lies 9 right of and 8 below the first, so the first stays visible as a copy
    // behind it.
    Sheet(p, QRectF(13, 11, 26, 32));
    Badge(p, QPointF(35, 36), 9, kRed, kRedDark);
    p.setPen(Pen(Qt::white, 3));
    p.drawLine(QPointF(30, 36), QPointF(40, 36));
}

void DrawRemoveBlank(QPainter& p) {
    const QRectF r(7, 4, 30, 40);
    p.setPen(Pen(kPaperEdge, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Pen(kSlate, 2.5));
    p.drawLine(QPointF(12, 11), QPointF(32, 11));
    p.drawLine(QPointF(12, 17), QPointF(28, 17));
    p.drawLine(QPointF(12, 35), QPointF(30, 35));
    // Flat caps keep the dashes apart; round caps would lengthen each dash and narrow the gaps.
    // The dashed line stands in the wide space between the text lines at 17 and 35.
    QPen dash(kRed, 2, Qt::DashLine, Qt::FlatCap);
    p.setPen(dash);
    p.drawLine(QPointF(12, 26), QPointF(32, 26));
    Badge(p, QPointF(37, 33), 9, kRed, kRedDark);
    Cross(p, QPointF(37, 33), 4);
}

void DrawSort(QPainter& p) {
    QFont f("DejaVu Sans");
    // The pixel size is in grid units because the painter is scaled, so the letters grow and
    // shrink with the icon.
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBlueDark);
    p.drawText(QRectF(2, 1, 24, 22), Qt::AlignCenter, "A");
    p.setPen(kSlate);
    p.drawText(QRectF(2, 24, 24, 22), Qt::AlignCenter, "Z");
    Arrow(p, QPointF(35, 5), QPointF(35, 44), 6, kGreen);
}

void DrawLoadFromFile(QPainter& p) {
    Folder(p, QRectF(3, 14, 38, 30), true);
    // Painted after the folder so that the tip, at y = 27, lies over the flap, whose top edge is
    // at 24.2.
    Arrow(p, QPointF(31, 3), QPointF(31, 27), 6, kBlue);
}

void DrawCopy(QPainter& p) {
    Sheet(p, QRectF(5, 3, 25, 32));
    Sheet(p, QRectF(17, 13, 25, 32));
}

void DrawPaste(QPainter& p) {
    const QRectF board(6, 7, 30, 38);
    QLinearGradient g(board.topLeft(), board.bottomRight());
    g.setColorAt(0, QColor(0xC8, 0x8E, 0x55));
    g.setColorAt(1, QColor(0x9C, 0x66, 0x33));
    p.setPen(Pen(QColor(0x7A, 0x4E, 0x24), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(board, 3, 3);
    p.setPen(Pen(kSlate.darker(120), 1));
    p.setBrush(QColor(0xC3, 0xCB, 0xD3));
    p.drawRoundedRect(QRectF(13, 3, 16, 8), 2, 2);
    // Drawn last and set to the right, so the sheet covers part of the board and sticks out past
    // its edge at 36.
    Sheet(p, QRectF(18, 16, 25, 30));
}

void DrawPicture(QPainter& p) {
    const QRectF frame(3, 7, 42, 34);
    p.setPen(Pen(kSlate, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 3, 3);
    const QRectF view = frame.adjusted(4, 4, -4, -4);
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0, QColor(0x7E, 0xB8, 0xF0));
    sky.setColorAt(1, QColor(0xCF, 0xE6, 0xFA));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(view);
    p.setBrush(QColor(0xFF, 0xC9, 0x3C));
    p.drawEllipse(QPointF(33, 17), 4, 4);
    QPainterPath hills;
    // The hills use view for their outer edges but fixed grid points for the peaks, so moving the
    // frame means moving those points too.
    hills.moveTo(view.left(), view.bottom());
    hills.lineTo(view.left(), 30);
    hills.lineTo(17, 19);
    hills.lineTo(27, 29);
    hills.lineTo(32, 25);
    hills.lineTo(view.right(), 33);
    hills.lineTo(view.right(), view.bottom());
    hills.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hills);
}

void DrawHelp(QPainter& p) {
    Badge(p, QPointF(24, 24), 19, kBlue, kBlueDark);
    QFont f("DejaVu Sans");
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 4, 40, 40), Qt::AlignCenter, "?");
}

void DrawNewSet(QPainter& p) {
    Sheet(p, QRectF(7, 3, 30, 40));
    Badge(p, QPointF(35, 35), 10, kGreen, kGreenDark);
    Plus(p, QPointF(35, 35), 5);
}

void DrawOpenSet(QPainter& p) {
    Folder(p, QRectF(3, 8, 42, 34), true);
}

void DrawDeleteSet(QPainter& p) {
    // A waste bin.
    QLinearGradient g(QPointF(10, 0), QPointF(38, 0));
    g.setColorAt(0, QColor(0x8D, 0x9B, 0xA9));
    g.setColorAt(0.5, QColor(0xC6, 0xCF, 0xD8));
    g.setColorAt(1, QColor(0x7D, 0x8B, 0x99));
    QPainterPath bin;
    bin.moveTo(11, 14);
    bin.lineTo(37, 14);
    bin.lineTo(34, 44);
    bin.lineTo(14, 44);
    bin.closeSubpath();
    p.setPen(Pen(kSlate.darker(120), 1.5));
    p.setBrush(g);
    p.drawPath(bin);
    p.setPen(Pen(kSlate, 2));
    for (qreal x : {18.0, 24.0, 30.0})
        p.drawLine(QPointF(x, 19), QPointF(x, 39));
    p.setPen(Pen(kSlate.darker(120), 1.5));
    p.setBrush(QColor(0xA9, 0xB5, 0xC1));
    p.drawRoundedRect(QRectF(8, 9, 32, 5), 2, 2);
    p.drawRoundedRect(QRectF(19, 5, 10, 4), 1.5, 1.5);
    Badge(p, QPointF(37, 35), 9, kRed, kRedDark);
    Cross(p, QPointF(37, 35), 4);
}

void DrawImportExisting(QPainter& p) {
    const QRectF list(16, 4, 28, 40);
    p.setPen(Pen(kPaperEdge, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(list, 2, 2);
    p.setPen(Pen(kInk, 2.5));
    for (qreal y : {11.0, 17.0, 23.0})
        p.drawLine(QPointF(21, y), QPointF(39, y));
    p.setPen(Pen(kGreen, 2.5));
    // The green row starts at 27, two units right of the arrow's tip at 25, so the arrow seems to
    // put it into the list.
    p.drawLine(QPointF(27, 33), QPointF(39, 33));
    Arrow(p, QPointF(2, 33), QPointF(25, 33), 6, kBlue);
}

void DrawCancel(QPainter& p) {
    Badge(p, QPointF(24, 24), 18, kRed, kRedDark);
    Cross(p, QPointF(24, 24), 8, Qt::white, 5);
}

void DrawBack(QPainter& p) {
    Badge(p, QPointF(24, 24), 18, kBlue, kBlueDark);
    Arrow(p, QPointF(36, 24), QPointF(10, 24), 6, Qt::white);
}

void DrawNext(QPainter& p) {
    Badge(p, QPointF(24, 24), 18, kBlue, kBlueDark);
    Arrow(p, QPointF(12, 24), QPointF(38, 24), 6, Qt::white);
}

void DrawFinished(QPainter& p) {
    Badge(p, QPointF(24, 24), 18, kGreen, kGreenDark);
    p.setPen(Pen(Qt::white, 5));
    // drawPath fills even an open path as if it were closed, so a brush here would turn the tick
    // into a solid shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(14, 25);
    tick.lineTo(21, 32);
    tick.lineTo(35, 16);
    p.drawPath(tick);
}

// Has no default case: a kind without a case of its own paints nothing and leaves the icon
// transparent. A new kind needs its routine and a case here.
void Draw(QPainter& p, AuthoringIconKind kind) {
    switch (kind) {
    case AuthoringIconKind::Revert:
        return DrawRevert(p);
    case AuthoringIconKind::Save:
        return DrawSave(p);
    case AuthoringIconKind::Export:
        return DrawExport(p);
    case AuthoringIconKind::DeleteDuplicates:
        return DrawDeleteDuplicates(p);
    case AuthoringIconKind::RemoveBlank:
        return DrawRemoveBlank(p);
    case AuthoringIconKind::Sort:
        return DrawSort(p);
    case AuthoringIconKind::LoadFromFile:
        return DrawLoadFromFile(p);
    case AuthoringIconKind::Copy:
        return DrawCopy(p);
    case AuthoringIconKind::Paste:
        return DrawPaste(p);
    case AuthoringIconKind::Picture:
        return DrawPicture(p);
    case AuthoringIconKind::Help:
        return DrawHelp(p);
    case AuthoringIconKind::NewSet:
        return DrawNewSet(p);
    case AuthoringIconKind::OpenSet:
        return DrawOpenSet(p);
    case AuthoringIconKind::DeleteSet:
        return DrawDeleteSet(p);
    case AuthoringIconKind::ImportExisting:
        return DrawImportExisting(p);
    case AuthoringIconKind::Cancel:
        return DrawCancel(p);
    case AuthoringIconKind::Back:
        return DrawBack(p);
    case AuthoringIconKind::Next:
        return DrawNext(p);
    case AuthoringIconKind::Finished:
        return DrawFinished(p);
    }
}

QPixmap Render(AuthoringIconKind kind, int size, bool disabled) {
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 48 unit grid onto the pixmap: at size 16 every length shrinks to a third, so a pen
    // of 1.5 becomes half a pixel wide.
    p.scale(size / 48.0, size / 48.0);
    if (disabled)
        p.setOpacity(0.4);
    Draw(p, kind);
    return pm;
}

} // namespace

QIcon AuthoringIcon(AuthoringIconKind kind) {
    QIcon icon;
    // Each size is painted afresh from the shapes, which keeps edges sharper than scaling one
    // bitmap. QIcon picks from these by requested size and mode.
    for (int size : {16, 24, 32, 48, 96}) {
        icon.addPixmap(Render(kind, size, false), QIcon::Normal);
        icon.addPixmap(Render(kind, size, true), QIcon::Disabled);
    }
    return icon;
}

QPixmap WizardPicture(QSize size, qreal devicePixelRatio) {
    // Allocates device pixels, while the drawing below uses logical units: 160 by 320 at a ratio
    // of 1.5 gives 240 by 480 pixels. The ratio is set before the painter starts so that its
    // coordinates follow the logical size.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(0x1B, 0x3A, 0x6B));
    sky.setColorAt(0.6, QColor(0x3A, 0x5F, 0xA8));
    sky.setColorAt(1, QColor(0x6C, 0x4F, 0x9E));
    p.fillRect(r, sky);

    // Faint stars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    // Positions are fractions of the width and height, so the stars spread with the picture; their
    // radius stays fixed.
    const QPointF stars[] = {{0.15, 0.08}, {0.7, 0.05},  {0.45, 0.16},
                             {0.85, 0.22}, {0.25, 0.27}, {0.62, 0.31}};
    for (const QPointF& s : stars)
        p.drawEllipse(QPointF(s.x() * r.width(), s.y() * r.height()), 1.3, 1.3);

    // An open book with a quill above it.
    const qreal cx = r.width() / 2;
    // The book's height and the quill use fixed offsets from base, whereas the page width follows
    // the picture. A width of 160 gives pages 60.8 wide, from 19.2 to 140.8.
    const qreal base = r.height() * 0.72;
    const qreal w = r.width() * 0.38;
    // One outline serves both pages: side mirrors each x offset about the spine at cx.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(cx, base - 38);
        page.cubicTo(cx + side * w * 0.4, base - 46, cx + side * w * 0.8, base - 44, cx + side * w,
                     base - 40);
        page.lineTo(cx + side * w, base + 4);
        page.cubicTo(cx + side * w * 0.8, base, cx + side * w * 0.4, base - 2, cx, base + 6);
        page.closeSubpath();
        // Runs from grey at the spine to white at the outer edge, so the fold appears shaded on
        // both pages.
        QLinearGradient paper(QPointF(cx, 0), QPointF(cx + side * w, 0));
        paper.setColorAt(0, QColor(0xE3, 0xE7, 0xEE));
        paper.setColorAt(1, Qt::white);
        p.setPen(QPen(QColor(0x9A, 0xA6, 0xB8), 1));
        p.setBrush(paper);
        p.drawPath(page);
        p.setPen(QPen(QColor(0xB9, 0xC3, 0xD1), 1.2));
        for (int k = 0; k < 5; ++k) {
            const qreal y = base - 32 + k * 6.5;
            p.drawLine(QPointF(cx + side * 6, y), QPointF(cx + side * (w - 6), y - 2));
        }
    }
    // A quill resting on the right page.
    p.save();
    // Moves the origin to the quill's point, then turns it 28 degrees clockwise. The feather is
    // drawn straight up along negative y and ends up leaning right, its top about 62 right of cx
    // and 126 above base.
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
    // Drawn over the lower end of the shaft, so the last 8 units look like a dark nib.
    p.setPen(QPen(QColor(0x3B, 0x34, 0x5C), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -8));
    // Must come before the caption, which would otherwise be shifted and tilted with the quill.
    p.restore();

    QFont f("DejaVu Serif");
    // The caption follows the width but stops shrinking at 14: a width of 160 gives 20, and
    // anything under 112 gives 14.
    f.setPixelSize(std::max(14, int(r.width() / 8)));
    f.setItalic(true);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 230));
    // The text box ends at base + 50, which fits inside the picture from a height of about 179
    // upwards.
    p.drawText(QRectF(0, base + 20, r.width(), 30), Qt::AlignHCenter | Qt::AlignTop, "New Set");
    return pm;
}

} // namespace quorvane::gui
