// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/IniFile.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/QtText.h"
#include "support/GenerateScene.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <csignal>
#include <functional>
#include <set>
#include <sys/resource.h>

namespace quorvane::test {
namespace {

using Kind = FakePrompts::Kind;

// Shared by the session tests and, through an alias or a subclass, by the kept-panel, lock and
// style tests. The helpers work on the window's controls by object name, as the fixture does, and
// a window has to come from Start() or StartOnAlpha() first.
class SessionTest : public MainWindowTest {
protected:
    // Alpha selected with both sections ticked, harem of two, so every kind of row is there.
    std::unique_ptr<gui::TfrmMain> StartOnAlpha() {
        // Written anew on each call, so a second window in the same test starts from these choices
        // and not from what an earlier one left.
        dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=1", "seHarem=2", "cboMaleLead=0"}));
        auto w = Start();
        for (int i = 0; i < 2; ++i)
            w->findChild<QListWidget*>("chklbSections")->item(i)->setCheckState(Qt::Checked);
        return w;
    }
    // Needs a scene on show: Shown() of the session is a pointer that is null before the first
    // one. The result refers to the entry itself, so tests that go on to make more scenes and
    // still compare with this one take a copy.
    static const Scene& Shown(const gui::TfrmMain& w) { return w.Session().Shown()->Scene; }
    static QString Code(const gui::TfrmMain& w) { return Find<QLineEdit>(w, "edtCode")->text(); }
    // A real mouse click, so a disabled button draws nothing, unlike a direct call of the handler.
    static void Generate(gui::TfrmMain& w) { QTest::mouseClick(Button(w, "btnGenerate"), Qt::LeftButton); }
};

TEST_F(SessionTest, GenerateIsDisabledUntilASetIsPicked) {
    auto w = Start(); // no settings file: no set selected
    QPushButton* generate = Button(*w, "btnGenerate");
    EXPECT_FALSE(generate->isEnabled());
    EXPECT_EQ(generate->toolTip(), "Pick a set first");
    EXPECT_FALSE(w->findChild<QMenu*>("mnuReRoll")->isEnabled());
    EXPECT_EQ(w->findChild<QMenu*>("mnuReRoll")->menuAction()->toolTip(), "Pick a set first");
    QTest::mouseClick(generate, Qt::LeftButton);
    EXPECT_TRUE(prompts.Calls.empty()); // no "Out of bounds." for a normal state

    QComboBox* sets = Combo(*w, "cboSets");
    sets->setCurrentIndex(1);
    // setCurrentIndex() alone does not send activated(), which Qt emits for a user's choice.
    // Without this line the window would not react as it does to a pick.
    emit sets->activated(1);
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_TRUE(generate->toolTip().isEmpty());
    Generate(*w);
    EXPECT_TRUE(prompts.Calls.empty());
    // Exactly one entry, so the click on the disabled button above added nothing to the history.
    EXPECT_EQ(w->Session().History().Size(), 1u);
}

TEST_F(SessionTest, BackAndForwardShowEarlierScenesAndSaveFollowsTheSceneShown) {
    auto w = StartOnAlpha();
    w->show();
    // Shortcuts such as Alt+Left reach a window only while it is active, so the test waits for
    // that before it sends keys.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    std::vector<std::vector<std::string>> reports;
    std::vector<QString> codes;
    for (int i = 0; i < 3; ++i) {
        Generate(*w);
        reports.push_back(w->ReportLines);
        codes.push_back(Code(*w));
    }
    ASSERT_TRUE(prompts.Calls.empty());
    EXPECT_NE(reports[0], reports[1]);
    EXPECT_NE(codes[1], codes[2]);
    EXPECT_FALSE(Button(*w, "btnHistoryForward")->isEnabled());
    EXPECT_EQ(Find<QLabel>(*w, "lblHistory")->text(), "3 of 3");

    // From scene 3 of 3, the button leads to reports[1] and Alt+Left to reports[0]. Another
    // Alt+Left stays there, and Alt+Right returns to reports[1], shown as "2 of 3".
    QTest::mouseClick(Button(*w, "btnHistoryBack"), Qt::LeftButton);
    EXPECT_EQ(w->ReportLines, reports[1]);
    QTest::keyClick(w.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w->ReportLines, reports[0]);
    EXPECT_EQ(Code(*w), codes[0]);
    EXPECT_FALSE(Button(*w, "btnHistoryBack")->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_Left, Qt::AltModifier); // at the start: stays
    EXPECT_EQ(w->ReportLines, reports[0]);
    QTest::keyClick(w.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(w->ReportLines, reports[1]);
    EXPECT_EQ(Find<QLabel>(*w, "lblHistory")->text(), "2 of 3");

    // Saved from the middle of the history, so that writing the newest scene in place of the one
    // on show would be noticed.
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "shown.html")};
    QTest::mouseClick(Button(*w, "btnSaveToFile"), Qt::LeftButton);
    EXPECT_EQ(dir.Read("shown.html"), CrLf(reports[1]));

    // A new scene goes to the end and is shown; nothing is dropped.
    Generate(*w);
    EXPECT_EQ(w->Session().History().Size(), 4u);
    EXPECT_EQ(Find<QLabel>(*w, "lblHistory")->text(), "4 of 4");
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SessionTest, TheFirstSceneIsTheOneTheRunSeedDraws) {
    auto w = StartOnAlpha();
    const SceneOptions options = w->CurrentSceneOptions();
    // An equal seed and equal options give equal draws only from the very first one on, so the
    // comparison uses the window's first scene.
    RandomSource sameSeed(20240501u);
    const SceneDocument expected = GenerateScene(options, w->SetsRecord, w->MaleList, sameSeed);
    Generate(*w);
    EXPECT_EQ(w->ReportLines, expected.Lines);
}

TEST_F(SessionTest, KeepAppendsEachSceneAndAFailedWriteLeavesTheFile) {
    auto w = StartOnAlpha();
    EXPECT_FALSE(Button(*w, "btnKeep")->isEnabled()); // nothing shown yet
    Generate(*w);
    const QString first = Code(*w);
    QTest::mouseClick(Button(*w, "btnKeep"), Qt::LeftButton);
    Generate(*w);
    const QString second = Code(*w);
    // The second scene is kept through the handler directly, so the button and the handler are
    // both seen to append.
    w->btnKeepClick();
    ASSERT_TRUE(prompts.Calls.empty());

    const std::string kept = dir.Read(kKeptScenesFileName);
    // rfind() with position 0 can match only at the start, so this checks that the file begins
    // with its title followed by the first scene's heading. The three escaped bytes are an em dash
    // in UTF-8.
    EXPECT_EQ(kept.rfind("# Kept scenes\n\n## Alpha \xE2\x80\x94 " + first.toStdString() + "\n", 0), 0u);
    EXPECT_NE(kept.find("\n## Alpha \xE2\x80\x94 " + second.toStdString() + "\n"), std::string::npos);
    EXPECT_EQ(kept.find('\r'), std::string::npos);
    EXPECT_NE(kept.find("| Main Lead | Ann |"), std::string::npos);
    // The status bar says what was done; the same scene again is not kept twice.
    EXPECT_EQ(w->StatusText(), "Kept in Kept scenes.md \u2014 2 scenes kept for Alpha  Show Folder");
    w->btnKeepClick();
    EXPECT_EQ(w->StatusText(), "Already kept in Kept scenes.md \u2014 2 scenes kept for Alpha  Show Folder");
    EXPECT_EQ(dir.Read(kKeptScenesFileName), kept);
    // Sends what a click on "Show Folder" in the status text sends.
    w->findChild<QLabel*>("lblStatus")->linkActivated("folder");
    EXPECT_EQ(prompts.OpenedUrls(), QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(dir.Path()))}));
    prompts.Calls.clear();
    Generate(*w);

    // The file may not grow past its present size: the write of the longer file fails.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with "File too large" instead, which the window can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Ten bytes more than now is less than another scene's heading needs, so the longer file
    // cannot be written. Only the soft limit is lowered, as an ordinary process could not raise
    // the hard limit again.
    small.rlim_cur = kept.size() + 10;
    setrlimit(RLIMIT_FSIZE, &small);
    w->btnKeepClick();
    // The limit and the handler are put back before anything is checked, so no other file this
    // process writes is affected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // A plain message with the system's reason, not the error report.
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_EQ(
        prompts.Messages(),
        QStringList({QString::fromStdString("The scene was not kept: \"" + dir.Path() +
                                            "Kept scenes.md\" could not be written: File too large.")}));
    // The kept file is byte for byte as before, so the failed write neither cut it short nor left
    // half a scene in it.
    EXPECT_EQ(dir.Read(kKeptScenesFileName), kept);

    // Open Kept Scenes hands the file to the desktop.
    w->findChild<QAction*>("actOpenKept")->trigger();
    EXPECT_EQ(prompts.OpenedUrls(),
              QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(dir / "Kept scenes.md"))}));
}

