// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/HelpTestSupport.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvane::test {

namespace {

// Every test of this program needs the application object before its first window.
class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GuiApp(); }
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiAppEnvironment);

} // namespace

QPoint LinkPosition(QTextBrowser* view, const QString& href) {
    QTextDocument* doc = view->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(doc);
                // Aims at the middle of the link's text, since a point on its edge could fall
                // outside the link.
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                view->ensureCursorVisible();
                view->setTextCursor(cursor);
                view->ensureCursorVisible();
                // Taken last because the rectangle is in viewport coordinates and changes when the
                // view scrolls to the cursor set above.
                return view->cursorRect(cursor).center();
            }
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString() << " in the page";
    return {};
}

void ClickLink(QTextBrowser* view, const QString& href) {
    QPoint at = LinkPosition(view, href);
    // Stops before the click if another link, or none, lies at that point; a missing link gives
    // the point (0, 0).
    ASSERT_EQ(view->anchorAt(at), href);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace quorvane::test
