// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/scene/SceneGenerator.h"
#include "gui/common/ErrorReport.h"
#include "support/GenerateScene.h"

#include <QAction>
#include <QImage>
#include <QTextDocument>

namespace quorvane::test {
namespace {

using Kind = FakePrompts::Kind;

// Neither the list nor the item is checked for null, so the loaded set needs at least i + 1
// sections. A set has to be loaded first, because the list shows that set's sections.
void TickSection(const QWidget& w, int i) {
    w.findChild<QListWidget*>("chklbSections")->item(i)->setCheckState(Qt::Checked);
}

TEST_F(MainWindowTest, GenerateShowsTheReportAndSaveWritesItByteForByte) {
    // Settings have to be on disk before Start(), which loads them into the window. Here they
    // select Alpha, harem mode with two participants and the second lead, Bob, whose name is
    // looked for in the view below.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1", "seHarem=2", "cboMaleLead=1", "",
                                    "[Links]", "SearchHost=search.example"}));
    auto w = Start();
    TickSection(*w, 0);
    TickSection(*w, 1);
    const SceneOptions options = w->CurrentSceneOptions();
    // The window under test starts from this same seed, so one draw here with the same options
    // gives the report the first click must give. The options are read after the ticking, and
    // nothing may draw in the window before the click, or the two sequences would part.
    RandomSource sameSeed(20240501u);
    const SceneDocument expected = GenerateScene(options, w->SetsRecord, w->MaleList, sameSeed);

    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(w->ReportLines, expected.Lines);
    // Stops the test before ReportLines[0] is read from a list that might be empty.
    ASSERT_GE(w->ReportLines.size(), 4u);
    EXPECT_EQ(w->ReportLines[0], "<HTML><HEAD><TITLE>Generated Quorvane Scene</TITLE></HEAD>");
    const QString shown = ShownText(*w);
    EXPECT_TRUE(shown.contains("Quorvane Generated Scene"));
    EXPECT_TRUE(shown.contains("Bob"));
    EXPECT_TRUE(shown.contains("Villains"));
    EXPECT_FALSE(shown.contains("Welcome"));

    // The fake dialog takes its answer from this list, so it must be filled before the click that
    // opens the dialog.
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "scene.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    const std::string saved = dir.Read("scene.html");
    EXPECT_EQ(saved, expected.Text());
    EXPECT_NE(saved.find("<BR>\n\r"), std::string::npos); // the harem row's inner break, unchanged
    // The host comes from the [Links] section written above, which shows that the setting reaches
    // the links inside the report.
    EXPECT_NE(saved.find("http://search.example/search?q="), std::string::npos);
}

TEST_F(MainWindowTest, AHostileEntryIsShownAndSavedWithoutItsActiveContent) {
    // The trailing x is plain text that must survive. Finding it later shows that the entry was
    // stripped of its active parts and not simply dropped, which would satisfy the other checks as
    // well.
    const std::string hostile = "<script>alert(1)</script><img src=x onerror=alert(2)>x";
    // The same entry goes in as a lead, into the two other lists, as a section's name and as an
    // entry of both sections, so every place a set's text can enter this report is covered at
    // once.
    setFolder.WriteSet("Alpha", {"male.txt", "sex.txt", "situations.txt"}, {{hostile}, {hostile}, {hostile}},
                       {{hostile, "heroes.txt", {hostile}}, {"Villains", "villains.txt", {hostile}}});
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "cboMaleLead=0"}));
    auto w = Start();
    TickSection(*w, 0);
    TickSection(*w, 1);
    // Both modes run because harem mode adds rows and numbers its participants, so the entry
    // passes through different parts of the report.
    for (const bool harem : {false, true}) {
        Check(*w, "chkHarem")->setChecked(harem);
        QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
        ASSERT_TRUE(prompts.Errors().isEmpty()) << prompts.Errors().join("\n").toStdString();
        // The same file name is used in both passes and is overwritten, so what is read back
        // belongs to the current mode.
        prompts.SaveFileAnswers = {QString::fromStdString(dir / "scene.html")};
        QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
        const std::string saved = dir.Read("scene.html");
        const QString shown = Find<QTextBrowser>(*w, "sysHTML")->toHtml();
        for (const char* payload : {"alert(1)", "alert(2)"}) {
            EXPECT_EQ(saved.find(payload), std::string::npos) << harem << saved;
            EXPECT_FALSE(shown.contains(payload)) << harem;
        }
        // Requires the x to stand directly between two tags, with nothing of the removed markup
        // left beside it.
        EXPECT_NE(saved.find(">x<"), std::string::npos) << harem;
    }
}