TEST_F(SessionTest, OpenKeptScenesBeforeAnyKeepSaysSoPlainly) {
    auto w = StartOnAlpha();
    w->OpenKeptScenesClick();
    // No kept file exists yet, so the user gets one plain message and the desktop is not asked to
    // open anything.
    EXPECT_EQ(prompts.Messages().size(), 1);
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_TRUE(prompts.OpenedUrls().isEmpty());
}

// A section's only participant is the section: the menu offers it once.
TEST_F(SessionTest, ReRollMenuOffersASingleParticipantOnce) {
    auto w = StartOnAlpha();
    // StartOnAlpha() turns harem mode on; a click turns it off here, so each section has a single
    // participant.
    if (Check(*w, "chkHarem")->isChecked())
        Check(*w, "chkHarem")->click();
    Generate(*w);
    EXPECT_EQ(w->ReRollMenuCaptions(),
              QStringList({"Main Lead", "Heroes", "Villains", "Scene", "Sexual Act/Situation"}));
    // Harem mode with a count of one leads to the same menu by the other route. With a count of
    // two each section also lists its participants.
    Check(*w, "chkHarem")->click();
    w->findChild<QSpinBox*>("seHarem")->setValue(1);
    Generate(*w);
    EXPECT_EQ(w->ReRollMenuCaptions(),
              QStringList({"Main Lead", "Heroes", "Villains", "Scene", "Sexual Act/Situation"}));
}

// A set's own row labels are what the menu offers, each answering the first letter no entry
// above it took, and the key draws that row again.
TEST_F(SessionTest, ReRollMenuNamesRowsByTheSetsOwnLabelsEachOneKeyAway) {
    dir.Write("Sets/Alpha/Alpha.set",
              dir.Read("Sets/Alpha/Alpha.set") + CrLf({"", "[Options]", "LeadLabel=Protagonist",
                                                       "SceneLabel=Hideout", "SituationLabel=Love & War"}));
    auto w = StartOnAlpha();
    Check(*w, "chkHarem")->click();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    Generate(*w);
    EXPECT_EQ(w->ReRollMenuCaptions(),
              QStringList({"Protagonist", "Heroes", "Villains", "Hideout", "Love & War"}));
    QMenu* reroll = w->findChild<QMenu*>("mnuReRoll");
    // The menu is filled when it is about to show, so the signal has to be sent before its entries
    // are read.
    emit reroll->aboutToShow();
    emit reroll->aboutToShow(); // opened again, it still has one Lock menu
    ASSERT_EQ(reroll->findChildren<QMenu*>("mnuLock").size(), 1);
    QStringList texts;
    for (QAction* a : reroll->actions())
        texts << a->text();
    // Hideout cannot have H, which Heroes took, and gets I. Love & War takes L, so Lock has to
    // move on to O. The ampersand in the label is doubled, because a single one would mark a
    // letter, and the empty text is the separator.
    EXPECT_EQ(texts,
              QStringList({"&Protagonist", "&Heroes", "&Villains", "H&ideout", "&Love && War", "", "L&ock"}));

    const Scene before = Shown(*w);
    reroll->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reroll));
    // The letter given to Hideout picks that entry, which is the scene row under the set's own
    // name for it.
    QTest::keyClick(reroll, Qt::Key_I);
    EXPECT_EQ(w->Session().History().Size(), 2u);
    EXPECT_EQ(Shown(*w).Recipe.ReRolls, std::vector<SceneRowId>{SceneRowId::SceneRow()});
    EXPECT_EQ(Shown(*w).MainLead, before.MainLead);
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SessionTest, ReRollChangesOnlyThatRowAsANewHistoryEntry) {
    auto w = StartOnAlpha();
    Generate(*w);
    const Scene before = Shown(*w);
    const std::vector<std::string> beforeLines = w->ReportLines;

    // The Re-roll menu lists every row, and its "Scene" entry draws that row again.
    QMenu* menu = w->findChild<QMenu*>("mnuReRoll");
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu())            // below them: the Lock menu
            captions << QString(a->text()).remove('&'); // each has its letter
    EXPECT_EQ(captions, w->ReRollMenuCaptions());
    EXPECT_EQ(captions, QStringList({"Main Lead", "Heroes", "Heroes, participant 1", "Heroes, participant 2",
                                     "Villains", "Villains, participant 1", "Villains, participant 2",
                                     "Scene", "Sexual Act/Situation"}));
    // The row entries come before the separator and the Lock menu, so a position in captions is
    // also the position in the menu's list of actions.
    menu->actions()[captions.indexOf("Scene")]->trigger();

    ASSERT_EQ(w->Session().History().Size(), 2u);
    const Scene& after = Shown(*w);
    EXPECT_NE(after.Setting, before.Setting);
    EXPECT_EQ(after.MainLead, before.MainLead);
    EXPECT_EQ(after.Situation, before.Situation);
    // The section counts must agree before the loops use one scene's indexes on the other.
    ASSERT_EQ(after.Sections.size(), before.Sections.size());
    for (size_t i = 0; i < after.Sections.size(); ++i)
        for (size_t j = 0; j < after.Sections[i].Participants.size(); ++j)
            EXPECT_EQ(after.Sections[i].Participants[j].Text, before.Sections[i].Participants[j].Text);
    // What is shown and saved is the rendering of the new scene, so the lines and the scene cannot
    // have drifted apart.
    EXPECT_EQ(w->ReportLines, RenderReport(after).Lines);
    // Back still shows the scene as it was.
    w->btnHistoryBackClick();
    EXPECT_EQ(w->ReportLines, beforeLines);
    EXPECT_TRUE(prompts.Calls.empty());
}

