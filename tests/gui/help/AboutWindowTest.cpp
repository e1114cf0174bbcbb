// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/ClickableLabel.h"
#include "gui/help/HelpResources.h"
#include "gui/help/HelpTestSupport.h"
#include "gui/help/uAbout.h"
#include "support/TempDir.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

using gui::TfrmAbout;

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

TEST(AboutWindow, ShowsNameIconTabsAndTexts) {
    TempDir dir;
    TfrmAbout about(nullptr, dir / "quorvane.config");
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    EXPECT_EQ(about.windowTitle(), "About Quorvane");
    EXPECT_EQ(about.Label1->text(), "Quorvane v2.0");
    EXPECT_FALSE(about.imgIcon->pixmap().isNull());
    EXPECT_EQ(about.imgIcon->size(), QSize(90, 90));

    ASSERT_EQ(about.PageControl1->count(), 2);
    EXPECT_EQ(about.PageControl1->tabText(0), "Readme");
    EXPECT_EQ(about.PageControl1->tabText(1), "License");
    EXPECT_EQ(about.PageControl1->currentWidget(), about.TabSheet1);
    EXPECT_TRUE(about.memLicense1->isVisible());

    for (QPlainTextEdit* mem : {about.memLicense1, about.memLicense}) {
        EXPECT_TRUE(mem->isReadOnly());
        QString before = mem->toPlainText();
        QTest::keyClicks(mem, "typed");
        EXPECT_EQ(mem->toPlainText(), before);
    }
    EXPECT_TRUE(about.memLicense1->toPlainText().startsWith("Quorvane 2.0"));
    EXPECT_TRUE(
        about.memLicense1->toPlainText().contains("Two sample sets come with Quorvane: Fantasy and Noir."));
    EXPECT_TRUE(about.memLicense->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(about.memLicense->toPlainText().contains("Version 3, 29 June 2007"));
    EXPECT_TRUE(about.memLicense->toPlainText().contains("END OF TERMS AND CONDITIONS"));

    EXPECT_EQ(about.BitBtn1->text(), "Close");
    about.BitBtn1->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutWindow, LinksOpenTheirWebAddresses) {
    TempDir dir;
    FakePrompts prompts;
    {
        // Without settings the built-in addresses are used.
        TfrmAbout about(nullptr, dir / "quorvane.config");
        about.show();
        for (auto* label : {about.Label1, about.Label2, about.Label3})
            Click(label);
        ASSERT_EQ(prompts.OpenedUrls().size(), 3);
        EXPECT_EQ(prompts.OpenedUrls()[0].toString(), about.Links().ProgramPage);
        EXPECT_EQ(prompts.OpenedUrls()[1].toString(), about.Links().MakerSite);
        EXPECT_EQ(prompts.OpenedUrls()[2].toString(), about.Links().WritingSite);
        for (const QUrl& url : prompts.OpenedUrls())
            EXPECT_EQ(url.scheme(), "https");
        EXPECT_EQ(about.Label2->text(), QUrl(about.Links().MakerSite).host());
    }

    prompts.Calls.clear();
    std::string config =
        CrLf({"[Main]", "CboSets=0", "", "[Links]", "ProgramPage=https://quorvane.example/app",
              "MakerSite=http://maker.example/", "WritingSite=https://writers.example/club"});
    dir.Write("quorvane.config", config);
    TfrmAbout about(nullptr, dir / "quorvane.config");
    about.show();
    EXPECT_EQ(about.Label2->text(), "maker.example");
    EXPECT_EQ(about.Label3->text(), "writers.example");
    for (auto* label : {about.Label1, about.Label2, about.Label3})
        Click(label);
    Click(about.imgIcon);
    EXPECT_EQ(prompts.OpenedUrls(),
              (QList<QUrl>{QUrl("https://quorvane.example/app"), QUrl("http://maker.example/"),
                           QUrl("https://writers.example/club")}));
    EXPECT_EQ(dir.Read("quorvane.config"), config) << "the about window only reads the settings";
}

TEST(AboutWindow, AddressesThatAreNotWebPagesAreNotOpened) {
    TempDir dir;
    FakePrompts prompts;
    dir.Write("quorvane.config", CrLf({"[Links]", "ProgramPage=file:///bin/sh", "MakerSite=/usr/bin/xterm",
                                       "WritingSite=javascript:alert(1)"}));
    TfrmAbout about(nullptr, dir / "quorvane.config");
    about.show();
    for (auto* label : {about.Label1, about.Label2, about.Label3})
        Click(label);
    EXPECT_TRUE(prompts.OpenedUrls().isEmpty());
    EXPECT_EQ(about.Label2->text(), "/usr/bin/xterm");
}

TEST(ReflowText, JoinsParagraphLinesAndKeepsStructure) {
    struct Case {
        const char* In;
        const char* Out;
    };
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
