// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/support/Child.h"
#include "gui/support/FakePrompts.h"
#include "gui/support/GuiApp.h"

#include <QPoint>
#include <QString>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace quorvane::test {

// The help window's page view.
inline QTextBrowser* PageView(const QWidget& help) {
    return Child<QTextBrowser>(help, "IHP");
}

// Where a link with this address sits in the shown page, for a mouse click.
QPoint LinkPosition(QTextBrowser* view, const QString& href);

// Clicks the link with this address in the view.
void ClickLink(QTextBrowser* view, const QString& href);

} // namespace quorvane::test
