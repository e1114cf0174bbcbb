// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/ErrorReport.h"

#include <QAction>
#include <QTextDocument>

namespace quorvane::test {
namespace {

using Kind = FakePrompts::Kind;

TEST_F(MainWindowTest, SaveBeforeAnyGenerationWritesAnEmptyFile) {
    auto w = Start();
    dir.Write("old.html", "something older");
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "old.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(dir.Read("old.html"), "");

    auto dialogs = prompts.CallsOf(Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Dialog.Filter, "HTML Files|*.html;*.htm");
    EXPECT_EQ(dialogs[0].Dialog.DefaultSuffix, "html");
    EXPECT_TRUE(dialogs[0].Dialog.ConfirmOverwrite);
    EXPECT_TRUE(dialogs[0].Dialog.Title.isEmpty());
    EXPECT_TRUE(dialogs[0].Dialog.FileName.isEmpty());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(MainWindowTest, SaveWritesEveryReportLineWithCrLfAndCancelWritesNothing) {
    auto w = Start();
    w->ReportLines = {"<HTML>", "\t<TR><TD>a<BR>\n\rb</TD></TR>", "", "caf\xe9"};
    prompts.SaveFileAnswers = {QString(), QString::fromStdString(dir / "report.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton); // cancelled
    EXPECT_FALSE(dir.Exists("report.html"));
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(dir.Read("report.html"), "<HTML>\r\n\t<TR><TD>a<BR>\n\rb</TD></TR>\r\n\r\ncaf\xe9\r\n");
}

TEST_F(MainWindowTest, SaveFailureNamesTheFileAndKeepsTheReport) {
    auto w = Start();
    w->ReportLines = {"<HTML>"};
    dir.Write("plain", "x");
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "plain/report.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(prompts.Errors(), QStringList({gui::CentralErrorText(QString::fromStdString(
                                    "Unable to create file \"" + dir.Path() + "plain/report.html\""))}));
    EXPECT_EQ(w->ReportLines, std::vector<std::string>({"<HTML>"}));
}

TEST_F(MainWindowTest, CopyGivesTheSelectionAsHtmlAndTextAndNothingWithoutOne) {
    auto w = Start();
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    auto* copy = w->findChild<QAction*>("MenuItem1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), "Copy To Clipboard");
    EXPECT_EQ(copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    w->ShowDocument(
        {"<HTML><BODY>", "<TABLE><TR><TD><B>Main Lead</B></TD><TD>Ann</TD></TR></TABLE>", "</BODY></HTML>"});
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    copy->trigger();
    EXPECT_TRUE(prompts.CallsOf(Kind::SetClipboard).empty());

    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    copy->trigger();
    auto copies = prompts.CallsOf(Kind::SetClipboard);
    ASSERT_EQ(copies.size(), 2);
    for (const auto& c : copies) {
        EXPECT_TRUE(c.Text.contains("Main Lead"));
        EXPECT_TRUE(c.Text.contains("Ann"));
        EXPECT_TRUE(c.Html.contains("<table", Qt::CaseInsensitive));
        EXPECT_TRUE(c.Html.contains("Ann"));
    }
}

// Clicks the link whose text is given, where a user would.
void ClickLink(QTextBrowser* view, const QString& text) {
    QTextCursor c = view->document()->find(text);
    ASSERT_FALSE(c.isNull()) << text.toStdString();
    c.setPosition(c.selectionStart() + 1);
    view->setTextCursor(c);
    view->ensureCursorVisible();
    const QPoint p = view->cursorRect(c).center() + QPoint(2, 0);
    ASSERT_FALSE(view->anchorAt(p).isEmpty()) << text.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
}

TEST_F(MainWindowTest, LinksOpenWebAddressesAndExistingPicturesOnly) {
    dir.Write("pics/Photo.png", "png");
    dir.Write("pics/cat.JPEG", "jpeg");
    dir.Write("pics/tool.sh", "#!/bin/sh\n");
    dir.MakeDir("pics/folder.gif");
    const std::string d = dir / "pics/";
    auto w = Start();
    w->resize(900, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* view = Find<QTextBrowser>(*w, "sysHTML");

    struct Link {
        std::string Href;
        const char* Text;
        QString Opened; // empty: ignored
    };
    const Link links[] = {
        {"https://search.example/?q=Kiss+%26+tell", "secure", "https://search.example/?q=Kiss+%26+tell"},
        {"http://search.example/?q=Park", "plain", "http://search.example/?q=Park"},
        {"file://" + d + "photo.PNG", "photo",
         QUrl::fromLocalFile(QString::fromStdString(d + "Photo.png")).toString()},
        {"file://" + d + "cat.JPEG", "kitten",
         QUrl::fromLocalFile(QString::fromStdString(d + "cat.JPEG")).toString()},
        {"file://" + d + "tool.sh", "program", {}},
        {"file://" + d + "missing.jpg", "absent", {}},
        {"file://" + d + "folder.gif", "directory", {}},
        {"help/Main.html", "relative", {}},
        {"mailto:someone@example.org", "mail", {}},
        {"javascript:alert(1)", "script", {}},
    };
    std::vector<std::string> lines = {"<HTML><BODY>"};
    for (const Link& l : links)
        lines.push_back(std::string("<P><a href=\"") + l.Href + "\" target=\"_blank\">" + l.Text +
                        "</a></P>");
    lines.push_back("</BODY></HTML>");
    w->ShowDocument(lines);
    const QString shown = view->toPlainText();

    for (const Link& l : links) {
        SCOPED_TRACE(l.Text);
        prompts.Calls.clear();
        ClickLink(view, l.Text);
        if (l.Opened.isEmpty()) {
            EXPECT_TRUE(prompts.Calls.empty());
        } else {
            ASSERT_EQ(prompts.OpenedUrls().size(), 1);
            EXPECT_EQ(prompts.OpenedUrls()[0].toString(), l.Opened);
        }
        EXPECT_EQ(view->toPlainText(), shown); // the report stays shown
        EXPECT_TRUE(view->source().isEmpty());
    }
}

} // namespace
} // namespace quorvane::test