// A re-roll draws from the set the scene shown was drawn from, whatever was loaded or drawn since.
TEST_F(SessionTest, ReRollDrawsFromTheSetOfTheSceneShown) {
    // Picks the second set as a user would, index and signal together.
    const auto selectBeta = [](gui::TfrmMain& w) {
        QComboBox* sets = Combo(w, "cboSets");
        sets->setCurrentIndex(1);
        emit sets->activated(1);
    };
    struct Case {
        const char* What;
        std::function<void(gui::TfrmMain&)> Between;
    } cases[] = {
        {"nothing", [](gui::TfrmMain&) {}},
        {"another set picked", selectBeta},
        {"a scene of another set drawn, then Back",
         [&](gui::TfrmMain& w) {
             // After Back the scene on show is Alpha's again, while both the loaded set and the
             // newest scene are Beta's. A re-roll that relied on either of them would draw from
             // the wrong set.
             selectBeta(w);
             Generate(w);
             w.btnHistoryBackClick();
         }},
    };
    for (const Case& c : cases) {
        // A new window for each case, so nothing picked or drawn in one case reaches the next.
        auto w = StartOnAlpha();
        Generate(*w);
        ASSERT_EQ(Shown(*w).MainLead, "Ann") << c.What; // the lead chosen on the main-lead page
        c.Between(*w);
        w->ReRollRowClick(SceneRowId::Lead());
        const Scene& after = Shown(*w);
        EXPECT_EQ(after.Recipe.SetName, "Alpha") << c.What;
        // Bob and Cid are Alpha's other leads, so the new lead must come from Alpha's list and
        // must differ from Ann, the lead chosen at first.
        EXPECT_TRUE(after.MainLead == "Bob" || after.MainLead == "Cid") << c.What << ": " << after.MainLead;
        EXPECT_TRUE(prompts.Calls.empty()) << c.What;
    }
}

