// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>

namespace quorvane::gui {

// The picture on the left of the new set wizard, drawn for the label's size so that it fills
// it sharply at any scale factor.
QPixmap WizardPicture(QSize size, qreal devicePixelRatio);

} // namespace quorvane::gui
