// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/ClickableLabel.h"

#include <QMouseEvent>

namespace quorvane::gui {

// Emits clicked when the left button is released inside the label; a press dragged off it does not
// count.
void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace quorvane::gui
