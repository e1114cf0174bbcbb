// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/ClickableLabel.h"
#include "gui/help/HelpResources.h"
#include "gui/help/HelpTestSupport.h"
#include "gui/help/uAbout.h"
#include "gui/help/uHelp.h"
#include "support/TempDir.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

using gui::TfrmAbout;

// Tests reach the window's labels by object name, so a renamed label breaks them even when the
// window looks the same.
gui::ClickableLabel* Label(const TfrmAbout& about, const char* name) {
    return Child<gui::ClickableLabel>(about, name);
}

// Sends a real press and release to the middle of the widget, in the widget's own coordinates, so
// the label's mouse handling is exercised rather than a slot called directly.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

TEST(AboutWindow, ShowsNameIconTabsAndTexts) {
    TempDir dir;
    // The folder is still empty, with neither a settings file nor a help page in it, so the title,
    // icon and both texts have to appear without them.
    TfrmAbout about(nullptr, dir / "quorvane.config", dir.Path());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    EXPECT_EQ(about.windowTitle(), "About Quorvane");
    EXPECT_EQ(Label(about, "Label1")->text(), "Quorvane v2.0");
    EXPECT_FALSE(Label(about, "imgIcon")->pixmap().isNull());
    EXPECT_EQ(Label(about, "imgIcon")->size(), QSize(90, 90));

    ASSERT_EQ(Child<QTabWidget>(about, "PageControl1")->count(), 2);
    EXPECT_EQ(Child<QTabWidget>(about, "PageControl1")->tabText(0), "Readme");
    EXPECT_EQ(Child<QTabWidget>(about, "PageControl1")->tabText(1), "License");
    EXPECT_EQ(Child<QTabWidget>(about, "PageControl1")->currentWidget(), Child<QWidget>(about, "TabSheet1"));
    // A widget counts as visible only when all its parents are, so this also proves that the first
    // tab's page is the one in front.
    EXPECT_TRUE(Child<QPlainTextEdit>(about, "memLicense1")->isVisible());

    for (QPlainTextEdit* mem :
         {Child<QPlainTextEdit>(about, "memLicense1"), Child<QPlainTextEdit>(about, "memLicense")}) {
        EXPECT_TRUE(mem->isReadOnly());
        QString before = mem->toPlainText();
        // The keys go straight to the text box. Comparing the text before and after catches an
        // edit that the read-only flag alone would not reveal.
        QTest::keyClicks(mem, "typed");
        EXPECT_EQ(mem->toPlainText(), before);
    }
    EXPECT_TRUE(Child<QPlainTextEdit>(about, "memLicense1")->toPlainText().startsWith("Quorvane 2.0"));
    EXPECT_TRUE(Child<QPlainTextEdit>(about, "memLicense1")
                    ->toPlainText()
                    .contains("Two sample sets come with Quorvane: Fantasy and Noir."));
    EXPECT_TRUE(
        Child<QPlainTextEdit>(about, "memLicense")->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(
        Child<QPlainTextEdit>(about, "memLicense")->toPlainText().contains("Version 3, 29 June 2007"));
    EXPECT_TRUE(
        Child<QPlainTextEdit>(about, "memLicense")->toPlainText().contains("END OF TERMS AND CONDITIONS"));

    EXPECT_EQ(Child<QPushButton>(about, "BitBtn1")->text(), "Close");
    Child<QPushButton>(about, "BitBtn1")->click();
    EXPECT_FALSE(about.isVisible());
    // The Close button has to end the dialog as accepted; hiding the window alone would leave
    // another result.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// The program's page is its own help, the second link shows the licence, and the only
// web address says what it is: nothing reads as if someone else made the program.
TEST(AboutWindow, LinksLeadToTheHelpPageTheLicenceAndOneNamedAddress) {
    TempDir dir;
    FakePrompts prompts;
    dir.Write("help/Main.html", "<html><body><p>Quorvane help</p></body></html>");
    TfrmAbout about(nullptr, dir / "quorvane.config", dir.Path());
    about.show();

    QString shownPage;
    // Queued before the click because the help window is modal: the click does not return until
    // that window closes. The timer fires inside the modal loop, notes the page and closes the
    // window, which lets the test go on. If no help window appears, shownPage stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, &about, [&shownPage] {
        if (auto* help = qobject_cast<gui::TfrmHelp*>(QApplication::activeModalWidget())) {
            shownPage = PageView(*help)->source().toLocalFile();
            help->close();
        }
    });
    Click(Label(about, "Label1"));
    EXPECT_EQ(shownPage, QString::fromStdString(dir / "help/Main.html"));

    EXPECT_EQ(Label(about, "Label2")->text(), "Licence: GNU GPL, version 3 or later");
    Click(Label(about, "Label2"));
    // The licence link only switches tabs inside the same window; the exact list of opened
    // addresses below shows that it opens none.
    EXPECT_EQ(Child<QTabWidget>(about, "PageControl1")->currentWidget(), Child<QWidget>(about, "TabSheet2"));

    EXPECT_EQ(Label(about, "Label3")->text(), "Writing prompts on the web: en.wikipedia.org");
    Click(Label(about, "Label3"));
    // Clicked before the list is compared, so that the single expected address also proves the
    // icon opens nothing on the web.
    Click(Label(about, "imgIcon"));
    EXPECT_EQ(prompts.OpenedUrls(), QList<QUrl>{QUrl("https://en.wikipedia.org/wiki/Writing_prompt")});
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST(AboutWindow, TheWebAddressComesFromTheSettingsWhichStayUnchanged) {
    TempDir dir;
    FakePrompts prompts;
    std::string config =
        CrLf({"[Main]", "CboSets=0", "", "[Links]", "WritingSite=https://writers.example/club"});
    dir.Write("quorvane.config", config);
    TfrmAbout about(nullptr, dir / "quorvane.config", dir.Path());
    about.show();
    // The label shows only the host of the address, while the click below opens it in full, with
    // /club.
    EXPECT_EQ(Label(about, "Label3")->text(), "Writing prompts on the web: writers.example");
    Click(Label(about, "Label3"));
    EXPECT_EQ(prompts.OpenedUrls(), QList<QUrl>{QUrl("https://writers.example/club")});
    // Compares the whole file byte for byte, line ends included, so even a rewrite with equal
    // values but another layout would fail.
    EXPECT_EQ(dir.Read("quorvane.config"), config) << "the about window only reads the settings";
}

TEST(AboutWindow, WithoutItsHelpPageTheProgramLinkDoesNothing) {
    TempDir dir;
    FakePrompts prompts;
    TfrmAbout about(nullptr, dir / "quorvane.config", dir.Path());
    about.show();
    // No timer is needed here to close a window, since the click has to return at once. A modal
    // help window opening by mistake would hold the test at this line.
    Click(Label(about, "Label1"));
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_TRUE(about.findChildren<gui::TfrmHelp*>().isEmpty());
}

TEST(AboutWindow, AddressesThatAreNotWebPagesAreNotOpened) {
    TempDir dir;
    FakePrompts prompts;
    for (const char* address : {"file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)"}) {
        // The settings are written before each window is built, and every round gets a new window,
        // so each address is tried from a fresh start.
        dir.Write("quorvane.config", CrLf({"[Links]", std::string("WritingSite=") + address}));
        TfrmAbout about(nullptr, dir / "quorvane.config", dir.Path());
        about.show();
        Click(Label(about, "Label3"));
        EXPECT_TRUE(prompts.OpenedUrls().isEmpty()) << address;
    }
}

TEST(ReflowText, JoinsParagraphLinesAndKeepsStructure) {
    struct Case {
        const char* In;
        const char* Out;
    };
    // Blank lines separate paragraphs, and several in a row count as one: "one", "  two", two
    // blank lines and "three" become "one two", one blank line and "three". An underline of = or -
    // is dropped and leaves a paragraph break after its title. A numbered, dashed or lettered item
    // starts its own line without its indent, while "   goes on" joins the item above it.
    const Case cases[] = {
        {"", ""},
        {"one\ntwo\n", "one two"},
        {"one\r\n  two\r\n\r\n\r\nthree\r\n", "one two\n\nthree"},
        {"Title\n=====\n\nText\n", "Title\n\nText"},
        {"Part\n----\nText\n", "Part\n\nText"},
        {"List:\n1. first\n   goes on\n2. second\n- dash\n  a) letter\n",
         "List:\n1. first goes on\n2. second\n- dash\na) letter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gui::ReflowText(c.In), c.Out) << c.In;
}

} // namespace
} // namespace quorvane::test
