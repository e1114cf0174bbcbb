// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/HelpTestSupport.h"
#include "gui/help/uHelp.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace quorvane::test {
namespace {

using gui::TfrmHelp;

// Turns a file system path into a QString with Qt's file name decoding, so that paths compare
// equal to those Qt reports.
QString Q(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Both values are filled in with one call, so a %1 inside the title or body would stay as it is.
// The body goes in unescaped, which lets callers pass links and anchors.
QString Page(const char* title, const char* body) {
    return QString("<html><head><title>%1</title></head><body><p>%2</p></body></html>").arg(title, body);
}

// A small installation with a help folder whose first page links to everything a help page can.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The link to editor.HTML differs in case from the file Editor.html on purpose, and
        // missing.html is not created at all. The other local targets exist, so a link that does
        // nothing is being refused rather than failing to find its file.
        dir.Write("help/Main.html",
                  Page("Main", "<a href=\"Wizard.html\">wizard</a> <a href=\"editor.HTML#tools\">editor</a> "
                               "<a href=\"https://example.org/\">web</a> <a href=\"mailto:a@b.c\">mail</a> "
                               "<a href=\"pic.png\">picture</a> <a href=\"missing.html\">missing</a> "
                               "<a href=\"notes.txt\">notes</a> <a href=\"../quorvane\">program</a>")
                      .toStdString());
        dir.Write("help/Wizard.html", Page("Wizard", "The wizard page.").toStdString());
        dir.Write("help/Editor.html", Page("Editor", "<a name=\"tools\"></a>The editor page.").toStdString());
        dir.Write("help/notes.txt", "plain notes");
        // Gives the ../quorvane link a real file outside the help folder to point at.
        dir.Write("quorvane", "#!/bin/sh\n");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(Q(dir / "help/pic.png")));

        help = std::make_unique<TfrmHelp>();
        help->ShowPage(Q(dir / "help/Main.html"));
        help->show();
        // ClickLink works from positions in the laid out page, so the window has to be on screen
        // before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.get()));
    }

    QUrl MainUrl() const { return QUrl::fromLocalFile(Q(dir / "help/Main.html")); }

    // Members are destroyed in reverse order: the window goes first, then the prompts, and last
    // the folder holding the page it shows.
    TempDir dir;
    FakePrompts prompts;
    std::unique_ptr<TfrmHelp> help;
};

TEST_F(HelpWindowTest, ShowsThePageInAWindowWithACloseButton) {
    EXPECT_EQ(help->windowTitle(), "Quorvane Help");
    EXPECT_EQ(PageView(*help)->source(), MainUrl());
    EXPECT_EQ(PageView(*help)->documentTitle(), "Main");
    EXPECT_EQ(Child<QPushButton>(*help, "btnClose")->text(), "Close");
    EXPECT_TRUE(PageView(*help)->isAncestorOf(PageView(*help)->viewport()));
    // The page has to end above the button panel, so that the two do not overlap.
    EXPECT_LT(PageView(*help)->geometry().bottom(), Child<QWidget>(*help, "Panel1")->geometry().top());

    Child<QPushButton>(*help, "btnClose")->click();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->result(), QDialog::Accepted);
}

TEST_F(HelpWindowTest, LocalPagesOpenInPlace) {
    ClickLink(PageView(*help), "Wizard.html");
    EXPECT_EQ(PageView(*help)->source(), QUrl::fromLocalFile(Q(dir / "help/Wizard.html")));
    EXPECT_TRUE(PageView(*help)->toPlainText().contains("The wizard page."));

    // File names match ignoring case, and the fragment is kept.
    help->ShowPage(Q(dir / "help/Main.html"));
    // The main page is loaded again first because the previous click left the wizard page in the
    // view, which lacks this link.
    ClickLink(PageView(*help), "editor.HTML#tools");
    EXPECT_EQ(PageView(*help)->source().adjusted(QUrl::RemoveFragment),
              QUrl::fromLocalFile(Q(dir / "help/Editor.html")));
    EXPECT_EQ(PageView(*help)->source().fragment(), "tools");
    EXPECT_TRUE(PageView(*help)->toPlainText().contains("The editor page."));
}