TEST_F(SessionTest, TheRowUnderTheMouseOrCaretIsTheOneReRolled) {
    auto w = StartOnAlpha();
    // A tall window keeps the rows inside the viewport, where positions can be looked up without
    // scrolling.
    w->resize(900, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Generate(*w);
    const Scene& scene = Shown(*w);
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    // Pairs a text to search for with the row it must lead to. A section's title stands for the
    // whole section, while a numbered entry stands for that one participant; the ids count from 0,
    // so "2.)" is participant 1.
    struct Case {
        std::string Text;
        SceneRowId Row;
    } cases[] = {{scene.MainLead, SceneRowId::Lead()},
                 {scene.Setting, SceneRowId::SceneRow()},
                 {*scene.Situation, SceneRowId::Situation()},
                 {"Heroes", SceneRowId::WholeSection(0)},
                 {"Villains", SceneRowId::WholeSection(1)},
                 {"1.) " + scene.Sections[0].Participants[0].Text, SceneRowId::OneParticipant(0, 0)},
                 {"2.) " + scene.Sections[0].Participants[1].Text, SceneRowId::OneParticipant(0, 1)},
                 {"1.) " + scene.Sections[1].Participants[0].Text, SceneRowId::OneParticipant(1, 0)},
                 {"2.) " + scene.Sections[1].Participants[1].Text, SceneRowId::OneParticipant(1, 1)}};
    for (const Case& c : cases) {
        const QTextCursor found = view->document()->find(gui::ToDisplay(c.Text));
        ASSERT_FALSE(found.isNull()) << c.Text;
        // After find() the cursor stands at the end of the match, so the point tested is the end
        // of the text. The same row must come from the mouse position here and from the caret just
        // below.
        EXPECT_EQ(w->RowAtViewportPoint(view->cursorRect(found).center()), c.Row) << c.Text;
        view->setTextCursor(found);
        EXPECT_EQ(w->RowAtCaret(), c.Row) << c.Text;
    }
    // The count row is drawn from the others: nothing to re-roll there.
    const QTextCursor count = view->document()->find("Number Of Participants In Scene");
    EXPECT_FALSE(w->RowAtViewportPoint(view->cursorRect(count).center()).has_value());

    auto* reroll = w->findChild<QAction*>("actReRollThisRow");
    ASSERT_NE(reroll, nullptr);
    EXPECT_EQ(reroll->text(), "Re-roll this row");
    // A copy of the text, kept for comparing with the scene the re-roll makes.
    const std::string setting = scene.Setting;
    const QTextCursor at = view->document()->find(gui::ToDisplay(setting));
    auto* popup = w->findChild<QMenu*>("PopupMenu1");
    // Sends the view's request for its context menu at a point in the scene row. The window works
    // out the row from that point when it opens the menu, not when the entry is triggered.
    emit view->customContextMenuRequested(view->cursorRect(at).center());
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(reroll->isEnabled());
    // The menu is closed first, as choosing an entry does, so the row found on opening must
    // outlive the menu.
    popup->close();
    reroll->trigger();
    // Off the scene's rows the entry is there but greyed out.
    emit view->customContextMenuRequested(
        view->cursorRect(view->document()->find("Number Of Participants In Scene")).center());
    EXPECT_FALSE(reroll->isEnabled());
    popup->close();
    EXPECT_EQ(w->Session().History().Size(), 2u);
    EXPECT_NE(Shown(*w).Setting, setting);

    // Without harem mode a section's one entry is the whole section.
    Check(*w, "chkHarem")->setChecked(false);
    Generate(*w);
    const std::string villain = Shown(*w).Sections[1].Participants.at(0).Text;
    const QTextCursor entry = view->document()->find(gui::ToDisplay(villain));
    ASSERT_FALSE(entry.isNull());
    // The same kind of entry gave OneParticipant(1, 0) in harem mode. With one entry to a section
    // it counts as the section itself, matching the Re-roll menu, which lists no participants
    // then.
    EXPECT_EQ(w->RowAtViewportPoint(view->cursorRect(entry).center()), SceneRowId::WholeSection(1));
}

TEST_F(SessionTest, ReRollThisRowOnAParticipantsLineChangesThatParticipantAlone) {
    // Entries that break their own line: the line under the mouse still names its participant.
    dir.Write("Sets/Alpha/heroes.txt", CrLf({"Hero1<br>tallish", "Hero2<br>shortish", "Hero3<br>quietish"}));
    auto w = StartOnAlpha();
    w->resize(900, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Generate(*w);
    const Scene before = Shown(*w);
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    auto* popup = w->findChild<QMenu*>("PopupMenu1");
    auto* reroll = w->findChild<QAction*>("actReRollThisRow");
    // Gives the point at the end of a text in the view. It uses EXPECT because ASSERT cannot be
    // used in a lambda that returns a value.
    const auto pointOf = [&](const std::string& text) {
        const QTextCursor found = view->document()->find(gui::ToDisplay(text));
        EXPECT_FALSE(found.isNull()) << text;
        return view->cursorRect(found).center();
    };
    // Refers into the copy taken above and not into the session, so it stays valid after the
    // re-roll.
    const std::vector<SceneParticipant>& heroes = before.Sections[0].Participants;
    ASSERT_EQ(heroes.size(), 2u);
    for (size_t j = 0; j < heroes.size(); ++j) {
        const std::string& text = heroes[j].Text;
        // Splits an entry at its line break. For the second participant with "Hero2<br>shortish",
        // the first part is "2.) Hero2" and the second is "shortish". They stand on two lines of
        // the view, and both must lead to participant 1 of section 0.
        const std::string head = std::to_string(j + 1) + ".) " + text.substr(0, text.find('<'));
        const std::string tail = text.substr(text.find('>') + 1);
        for (const std::string& part : {head, tail})
            EXPECT_EQ(w->RowAtViewportPoint(pointOf(part)),
                      SceneRowId::OneParticipant(0, static_cast<int32_t>(j)))
                << part;
    }

    // Opens the menu on the second line of the second participant, the line without a number,
    // which is the harder one to match to its participant.
    emit view->customContextMenuRequested(pointOf(heroes[1].Text.substr(heroes[1].Text.find('>') + 1)));
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(reroll->isEnabled());
    popup->close();
    reroll->trigger();
    ASSERT_TRUE(prompts.Calls.empty());
    ASSERT_EQ(w->Session().History().Size(), 2u);
    const Scene& after = Shown(*w);
    EXPECT_EQ(after.Recipe.ReRolls, std::vector<SceneRowId>{SceneRowId::OneParticipant(0, 1)});
    EXPECT_EQ(after.Sections[0].Participants[0].Text, heroes[0].Text);
    EXPECT_NE(after.Sections[0].Participants[1].Text, heroes[1].Text);
    EXPECT_EQ(after.MainLead, before.MainLead);
    EXPECT_EQ(after.Setting, before.Setting);
    EXPECT_EQ(after.Situation, before.Situation);
    ASSERT_EQ(after.Sections[1].Participants.size(), before.Sections[1].Participants.size());
    for (size_t j = 0; j < after.Sections[1].Participants.size(); ++j)
        EXPECT_EQ(after.Sections[1].Participants[j].Text, before.Sections[1].Participants[j].Text);
}

// The view's re-roll links, with the tooltips they show, as (address, tooltip) in document order.
std::vector<std::pair<QString, QString>> ReRollLinks(const QTextBrowser& view) {
    std::vector<std::pair<QString, QString>> links;
    // The address and the tooltip belong to the character format, so the walk goes through every
    // block, including those inside table cells, and through the fragments in each. Links to other
    // places are skipped by their prefix.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat();
                f.anchorHref().startsWith("quorvane-reroll:"))
                links.emplace_back(f.anchorHref(), f.toolTip());
    return links;
}

// Each row of the Re-roll menu has its link in the view, which re-rolls that row in one click;
// neither the saved report nor any copy holds the links.
TEST_F(SessionTest, EachRowsReRollLinkReRollsThatRowInOneClickAndStaysInTheView) {
    dir.Write("Sets/Alpha/heroes.txt", CrLf({"Hero1", "Hero2", "Hero3"}));
    auto w = StartOnAlpha();
    w->resize(900, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Generate(*w);
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    // Both styles lay the report out in their own way, so the links are checked in each.
    for (const char* style : {"actStyleReading", "actStyleClassic"}) {
        w->findChild<QAction*>(style)->trigger();
        QStringList tips;
        std::set<QString> addresses;
        for (const auto& [href, tip] : ReRollLinks(*view)) {
            tips << tip;
            addresses.insert(href);
        }
        // The set drops duplicates and the list does not, so equal sizes mean that no two links
        // share an address.
        EXPECT_EQ(addresses.size(), static_cast<size_t>(tips.size())) << style;
        QStringList wanted;
        for (const QString& caption : w->ReRollMenuCaptions())
            wanted << "Re-roll " + caption;
        // Compared as lists, so the links must also stand in the order of the menu's entries.
        EXPECT_EQ(tips, wanted) << style;
    }

    const Scene before = Shown(*w);
    // Every arrow is the same character, so the search goes on from match to match until the
    // tooltip names the wanted row. A null cursor ends the loop if none does.
    QTextCursor at = view->document()->find(QString::fromUtf8("\u21BB"));
    while (!at.isNull() && at.charFormat().toolTip() != "Re-roll Heroes, participant 2")
        at = view->document()->find(QString::fromUtf8("\u21BB"), at);
    ASSERT_FALSE(at.isNull());
    view->setTextCursor(at);
    view->ensureCursorVisible();
    // The cursor stands to the right of the arrow it found, so two pixels to the left lie on the
    // arrow itself.
    const QPoint p = view->cursorRect(at).center() - QPoint(2, 0);
    ASSERT_TRUE(view->anchorAt(p).startsWith("quorvane-reroll:")) << view->anchorAt(p).toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(prompts.Calls.empty());
    ASSERT_EQ(w->Session().History().Size(), 2u);
    const Scene after = Shown(*w); // a copy: more scenes come
    EXPECT_EQ(after.Recipe.ReRolls, std::vector<SceneRowId>{SceneRowId::OneParticipant(0, 1)});
    EXPECT_NE(after.Sections[0].Participants[1].Text, before.Sections[0].Participants[1].Text);
    EXPECT_EQ(after.Sections[0].Participants[0].Text, before.Sections[0].Participants[0].Text);
    EXPECT_EQ(after.MainLead, before.MainLead);
    EXPECT_EQ(after.Setting, before.Setting);
    for (size_t j = 0; j < after.Sections[1].Participants.size(); ++j)
        EXPECT_EQ(after.Sections[1].Participants[j].Text, before.Sections[1].Participants[j].Text);

    // From the keyboard: Tab reaches the first arrow, the lead's, and Return follows it.
    view->setFocus();
    view->moveCursor(QTextCursor::Start);
    // Tab moves from link to link in a QTextBrowser. With the caret put at the start, the first
    // stop is the lead's arrow.
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(w->Session().History().Size(), 3u);
    EXPECT_EQ(Shown(*w).Recipe.ReRolls.back(), SceneRowId::Lead());
    // Returns to the scene stored in after, which the save and the copy below are compared with.
    w->btnHistoryBackClick();

    // Save To File writes the report's own bytes; the copies have no trace of the links.
    EXPECT_EQ(w->ReportLines, RenderReport(after).Lines);
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "saved.html")};
    w->btnSaveToFileClick();
    EXPECT_EQ(dir.Read("saved.html"), RenderReport(after).Text());
    // Locked rows show a padlock in the view; it belongs to the view as the arrows do.
    w->LockRowClick(SceneRowId::Lead());
    w->LockRowClick(SceneRowId::OneParticipant(0, 0));
    const QString padlock = QString::fromUcs4(U"\U0001F512");
    ASSERT_EQ(ShownText(*w).count(padlock), 2);
    // Takes in the whole view, marks included, so their absence from the copy is the work of
    // copying and not of what was selected.
    view->selectAll();
    w->MenuItem1Click();
    ASSERT_EQ(prompts.CallsOf(Kind::SetClipboard).size(), 1u);
    const auto copied = prompts.CallsOf(Kind::SetClipboard)[0];
    EXPECT_EQ(w->StatusText(), "Copied the selection.");
    EXPECT_TRUE(copied.Html.contains(gui::ToDisplay(after.MainLead)));
    EXPECT_TRUE(copied.Text.contains(gui::ToDisplay(after.Labels.MainLead))) << copied.Text.toStdString();
    for (const QString& trace : {QString("quorvane-reroll"), QString::fromUtf8("\u21BB"), padlock}) {
        EXPECT_FALSE(copied.Html.contains(trace)) << trace.toStdString();
        EXPECT_FALSE(copied.Text.contains(trace)) << trace.toStdString();
    }
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SessionTest, OpenCodeShowsTheSameReportWithItsSetAndOptions) {
    auto w = StartOnAlpha();
    Generate(*w);
    // Makes the code carry a re-roll as well, so opening it has to repeat the first draw and then
    // the change.
    w->ReRollRowClick(SceneRowId::Lead());
    const std::vector<std::string> lines = w->ReportLines;
    const QString code = Code(*w);
    QTest::mouseClick(Button(*w, "btnCopyCode"), Qt::LeftButton);
    EXPECT_EQ(prompts.Clipboard, code);

    // Another set and other options, then the code.
    Combo(*w, "cboSets")->setCurrentIndex(1);
    emit Combo(*w, "cboSets")->activated(1);
    Check(*w, "chkHarem")->setChecked(false);
    // The code is given in lower case and must be accepted, while the field afterwards shows it in
    // its usual form again.
    prompts.TextAnswers = {code.toLower()};
    w->findChild<QAction*>("actOpenCode")->trigger();
    EXPECT_TRUE(prompts.Errors().isEmpty());
    EXPECT_TRUE(prompts.Messages().isEmpty());
    EXPECT_EQ(w->ReportLines, lines);
    EXPECT_EQ(Code(*w), code);
    // The code brings back its own set, harem choice and ticks, undoing the switch to Beta made
    // just above.
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Alpha");
    EXPECT_TRUE(Check(*w, "chkHarem")->isChecked());
    EXPECT_EQ(w->findChild<QListWidget*>("chklbSections")->item(1)->checkState(), Qt::Checked);

    // A changed set warns plainly; a bad code is a plain message; cancel does nothing.
    dir.Write("Sets/Alpha/situations.txt", CrLf({"Park", "Beach", "Library", "Attic"}));
    // Three answers for the three calls that follow: the good code against the changed file, a
    // text that is no code, and a null string for cancel.
    prompts.TextAnswers = {code, "ZZZZ-ZZZZ", QString()};
    w->OpenCodeClick();
    w->OpenCodeClick();
    w->OpenCodeClick();
    EXPECT_TRUE(prompts.Errors().isEmpty());
    const QStringList messages = prompts.Messages();
    // The changed set and the bad code give one message each and the cancelled dialog gives none.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], kSetChangedWarning);
    EXPECT_FALSE(messages[1].contains("risk data corruption"));
    // One question from the first opening and three from the calls above, so no attempt asked
    // twice.
    EXPECT_EQ(prompts.CallsOf(Kind::AskText).size(), 4u);
}