TEST_F(MainWindowTest, GenerateWithoutASelectedSetIsDisabledAndKeepsWhatWasShown) {
    auto w = Start(); // no settings file: the set list has no selection
    // A recognisable report put in by hand: had the click generated or cleared anything, this line
    // would be gone.
    w->ReportLines = {"<HTML>earlier</HTML>"};
    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    EXPECT_TRUE(prompts.Calls.empty());
    EXPECT_EQ(w->ReportLines, std::vector<std::string>({"<HTML>earlier</HTML>"}));
    EXPECT_TRUE(ShownText(*w).contains("Welcome"));
}

TEST_F(MainWindowTest, AFailedGenerationKeepsTheLastReportForSaving) {
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "cboMaleLead=0"}));
    auto w = Start();
    TickSection(*w, 0);
    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    ASSERT_TRUE(prompts.Calls.empty());
    // Copied, because the second click could replace the window's own list, and the comparison
    // needs the first report.
    const std::vector<std::string> first = w->ReportLines;
    const QString shown = ShownText(*w);

    // The set is already loaded and one scene is drawn, so removing the section's file now makes
    // the failure happen in the middle of generating and not while loading. The report must then
    // be replaced as a whole or not at all.
    std::remove((dir / "Sets/Alpha/heroes.txt").c_str());
    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    EXPECT_EQ(prompts.Errors(), QStringList({gui::CentralErrorText(QString::fromStdString(
                                    "Unable to open file \"" + dir.Path() + "Sets/Alpha/heroes.txt\""))}));
    EXPECT_EQ(w->ReportLines, first);
    EXPECT_EQ(ShownText(*w), shown);

    prompts.SaveFileAnswers = {QString::fromStdString(dir / "kept.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(dir.Read("kept.html"), CrLf(first));
}

TEST_F(MainWindowTest, EveryControlReachesTheGeneratorWhetherShownOrNot) {
    // The values are chosen to clash with what the controls show: harem is off while its count is
    // 5 and its total box is ticked, and the sexual row is off while its for-each box is ticked. A
    // window that read only visible or enabled controls would hand over other values.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=1", "ChkHarem=0", "seHarem=5", "chkInTotal=1",
                                    "cboMaleLead=1", "chkRandomMale=1", "GenerateSexual=0", "ForEach=1",
                                    "GenerateSetting=0", "UseTableColors=0", "UseItemColors=1"}));
    auto w = Start();
    TickSection(*w, 0);
    const SceneOptions o = w->CurrentSceneOptions();
    EXPECT_EQ(o.SetDirectory, dir.Path() + "Sets/Beta/");
    // Beta has one section, so the vector has one element. Its positions follow the order of the
    // section list.
    EXPECT_EQ(o.SectionChecked, std::vector<bool>({true}));
    EXPECT_FALSE(o.Harem);
    EXPECT_EQ(o.HaremCount, 5); // hidden and disabled, still handed over
    EXPECT_TRUE(o.InTotal);     // the same
    EXPECT_TRUE(o.RandomMainLead);
    EXPECT_EQ(o.MainLeadIndex, 1);
    EXPECT_FALSE(o.GenerateSexual);
    EXPECT_TRUE(o.SexualForEach); // disabled, still handed over
    EXPECT_FALSE(o.GenerateSetting);
    EXPECT_FALSE(o.UseTableColors);
    EXPECT_TRUE(o.UseItemColors);
    // These settings have no [Links] section, so the default host applies, in contrast to the
    // first test, which sets its own.
    EXPECT_EQ(o.SearchHost, kDefaultSearchHost);

    // Index -1 is Qt's "nothing selected". It has to arrive as -1 and not be turned into 0, which
    // would mean the first lead.
    Combo(*w, "cboMaleLead")->setCurrentIndex(-1);
    EXPECT_EQ(w->CurrentSceneOptions().MainLeadIndex, -1);
}