TEST_F(HelpWindowTest, PicturesOpenInPlace) {
    ClickLink(PageView(*help), "pic.png");
    EXPECT_TRUE(PageView(*help)->toHtml().contains("pic.png"));
    // The main page's HTML names pic.png as well, in its link, so the check above would pass
    // without any change. The missing word "wizard" proves that the main page is gone.
    EXPECT_FALSE(PageView(*help)->toPlainText().contains("wizard"));
    EXPECT_TRUE(prompts.OpenedUrls().isEmpty());
}

TEST_F(HelpWindowTest, EveryOtherLinkDoesNothing) {
    for (const char* href :
         {"https://example.org/", "mailto:a@b.c", "missing.html", "notes.txt", "../quorvane"}) {
        SCOPED_TRACE(href);
        ClickLink(PageView(*help), href);
        // Lets queued work run first, so that a page change or prompt that comes late is still
        // caught. Since the page must stay the same, the next link can be clicked without loading
        // it again.
        QApplication::processEvents();
        EXPECT_EQ(PageView(*help)->source(), MainUrl());
        EXPECT_TRUE(PageView(*help)->toPlainText().contains("wizard"));
    }
    EXPECT_TRUE(prompts.OpenedUrls().isEmpty());
    EXPECT_TRUE(prompts.Calls.empty());
}

// What a help command showed, seen from inside its modal loop.
struct ShownHelp {
    bool Shown = false;
    QString Title;
    QUrl Source;
};

// Opens a help page as a menu command would and reports what appeared. Shown stays false, and the
// other fields empty, when no help window came up.
ShownHelp RunHelpCommand(const std::string& installDir, const std::string& page) {
    ShownHelp seen;
    // Has to be queued before OpenHelpPage, which blocks while its modal window is open; the timer
    // then fires inside that loop, reads the window and closes it.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<TfrmHelp*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        seen.Shown = true;
        seen.Title = modal->windowTitle();
        seen.Source = PageView(*modal)->source();
        Child<QPushButton>(*modal, "btnClose")->click();
    });
    gui::OpenHelpPage(nullptr, installDir, page);
    // When no window opened, the timer is still waiting. Running it here, where it finds no modal
    // window and returns, keeps it from firing later with a reference to a local variable that no
    // longer exists.
    QApplication::processEvents();
    return seen;
}

TEST(HelpCommand, OpensItsPageWhenItExists) {
    TempDir dir;
    // Each page has its own path as its title, yet the window title checked below stays the same
    // for all of them.
    for (const char* page : {"help/Main.html", "help/Wizard.html", "help/Editor.html"})
        dir.Write(page, Page(page, "text").toStdString());
    for (const char* page : {"help/Main.html", "help/Wizard.html", "help/Editor.html"}) {
        SCOPED_TRACE(page);
        ShownHelp seen = RunHelpCommand(dir.Path(), page);
        EXPECT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Title, "Quorvane Help");
        EXPECT_EQ(seen.Source, QUrl::fromLocalFile(Q(dir / page)));
    }
    // The installation folder may come without its trailing separator.
    std::string bare = dir.Path().substr(0, dir.Path().size() - 1);
    EXPECT_TRUE(RunHelpCommand(bare, "help/Main.html").Shown);
}

TEST(HelpCommand, DoesNothingWithoutThePage) {
    TempDir withoutFolder;
    TempDir withOtherPages;
    withOtherPages.Write("help/Main.html", "<html></html>");
    withOtherPages.MakeDir("help/Editor.html"); // a folder where the page should be
    FakePrompts prompts;
    // Three ways for a page to be absent: no help folder at all, a help folder without that page,
    // and a folder bearing the page's name. The last one shows that the mere existence of the path
    // is not enough.
    for (const auto& [dir, page] :
         {std::pair{&withoutFolder, "help/Main.html"}, std::pair{&withOtherPages, "help/Wizard.html"},
          std::pair{&withOtherPages, "help/Editor.html"}}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(RunHelpCommand(dir->Path(), page).Shown);
    }
    EXPECT_TRUE(prompts.Calls.empty());
    // The list includes hidden windows too, so this also catches a help window that was created
    // but not shown, or closed without being deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmHelp*>(w), nullptr);
}

} // namespace
} // namespace quorvane::test
