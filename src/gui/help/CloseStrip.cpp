// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/CloseStrip.h"

#include "gui/common/Icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace quorvane::gui {

// Builds the foot of a dialog: its Close button accepts the window passed in, which also owns the
// strip.
CloseStrip::CloseStrip(QDialog* window, const char* buttonName, int height) : QWidget(window) {
    setObjectName("Panel1");
    setFixedHeight(height);
    button_ = new QPushButton(ThemeIcon(IconKind::Close), "Close", this);
    button_->setObjectName(buttonName);
    button_->setMinimumSize(120, 40);
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, window, &QDialog::accept);

    auto* strip = new QHBoxLayout(this);
    // With 6 above and below, a strip 54 high leaves 42 for a button at least 40 high.
    strip->setContentsMargins(0, 6, 0, 6);
    strip->addStretch();
    strip->addWidget(button_);
    strip->addStretch();
}

} // namespace quorvane::gui