TEST_F(MainWindowTest, APictureOfADrawnEntryIsShownAndItsLinkOpensIt) {
    // With a single entry in the file the draw can only give Hero1. The .pic file beside it maps
    // that entry to a picture whose name has a space, so the address has to cope with one.
    dir.Write("Sets/Alpha/heroes.txt", CrLf({"Hero1"}));
    dir.Write("Sets/Alpha/heroes.txt.pic", CrLf({"[Images]", "Hero1=hero one.png"}));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir / "Sets/Alpha/hero one.png")));
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "cboMaleLead=0"}));
    auto w = Start();
    // The window must be large enough and really shown, because the click position is worked out
    // from the view's laid-out text.
    w->resize(900, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    TickSection(*w, 0);
    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    ASSERT_TRUE(prompts.Calls.empty());

    const std::string address = "file://" + dir.Path() + "Sets/Alpha/hero one.png";
    ASSERT_EQ(w->ReportLines.size(), 12u);
    EXPECT_NE(w->ReportLines[5].find("<img src=\"" + address + "\" width=50 height=50 border=0>"),
              std::string::npos);
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    const QVariant loaded =
        view->document()->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(address)));
    EXPECT_TRUE(loaded.isValid()); // the view found the picture file

    // The picture sits just before the entry's text; click its middle.
    QTextCursor c = view->document()->find("Hero1");
    ASSERT_FALSE(c.isNull());
    // A picture takes up one character in a QTextDocument. Stepping back one from the start of
    // "Hero1" therefore puts the caret at the picture's left edge, and adding 25 to that x reaches
    // the middle of its 50-pixel width.
    c.setPosition(c.selectionStart() - 1);
    const QRect caret = view->cursorRect(c);
    const QPoint p(caret.left() + 25, caret.center().y());
    // Confirms that the point really lies on the picture's link. Otherwise a miss would look like
    // a link that does not open.
    ASSERT_EQ(view->anchorAt(p).toStdString(), address);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(prompts.OpenedUrls().size(), 1);
    EXPECT_EQ(prompts.OpenedUrls()[0],
              QUrl::fromLocalFile(QString::fromStdString(dir / "Sets/Alpha/hero one.png")));
}