TEST_F(SessionTest, CopiesAndSavesGiveTheRenderersText) {
    auto w = StartOnAlpha();
    EXPECT_FALSE(Button(*w, "btnCopyMarkdown")->isEnabled());
    Generate(*w);
    const Scene scene = Shown(*w);
    // The expected texts come straight from the renderer, so this test checks that each command
    // uses the right format and not what the format looks like.
    const std::string text = DocumentText(SceneFormat::Text, RenderScenes(SceneFormat::Text, {scene}));
    const std::string markdown =
        DocumentText(SceneFormat::Markdown, RenderScenes(SceneFormat::Markdown, {scene}));

    // Each copy says in the status bar that it copied.
    const QString asText = "Copied the scene as text.", asMarkdown = "Copied the scene as Markdown.";
    // Holds references to the strings declared above, which outlive the loop. The menu and the
    // popup have separate actions for each copy, and both are tried.
    struct Case {
        const char* Action;
        const std::string& Expected;
        const QString& Status;
    } cases[] = {{"actCopyAsText", text, asText},
                 {"actPopupCopyAsText", text, asText},
                 {"actCopyAsMarkdown", markdown, asMarkdown},
                 {"actPopupCopyAsMarkdown", markdown, asMarkdown}};
    for (const Case& c : cases) {
        w->findChild<QAction*>(c.Action)->trigger();
        EXPECT_EQ(prompts.Clipboard, gui::ToDisplay(c.Expected)) << c.Action;
        EXPECT_EQ(w->StatusText(), c.Status) << c.Action;
    }
    EXPECT_EQ(w->findChild<QMenu*>("mnuEdit")->actions().size(), 4);
    w->findChild<QAction*>("actCopyCode")->trigger();
    EXPECT_EQ(prompts.Clipboard, Code(*w));
    EXPECT_EQ(w->StatusText(), "Copied the scene's code.");
    Button(*w, "btnCopyMarkdown")->click(); // under the report, one click away
    EXPECT_EQ(prompts.Clipboard, gui::ToDisplay(markdown));
    EXPECT_EQ(w->StatusText(), asMarkdown);

    // The three file endings choose the three formats; no other choice is made between the saves.
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "s.txt"), QString::fromStdString(dir / "s.md"),
                               QString::fromStdString(dir / "s.html")};
    for (int i = 0; i < 3; ++i)
        w->btnSaveToFileClick();
    EXPECT_EQ(dir.Read("s.txt"), text);
    // A saved Markdown file is rendered with its folder given, which turns picture paths into
    // relative ones, while the copies above were rendered without one.
    EXPECT_EQ(dir.Read("s.md"),
              DocumentText(SceneFormat::Markdown, RenderScenes(SceneFormat::Markdown, {scene}, dir.Path())));
    EXPECT_EQ(dir.Read("s.html"), CrLf(w->ReportLines));
    EXPECT_EQ(prompts.CallsOf(Kind::SaveFile)[0].Dialog.Filter,
              "HTML Files|*.html;*.htm|Text Files|*.txt|Markdown Files|*.md");
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SessionTest, SizePageAndTicksOfEachSetAreRestoredAfterARestart) {
    {
        // The inner block destroys the first window before the second one starts, so what the
        // second shows can have come only from the settings file.
        auto w = StartOnAlpha();
        w->findChild<QListWidget*>("chklbSections")->item(0)->setCheckState(Qt::Unchecked);
        // Beta gets its own ticks; Alpha's come back when it is picked again.
        Combo(*w, "cboSets")->setCurrentIndex(1);
        emit Combo(*w, "cboSets")->activated(1);
        // Ticks Beta's sections while Alpha is set aside. Alpha's uneven ticks, first off and
        // second on, must survive the change of set.
        w->findChild<QPushButton*>("btnTickAll")->click();
        Combo(*w, "cboSets")->setCurrentIndex(0);
        emit Combo(*w, "cboSets")->activated(0);
        auto* sections = w->findChild<QListWidget*>("chklbSections");
        EXPECT_EQ(sections->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(sections->item(1)->checkState(), Qt::Checked);
        w->resize(780, 560); // within the offscreen screen
        w->ShowPage(2);
        // Runs the closing step, which writes the settings read below.
        w->FormClose();
    }
    const TIniFile ini(dir / SettingsFile());
    for (const TIniFile::Section& s : ini.Sections()) {
        if (s.Name == "Main") {
            EXPECT_EQ(s.Entries.size(), 11u);
        }
    }
    // The value lists the ticked sections by index, counted from 0: Alpha has its second ticked,
    // so "1", and Beta its first, so "0". The "?" would come back if the key did not exist.
    EXPECT_EQ(ini.ReadString("Ticks", "Alpha", "?"), "1");
    EXPECT_EQ(ini.ReadString("Ticks", "Beta", "?"), "0");

    // Nothing is picked here: the size, the page and the ticks all have to be there from the
    // start.
    auto w = Start();
    EXPECT_EQ(w->size(), QSize(780, 560));
    EXPECT_EQ(w->findChild<QStackedWidget*>("pcProjectWizard")->currentIndex(), 2);
    auto* sections = w->findChild<QListWidget*>("chklbSections");
    EXPECT_EQ(sections->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(sections->item(1)->checkState(), Qt::Checked);
    w->findChild<QPushButton*>("btnUntickAll")->click();
    EXPECT_EQ(sections->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

TEST_F(SessionTest, TheReportTakesTheExtraSpaceOfALargerWindow) {
    auto w = StartOnAlpha();
    w->resize(726, 477);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    auto* pages = w->findChild<QStackedWidget*>("pcProjectWizard");
    const int viewBefore = view->height();
    const int pagesBefore = pages->height();
    // The height grows by 400 and the width stays, so the view must gain exactly those 400 pixels
    // and the option pages none.
    w->resize(726, 877);
    // Lets the layout handle the resize before the heights are read.
    QApplication::processEvents();
    EXPECT_EQ(view->height(), viewBefore + 400);
    EXPECT_EQ(pages->height(), pagesBefore);
}

// Before a size is remembered the window opens large enough for a scene of seven rows.
TEST_F(SessionTest, TheFirstStartShowsASceneOfSevenRowsWithoutScrolling) {
    // One short entry in each file keeps every row at one line, so the height depends on the
    // number of rows and not on what is drawn.
    WriteSet("Alpha", {"Ann"},
             {{"Heroes", "heroes.txt", {"Hero1"}},
              {"Villains", "villains.txt", {"V1"}},
              {"Crowd", "crowd.txt", {"C1"}}});
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "cboMaleLead=0"}));
    auto w = Start();
    w->findChild<QPushButton*>("btnTickAll")->click();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Generate(*w);
    // The helper Shown() would dereference a null pointer if generating had failed, so this stops
    // first and prints the errors.
    ASSERT_NE(w->Session().Shown(), nullptr) << prompts.Errors().join("|").toStdString();
    ASSERT_EQ(Shown(*w).Sections.size(), 3u);
    ASSERT_TRUE(Shown(*w).Situation.has_value()); // lead, three sections, count, scene, situation
    QApplication::processEvents();
    auto* view = Find<QTextBrowser>(*w, "sysHTML");
    // A scroll bar whose maximum is 0 has nowhere to go, which means the whole report fits in the
    // view.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0)
        << w->width() << "x" << w->height() << ", the report " << view->height() << " high";
}

TEST_F(SessionTest, AtTheOpeningSizeTheWholeCodeShowsAndALongerOneShowsItsStart) {
    auto w = StartOnAlpha();
    w->show(); // at its opening size
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Generate(*w);
    // The re-roll is added to the code and makes it longer, so the field is tested with more than
    // the shortest code.
    w->ReRollRowClick(SceneRowId::Lead());
    auto* field = Find<QLineEdit>(*w, "edtCode");
    const QString code = field->text();
    ASSERT_GE(code.size(), 40);
    // Where the caret stands at the code's start and after its end: the field scrolled the text
    // when the two lie further apart than the text is wide, or the end lies outside the field.
    const auto caretX = [field](int position) {
        field->setCursorPosition(position);
        field->repaint(); // the field scrolls its text when it paints
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = caretX(0);
    const int end = caretX(static_cast<int>(code.size()));
    // If the field had scrolled between the two readings, the carets would lie closer together
    // than the text is wide.
    EXPECT_EQ(end - start, field->fontMetrics().horizontalAdvance(code)) << code.toStdString();
    EXPECT_LT(end, field->width());

    // Each re-roll makes the code longer; one longer than the field shows its start.
    for (int i = 0; i < 30 && field->fontMetrics().horizontalAdvance(field->text()) <= field->width(); ++i)
        w->ReRollRowClick(SceneRowId::SceneRow());
    ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width());
    field->repaint();
    const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_EQ(field->cursorPosition(), 0);
    // Position 0 alone could still be scrolled out of sight; a caret within the first ten pixels
    // shows that the beginning is really visible.
    EXPECT_TRUE(caret >= 0 && caret < 10) << caret;
}

TEST_F(SessionTest, AnImportedOrDroppedSetIsSelectedAndLoaded) {
    dir.Write("in/gamma.qimpf", OneSectionExchangeFile("Gamma", {"Piper"}));
    dir.Write("in/delta.qimpf", OneSectionExchangeFile("Delta", {"Piper"}));
    dir.Write("in/notes.txt", "not a set");
    auto w = StartOnAlpha();

    prompts.OpenFileAnswers = {QString::fromStdString(dir / "in/gamma.qimpf")};
    QTest::mouseClick(Button(*w, "btnSetOrganizer"), Qt::LeftButton);
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Gamma");
    // The list and the loaded record are checked separately, because a set could be selected in
    // the list without being loaded.
    EXPECT_EQ(w->SetsRecord.SetName, "Gamma");
    EXPECT_TRUE(Button(*w, "btnGenerate")->isEnabled());

    // A real drop: only the exchange file is taken.
    QMimeData data;
    // A file that is no set stands first, so the window has to look through all the addresses and
    // not just at the first.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "in/notes.txt")),
                  QUrl::fromLocalFile(QString::fromStdString(dir / "in/delta.qimpf"))});
    // In a real drag the enter event comes first and has to be accepted before a drop can follow,
    // so both are sent in that order.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    EXPECT_EQ(Combo(*w, "cboSets")->currentText(), "Delta");
    EXPECT_EQ(w->SetsRecord.SetName, "Delta");
    // Imported sets go to the end of the list in the order they came, after the two the fixture
    // made.
    EXPECT_EQ(dir.Read("sets_info.sets"), CrLf({"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_TRUE(prompts.Errors().isEmpty());
    // One message for each of the two imports; the text file dropped along with Delta adds none.
    EXPECT_EQ(prompts.Messages().size(), 2);

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "in/notes.txt"))});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as refused, so that it could be accepted only by the window's own decision.
    refused.ignore();
    QApplication::sendEvent(w.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

// Works with two views of the same scenes: the panel's list, newest first, and the file, oldest
// first. Checks on the file read it from disk each time, so they see what was really written and
// not what the panel holds.
class KeptPanelTest : public SessionTest {
protected:
    static QListWidget* List(const gui::TfrmMain& w) { return Find<QListWidget>(w, "lstKept"); }
    // Each item carries its scene's code as bytes under UserRole. That identifies the scene, since
    // the visible text is a summary. The row must exist.
    static QString KeyAt(const gui::TfrmMain& w, int row) {
        return QString::fromLatin1(List(w)->item(row)->data(Qt::UserRole).toByteArray());
    }
    // The codes of the kept scenes in the file's order.
    std::vector<std::string> FileOrder() const {
        // Parts of the file that cannot be read are put in as "?", so they still hold their place
        // in the order.
        std::vector<std::string> codes;
        for (const KeptScene& s : ParseKeptScenes(dir.Read(kKeptScenesFileName)).Scenes)
            codes.push_back(s.Readable ? s.Code : "?");
        return codes;
    }
};

TEST_F(KeptPanelTest, KeepNoteReorderRemoveUndoOpenAndExportGoThroughTheFile) {
    auto w = StartOnAlpha();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Ctrl+Shift+K opens the panel and Ctrl+K, used in the loop, keeps the scene on show.
    QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Find<QWidget>(*w, "pnlKept")->isVisible());
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i) {
        Generate(*w);
        codes.push_back(Code(*w).toStdString());
        QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier);
    }
    ASSERT_TRUE(prompts.Calls.empty());
    ASSERT_EQ(List(*w)->count(), 3);
    EXPECT_EQ(KeyAt(*w, 0).toStdString(), codes[2]); // newest first
    EXPECT_TRUE(List(*w)->item(0)->text().startsWith(gui::ToDisplay(Shown(*w).MainLead) + "\n"));

    // A note of several lines, saved with its button and by selecting another scene.
    List(*w)->setCurrentRow(1);
    QTest::keyClicks(Find<QPlainTextEdit>(*w, "memNote"), "She lies.");
    QTest::keyClick(Find<QPlainTextEdit>(*w, "memNote"), Qt::Key_Return);
    // A note line that starts with # looks like a Markdown heading. It must come back as part of
    // the note and not cut the note or the scene in two.
    QTest::keyClicks(Find<QPlainTextEdit>(*w, "memNote"), "# He knows.");
    Button(*w, "btnSaveNote")->click();
    EXPECT_EQ(ParseKeptScenes(dir.Read(kKeptScenesFileName)).Find(codes[1])->Note, "She lies.\n# He knows.");
    List(*w)->setCurrentRow(0);
    QTest::keyClicks(Find<QPlainTextEdit>(*w, "memNote"), "Last");
    // No button is pressed this time: moving to another row saves the note left behind, and it
    // must go to the scene that was selected before.
    List(*w)->setCurrentRow(2);
    EXPECT_EQ(ParseKeptScenes(dir.Read(kKeptScenesFileName)).Find(codes[2])->Note, "Last");
    EXPECT_EQ(KeyAt(*w, 2).toStdString(), codes[0]);

    // Dragged to the top, the oldest becomes the file's last.
    ASSERT_TRUE(List(*w)->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    EXPECT_EQ(FileOrder(), (std::vector<std::string>{codes[1], codes[2], codes[0]}));

    // Remove, then Undo Remove puts the same bytes back.
    const std::string before = dir.Read(kKeptScenesFileName);
    // After the move, row 1 is codes[2], the scene in the middle of the file. Removing it shows
    // that Undo puts a scene back in its old place and does not append it.
    List(*w)->setCurrentRow(1);
    ASSERT_EQ(KeyAt(*w, 1).toStdString(), codes[2]);
    Button(*w, "btnKeptRemove")->click();
    EXPECT_EQ(FileOrder(), (std::vector<std::string>{codes[1], codes[0]}));
    EXPECT_EQ(List(*w)->count(), 2);
    Button(*w, "btnKeptUndo")->click();
    EXPECT_EQ(dir.Read(kKeptScenesFileName), before);
    // The one removal has been undone, so nothing is left to undo.
    EXPECT_FALSE(Button(*w, "btnKeptUndo")->isEnabled());

    // Open shows the scene again as a new history entry.
    List(*w)->setCurrentRow(2);
    Button(*w, "btnKeptOpen")->click();
    EXPECT_EQ(Code(*w).toStdString(), KeyAt(*w, 2).toStdString());
    // Three scenes were generated and the opened one is added as a fourth.
    EXPECT_EQ(w->Session().History().Size(), 4u);

    Button(*w, "btnKeptCopyAll")->click();
    // The export follows the panel, not the file: codes[0] was dragged to the top of the list and
    // comes first, though it stands last on disk.
    EXPECT_TRUE(prompts.Clipboard.startsWith(gui::ToDisplay("## Alpha \xE2\x80\x94 " + codes[0] + "\n")))
        << prompts.Clipboard.toStdString();
    EXPECT_EQ(w->StatusText(), "Copied the kept scenes as Markdown.");
    prompts.SaveFileAnswers = {QString::fromStdString(dir / "mine.md")};
    Button(*w, "btnKeptExport")->click();
    EXPECT_EQ(dir.Read("mine.md"), prompts.Clipboard.toStdString());
    EXPECT_TRUE(prompts.Errors().isEmpty());

    // The panel is remembered.
    w->close();
    // The first window is closed, so its state is written, and a second one started on the same
    // folder must open with the panel visible and the three scenes in it.
    auto again = Start();
    again->show();
    EXPECT_TRUE(Find<QWidget>(*again, "pnlKept")->isVisible());
    EXPECT_EQ(List(*again)->count(), 3);
}

