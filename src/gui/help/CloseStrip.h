// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QDialog;
class QPushButton;

namespace quorvane::gui {

// The foot of a reading window: one centred Close button that ends the window with OK and is
// its default button. The strip is "Panel1"; each window keeps its own button name and height.
class CloseStrip : public QWidget {
    Q_OBJECT
public:
    CloseStrip(QDialog* window, const char* buttonName, int height);

    QPushButton* Button() const { return button_; }

private:
    QPushButton* button_;
};

} // namespace quorvane::gui