// A Markdown picture leads to its file from wherever it lands: by its whole path from the
// clipboard, from the folder of a saved file; plain text has none.
TEST_F(MainWindowTest, MarkdownPicturesLeadToTheirFilesAndTextLeavesThemOut) {
    dir.Write("Sets/Alpha/heroes.txt", CrLf({"Hero1"}));
    dir.Write("Sets/Alpha/heroes.txt.pic", CrLf({"[Images]", "Hero1=hero one.png"}));
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "cboMaleLead=0"}));
    auto w = Start();
    TickSection(*w, 0);
    QTest::mouseClick(Button(*w, "btnGenerate"), Qt::LeftButton);
    // The link target has the space written as %20, since a bare space would end a Markdown
    // target, while the text in brackets keeps the plain name.
    const std::string absolute = "![hero one.png](" + dir.Path() + "Sets/Alpha/hero%20one.png) Hero1";
    const struct {
        const char* Action;
        std::string Picture; // empty: none
    } copies[] = {{"actCopyAsMarkdown", absolute}, {"actCopyAsText", ""}};
    for (const auto& c : copies) {
        w->findChild<QAction*>(c.Action)->trigger();
        const std::string copied = prompts.Clipboard.toStdString();
        if (c.Picture.empty())
            EXPECT_EQ(copied.find("hero one"), std::string::npos) << copied;
        else
            EXPECT_NE(copied.find(c.Picture), std::string::npos) << copied;
    }

    // Writing a file creates its folder, and the saves below need notes to exist.
    dir.Write("notes/keep", "");
    // One answer for each of the two saves, in order. The file's ending decides the format: .md
    // gives Markdown and .txt gives plain text.
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "notes/scene.md"),
                               QString::fromStdString(dir / "notes/scene.txt")};
    w->btnSaveToFileClick();
    w->btnSaveToFileClick();
    const std::string md = dir.Read("notes/scene.md");
    // From notes the way to the picture goes one folder up, hence ../Sets, while the clipboard
    // copy above had the whole path.
    EXPECT_NE(md.find("![hero one.png](../Sets/Alpha/hero%20one.png) Hero1"), std::string::npos) << md;
    EXPECT_EQ(dir.Read("notes/scene.txt").find("hero one"), std::string::npos);
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(MainWindowTest, SaveBeforeAnyGenerationWritesAnEmptyFile) {
    auto w = Start();
    dir.Write("old.html", "something older");
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "old.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    // With no report lines the save writes zero bytes, and the older text must be gone, so the
    // file is truncated and not left alone.
    EXPECT_EQ(dir.Read("old.html"), "");

    auto dialogs = prompts.CallsOf(Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1);
    // The HTML entry stands first and its ending is also the default suffix, so a name typed
    // without an ending matches the preselected filter.
    EXPECT_EQ(dialogs[0].Dialog.Filter, "HTML Files|*.html;*.htm|Text Files|*.txt|Markdown Files|*.md");
    EXPECT_EQ(dialogs[0].Dialog.DefaultSuffix, "html");
    EXPECT_TRUE(dialogs[0].Dialog.ConfirmOverwrite);
    EXPECT_TRUE(dialogs[0].Dialog.Title.isEmpty());
    EXPECT_TRUE(dialogs[0].Dialog.FileName.isEmpty());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(MainWindowTest, SaveWritesEveryReportLineWithCrLfAndCancelWritesNothing) {
    auto w = Start();
    // Lines picked to expose any conversion on the way out: an inner line feed followed by a
    // carriage return, an empty line, and a lone byte 0xE9 that is not valid UTF-8.
    w->ReportLines = {"<HTML>", "\t<TR><TD>a<BR>\n\rb</TD></TR>", "", "caf\xe9"};
    // A null string stands for a cancelled dialog. The first click uses it up and the second click
    // gets the real path.
    prompts.SaveFileAnswers = {QString(), QString::fromStdString(dir / "report.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton); // cancelled
    EXPECT_FALSE(dir.Exists("report.html"));
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    // Every line gets a CR LF, the last one too, so the empty line shows as two in a row. The
    // inner pair and the byte 0xE9 come through unchanged.
    EXPECT_EQ(dir.Read("report.html"), "<HTML>\r\n\t<TR><TD>a<BR>\n\rb</TD></TR>\r\n\r\ncaf\xe9\r\n");
}

TEST_F(MainWindowTest, SaveFailureNamesTheFileAndKeepsTheReport) {
    auto w = Start();
    w->ReportLines = {"<HTML>"};
    // A regular file used as a folder, so the file below it cannot be created and the save fails
    // with a known reason.
    dir.Write("plain", "x");
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "plain/report.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(prompts.Errors(),
              QStringList({gui::CentralErrorText(QString::fromStdString(
                  "Unable to create file \"" + dir.Path() + "plain/report.html\": Not a directory"))}));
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
    // Without a selection, both the key and the menu entry must leave the clipboard untouched;
    // overwriting it with nothing would lose what the user had there.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    copy->trigger();
    EXPECT_TRUE(prompts.CallsOf(Kind::SetClipboard).empty());

    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    copy->trigger();
    auto copies = prompts.CallsOf(Kind::SetClipboard);
    // One call came from the key and one from the menu entry. Two exactly also shows that the key
    // does not copy twice, once by the view itself and once by the action.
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
    // find() returns the first match, so the link's text must not occur earlier in the document.
    // The ASSERTs here end only this helper and not the calling test.
    QTextCursor c = view->document()->find(text);
    ASSERT_FALSE(c.isNull()) << text.toStdString();
    // One character into the text puts the point inside the link, where the start position would
    // lie on its border.
    c.setPosition(c.selectionStart() + 1);
    view->setTextCursor(c);
    // Scrolling has to come before cursorRect(), whose result is in viewport coordinates and would
    // be out of date afterwards.
    view->ensureCursorVisible();
    const QPoint p = view->cursorRect(c).center() + QPoint(2, 0);
    ASSERT_FALSE(view->anchorAt(p).isEmpty()) << text.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
}

TEST_F(MainWindowTest, LinksOpenWebAddressesAndExistingPicturesOnly) {
    // The files cover the cases the links test: a name differing only in case, an upper-case
    // ending, an existing file that is no picture, and a folder whose name ends like a picture's.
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
    // Each text is unique so that ClickLink finds the right one. The photo link asks for photo.PNG
    // and must open Photo.png, the name as it is on disk.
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
        // Cleared for every link, so the single opened address counted below belongs to the link
        // just clicked.
        prompts.Calls.clear();
        ClickLink(view, l.Text);
        if (l.Opened.isEmpty()) {
            EXPECT_TRUE(prompts.Calls.empty());
        } else {
            ASSERT_EQ(prompts.OpenedUrls().size(), 1);
            EXPECT_EQ(prompts.OpenedUrls()[0].toString(), l.Opened);
        }
        EXPECT_EQ(view->toPlainText(), shown); // the report stays shown
        // An empty source means that the QTextBrowser did not follow the link itself, which would
        // have replaced the report.
        EXPECT_TRUE(view->source().isEmpty());
    }
}

} // namespace
} // namespace quorvane::test