TEST_F(KeptPanelTest, AHandEditedFileIsShownAndAPartItCannotReadIsKept) {
    auto w = StartOnAlpha();
    w->show();
    Generate(*w);
    const std::string code = Code(*w).toStdString();
    // A heading in the usual form whose code cannot be read, with text below it. The CR LF line
    // ends differ from the plain line feeds the program writes, so rewriting this part would show.
    const std::string damaged = "## Alpha \xE2\x80\x94 NOT-A-CODE\r\nwritten by hand\r\n";
    dir.Write(kKeptScenesFileName,
              "# Mine\r\n\r\n## Alpha \xE2\x80\x94 " + code +
                  "\r\n\r\nMy own words.\r\n\r\n| | |\r\n|---|---|\r\n| Main Lead | Zed |\r\n\r\n" + damaged);
    w->findChild<QAction*>("actKeptPanel")->trigger();
    ASSERT_EQ(List(*w)->count(), 2);
    EXPECT_TRUE(List(*w)->item(0)->text().startsWith("Not a kept scene (line 11)"))
        << List(*w)->item(0)->text().toStdString();
    // Zed was written into the table by hand and is not what the code would draw, so the list
    // takes the lead's name from the file.
    EXPECT_TRUE(List(*w)->item(1)->text().startsWith("Zed\n"));
    List(*w)->setCurrentRow(1);
    EXPECT_EQ(Find<QPlainTextEdit>(*w, "memNote")->toPlainText(), "My own words.");
    EXPECT_TRUE(Find<QLabel>(*w, "lblKept")->text().contains("1 part of the file could not be read"));

    Generate(*w);
    w->btnKeepClick();
    const std::string after = dir.Read(kKeptScenesFileName);
    // Keeping another scene writes the file again, and the unreadable part must be in it byte for
    // byte, line ends included.
    EXPECT_NE(after.find(damaged), std::string::npos);
    EXPECT_EQ(List(*w)->count(), 3);
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

using LockTest = SessionTest;

TEST_F(LockTest, LockedRowsKeepTheirTextsAndTheCodeMakesTheSceneAgain) {
    auto w = StartOnAlpha();
    Generate(*w);
    const Scene first = Shown(*w);
    w->LockRowClick(SceneRowId::Lead());
    // One whole row and one of two participants are locked, so the loop also covers a section that
    // is only partly fixed.
    w->LockRowClick(SceneRowId::OneParticipant(0, 1));
    ASSERT_EQ(w->Locks().size(), 2u);
    // Marked in the view, not in what Save To File writes.
    EXPECT_TRUE(ShownText(*w).contains(QString::fromUcs4(U"\U0001F512")));
    EXPECT_EQ(w->ReportLines, w->Session().Shown()->Lines);
    // The view marks a locked row with a padlock, and here the report is searched for the same
    // sign written as an HTML character reference.
    EXPECT_EQ(std::string(CrLf(w->ReportLines)).find("&#128274;"), std::string::npos);
    std::set<std::string> others;
    // A locked row could match by chance in a single draw; over a hundred scenes chance is as good
    // as ruled out.
    for (int i = 0; i < 100; ++i) {
        Generate(*w);
        const Scene& scene = Shown(*w);
        EXPECT_EQ(scene.MainLead, first.MainLead) << i;
        EXPECT_EQ(scene.Sections[0].Participants[1].Text, first.Sections[0].Participants[1].Text) << i;
        others.insert(scene.Setting);
    }
    EXPECT_GT(others.size(), 1u) << "the rows not locked are drawn again";
    // The code of a scene with locks makes it again.
    const std::vector<std::string> lines = w->ReportLines;
    const QString code = Code(*w);
    // Puts another scene on show first, so the lines compared below must come from opening the
    // code.
    Generate(*w);
    w->OpenSceneCode(code);
    EXPECT_EQ(w->ReportLines, lines);
    // Locking again unlocks; the Re-roll menu offers it too.
    w->LockRowClick(SceneRowId::Lead());
    EXPECT_EQ(w->Locks().size(), 1u);
    QMenu* reroll = w->findChild<QMenu*>("mnuReRoll");
    emit reroll->aboutToShow();
    QMenu* lock = reroll->findChild<QMenu*>("mnuLock");
    ASSERT_NE(lock, nullptr);
    // The first entry is the lead, which was just unlocked, so it carries no tick. Triggering it
    // locks the lead again and brings the count from 1 back to 2.
    EXPECT_FALSE(lock->actions()[0]->isChecked());
    lock->actions()[0]->trigger();
    EXPECT_EQ(w->Locks().size(), 2u);
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

using ReportStyleTest = SessionTest;

// Reading changes only the view: Save To File writes the report, and the choice is remembered.
TEST_F(ReportStyleTest, ReadingIsCalmerInTheViewOnlyAndRemembered) {
    {
        auto w = StartOnAlpha();
        Generate(*w);
        const std::vector<std::string> report = w->ReportLines;
        EXPECT_TRUE(ShownText(*w).contains("Quorvane Generated Scene"));
        w->findChild<QAction*>("actStyleReading")->trigger();
        // The title belongs to the classic style and disappears from the view, while the report
        // lines checked just below still hold the classic report.
        EXPECT_FALSE(ShownText(*w).contains("Quorvane Generated Scene"));
        EXPECT_TRUE(ShownText(*w).contains(gui::ToDisplay(Shown(*w).MainLead)));
        EXPECT_EQ(w->ReportLines, report);
        prompts.SaveFileAnswers = {QString::fromStdString(dir / "saved.html")};
        w->btnSaveToFileClick();
        EXPECT_EQ(dir.Read("saved.html"), CrLf(report));
        // A row is still found under the caret.
        QTextCursor at =
            Find<QTextBrowser>(*w, "sysHTML")->document()->find(gui::ToDisplay(Shown(*w).Setting));
        ASSERT_FALSE(at.isNull());
        // Finding the row must work in this layout too, since the re-roll and lock commands depend
        // on it.
        EXPECT_EQ(w->RowAtCursor(at), SceneRowId::SceneRow());
        w->close();
    }
    auto again = Start();
    EXPECT_TRUE(again->findChild<QAction*>("actStyleReading")->isChecked());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

// A rule the set cannot keep is said in the status bar, and goes with the next scene that keeps it.
TEST_F(SessionTest, ARuleThatCannotBeKeptIsSaidInTheStatusBar) {
    // The rule keeps anything tagged hero apart from anything tagged beach. Both heroes and the
    // one place written below carry those tags, so a scene with a hero cannot obey it.
    setFolder.WriteSetFile("Alpha/Alpha.set", setFolder.ReadSetFile("Alpha/Alpha.set") +
                                                  "\r\n[Options]\r\nTags=1\r\nExclude=hero:beach\r\n");
    setFolder.WriteSetFile("Alpha/heroes.txt", CrLf({"Hero1 #hero", "Hero2 #hero"}));
    setFolder.WriteSetFile("Alpha/situations.txt", CrLf({"Beach #beach"}));
    auto w = StartOnAlpha();
    // Leaves Heroes as the only ticked section, so every scene drawn here has a tagged hero.
    w->findChild<QListWidget*>("chklbSections")->item(1)->setCheckState(Qt::Unchecked);
    Generate(*w);
    EXPECT_EQ(w->StatusText(),
              "No entry left for the Scene row keeps the Exclude rules of the set, so it was "
              "drawn as without them.");
    // The row is filled all the same: the rule gives way and the status bar says so, rather than
    // the scene losing a row.
    EXPECT_EQ(Shown(*w).Setting, "Beach");
    // Swapping Heroes for Villains takes the hero tag out of the scene. Beach then breaks no rule
    // and the earlier message must go.
    w->findChild<QListWidget*>("chklbSections")->item(0)->setCheckState(Qt::Unchecked);
    w->findChild<QListWidget*>("chklbSections")->item(1)->setCheckState(Qt::Checked);
    Generate(*w);
    EXPECT_EQ(w->StatusText(), "");
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

// Generate deals a deck across the session, the status bar says when it runs out, and Scene >
// Reshuffle Decks starts full decks.
TEST_F(SessionTest, GenerateDealsTheDecksOfTheSessionAndReshuffleStartsThemFull) {
    // Gives the Heroes section a deck, from which an entry once dealt does not come again until
    // the deck is shuffled.
    setFolder.WriteSetFile("Alpha/Alpha.set",
                           setFolder.ReadSetFile("Alpha/Alpha.set") + "\r\n[Options]\r\nDecks=0\r\n");
    // With harem mode off each scene takes one hero, so three scenes use up a deck of three
    // exactly.
    dir.Write(SettingsFile(), CrLf({"[Main]", "CboSets=0", "ChkHarem=0", "cboMaleLead=0"}));
    auto w = Start();
    w->findChild<QListWidget*>("chklbSections")->item(0)->setCheckState(Qt::Checked);
    std::set<std::string> heroes;
    for (int n = 0; n < 3; ++n) {
        Generate(*w);
        heroes.insert(Shown(*w).Sections.at(0).Participants.at(0).Text);
        EXPECT_EQ(w->StatusText(), "");
    }
    // Three draws gave three different heroes, which dealing from a deck guarantees and
    // independent draws would not.
    EXPECT_EQ(heroes, (std::set<std::string>{"Hero1", "Hero2", "Hero3"}));
    // The deck is empty by now, so the fourth scene has to shuffle it again before it can deal.
    Generate(*w);
    EXPECT_EQ(w->StatusText(), "The deck of section \"Heroes\" ran out and was shuffled again.");
    Find<QAction>(*w, "actReshuffleDecks")->trigger();
    EXPECT_EQ(w->StatusText(), "The decks are shuffled again: the next scenes deal from full decks.");
    Generate(*w);
    // A scene dealt from full decks has nothing about earlier deals to record in its recipe, so
    // the empty list shows that the reshuffle took effect.
    EXPECT_TRUE(Shown(*w).Recipe.Decks.empty());
    EXPECT_TRUE(prompts.Errors().isEmpty());
}

} // namespace
} // namespace quorvane::test
