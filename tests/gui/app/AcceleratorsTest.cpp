// SPDX-License-Identifier: GPL-3.0-or-later
// Every window's keyboard accelerators: no two controls shown together, and no two items of one
// menu, answer the same Alt+letter.
#include "MainWindowFixture.h"

#include "gui/app/uMain.h"
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uSetEditor.h"
#include "gui/authoring/uSetOptions.h"
#include "gui/authoring/uWizard.h"
#include "gui/help/uAbout.h"
#include "gui/help/uHelp.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace quorvane::test {
namespace {

// Finds Alt+letters claimed twice in one place. Claim takes the mnemonic out of a text and either
// enters it in the caller's map or, if another text holds it, adds a line to the list of clashes;
// texts without a mnemonic are passed over. Clashes shares one map among the visible controls of a
// window and gives each menu a map of its own. The test gathers the results for each page of the
// main window and then for the other windows, and reports them together at the end.
void Claim(QMap<QKeySequence, QString>& taken, QStringList& clashes, const QString& where,
           const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (key.isEmpty())
        return;
    if (taken.contains(key))
        clashes << QString("%1: %2 \"%3\" and \"%4\"").arg(where, key.toString(), taken[key], text);
    else
        taken[key] = text;
}

// The clashes among what the window shows now, and within each of its menus.
QStringList Clashes(QWidget& window, const QString& name) {
    QStringList clashes;
    QMap<QKeySequence, QString> taken;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the window did, which leaves out
        // controls on hidden pages. The second test leaves out children that are windows
        // themselves, such as menus and dialogs, because their letters do not compete with these.
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        // A label counts only if it has a buddy, since Qt gives a label's letter an effect only
        // when there is a control to pass the focus to.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Claim(taken, clashes, name, b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            Claim(taken, clashes, name, l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            Claim(taken, clashes, name, g->title());
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                Claim(taken, clashes, name, t->tabText(i));
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions())
                Claim(taken, clashes, name, a->text());
    }
    // The search goes through all levels, so submenus are checked too. A menu's letters work while
    // it is open and may therefore repeat those of the window or of another menu.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        emit menu->aboutToShow(); // menus filled when they open
        QMap<QKeySequence, QString> items;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                Claim(items, clashes, name + " menu " + menu->title(), a->text());
    }
    return clashes;
}

TEST_F(MainWindowTest, NoTwoAcceleratorsOfAnyWindowClash) {
    const Installation installation{dir.Path()};
    auto main = Start();
    main->show();
    main->btnGenerateClick(); // the Re-roll menu with its rows
    QStringList clashes;
    // Each page shows different controls, so two pages may use the same letter and are examined
    // separately.
    for (int page = 0; page < 4; ++page) {
        main->ShowPage(page);
        clashes << Clashes(*main, QString("main window, page %1").arg(page));
    }
    // Declared after main and so destroyed before it. A Qt child deleted first removes itself from
    // its parent, which keeps the parent from deleting it a second time.
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> windows;
    windows.emplace_back("set selection", std::make_unique<gui::TfrmSetSelection>(
                                              installation, Combo(*main, "cboSets"), nullptr, main.get()));
    windows.emplace_back("wizard", std::make_unique<gui::TfrmWizard>(installation, main.get()));
    auto editor = std::make_unique<gui::TfrmSetEDitor>(installation, main.get());
    // Loads a set first, so that the editor is examined with its contents in place.
    editor->LoadSetFile(dir / "Sets/Alpha/Alpha.set");
    windows.emplace_back("set editor", std::move(editor));
    windows.emplace_back("set options", std::make_unique<gui::TfrmSetOptions>(main.get(), SetOptions{},
                                                                              std::vector<std::string>{"A"}));
    windows.emplace_back("help", std::make_unique<gui::TfrmHelp>(main.get()));
    windows.emplace_back("about",
                         std::make_unique<gui::TfrmAbout>(main.get(), dir / SettingsFile(), dir.Path()));
    for (auto& [name, window] : windows) {
        window->show();
        clashes << Clashes(*window, name);
        window->hide();
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join("\n").toStdString();
    // The menus a writer expects, each reached by its own letter.
    QStringList menus;
    for (QAction* a : Find<QMenuBar>(*main, "mnuMain")->actions())
        menus << a->text();
    // The order counts as well. Sets answers to T because Scene already has the S.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Scene", "&View", "Se&ts", "&Help"}));
}

} // namespace
} // namespace quorvane::test
