// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/app/uMain.h"
#include "gui/support/Child.h"
#include "gui/support/FakePrompts.h"
#include "gui/support/GuiApp.h"
#include "support/SetFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::test {

// A regular file that cannot be read even by root: reading /proc/self/mem at its start fails.
inline void MakeUnreadable(const TempDir& d, const std::string& rel) {
    // create_symlink fails if the path is already taken, so an existing list file has to go first.
    // The result is ignored because the file may not be there.
    std::remove((d / rel).c_str());
    std::filesystem::create_symlink("/proc/self/mem", d / rel);
}

// An exchange file holding a set with one section ("folk.txt") and a one-entry detail list each.
inline std::string OneSectionExchangeFile(const std::string& setName,
                                          const std::vector<std::string>& section) {
    // Sections are indexed from 0, and NumberOfSets=0 means that the highest index is 0, so there
    // is one section. Its entries sit in a block named after its list file, [folk.txt], and Count
    // has to match the number of entries that follow.
    std::vector<std::string> lines = {"[Import File]",
                                      "SetName=" + setName,
                                      "NumberOfSets=0",
                                      "MaleFilename=m.txt",
                                      "SexFilename=s.txt",
                                      "SituationFilename=t.txt",
                                      "",
                                      "[SectionNames]",
                                      "Name0=Folk",
                                      "",
                                      "[Filenames]",
                                      "Filename0=folk.txt",
                                      "",
                                      "[folk.txt]",
                                      "Count=" + std::to_string(section.size())};
    // Entries are numbered from 1, unlike the section keys: {"Fiddler", "Piper"} becomes 1=Fiddler
    // and 2=Piper under Count=2.
    for (size_t i = 0; i < section.size(); ++i)
        lines.push_back(std::to_string(i + 1) + "=" + section[i]);
    // The detail lists use fixed block names, not the file names given at the top, so [Male] holds
    // what belongs in m.txt.
    for (const char* detail : {"Male", "Sex", "Situation"}) {
        lines.push_back("");
        lines.push_back(std::string("[") + detail + "]");
        lines.push_back("Count=1");
        lines.push_back(std::string("1=") + detail + " entry");
    }
    return CrLf(lines);
}

// A small installation in a temporary folder: two sets, the set index, a start page.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        // Comes first because Qt needs its application object before any widget is created.
        GuiApp();
        setFolder.WriteIndex({"Alpha", "Beta"});
        // Alpha and Beta differ in their leads, section names and number of sections, so a test
        // can tell from the window which set is loaded.
        WriteSet("Alpha", {"Ann", "Bob", "Cid"},
                 {{"Heroes", "heroes.txt", {"Hero1", "Hero2", "Hero3"}},
                  {"Villains", "villains.txt", {"V1", "V2"}}});
        WriteSet("Beta", {"Dee", "Eve"}, {{"Crowd", "crowd.txt", {"C1", "C2"}}});
        dir.Write("quorvane.html", "<html><body><h1>Welcome to the test page</h1></body></html>");
    }

    using Section = SetFolder::Section;

    // A set whose detail lists are the same for every set but its leads.
    void WriteSet(const std::string& name, const std::vector<std::string>& leads,
                  const std::vector<Section>& sections) const {
        // The leads go into the first file, male.txt; the other two lists are the same in every
        // set.
        setFolder.WriteSet(name, {"male.txt", "sex.txt", "situations.txt"},
                           {leads, {"Kiss", "Dance", "Talk"}, {"Park", "Beach", "Library"}}, sections);
    }

    std::string SettingsFile() const { return "quorvane.config"; }

    // The settings file's text before the window's placement and ticks, which follow in sections of
    // their own; fails when they are missing.
    static std::string WithoutWindowMemory(const std::string& text) {
        // The line ends on both sides make this match a whole header line. For
        // "A=1\r\n\r\n[Window]\r\n" the match begins at the second line end, so the result is
        // "A=1\r\n", without the blank line.
        const size_t at = text.find("\r\n[Window]\r\n");
        if (at == std::string::npos) {
            // FAIL cannot be used here because it returns without a value, so the failure is
            // recorded and the whole text is handed back.
            ADD_FAILURE() << "no [Window] section in " << text;
            return text;
        }
        return text.substr(0, at);
    }

    // Builds the window without showing it. Prompts raised by a start-up import appear during this
    // call, so their answers have to be set beforehand. The caller owns the window, and a local
    // variable in the test body is destroyed before the fixture's folder and prompts.
    std::unique_ptr<gui::TfrmMain> Start(std::vector<std::string> arguments = {}) {
        return std::make_unique<gui::TfrmMain>(layout, std::move(arguments), nullptr, 20240501u);
    }

    template <class T> static T* Find(const QWidget& window, const char* name) {
        return Child<T>(window, name);
    }
    static QCheckBox* Check(const QWidget& w, const char* name) { return Find<QCheckBox>(w, name); }
    static QComboBox* Combo(const QWidget& w, const char* name) { return Find<QComboBox>(w, name); }
    static QPushButton* Button(const QWidget& w, const char* name) { return Find<QPushButton>(w, name); }

    static QStringList Items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QStringList Items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QString ShownText(const QWidget& w) { return Find<QTextBrowser>(w, "sysHTML")->toPlainText(); }

    // Members are initialised in the order they are declared: dir refers to a part of setFolder,
    // and layout reads its path through dir. Moving either one above what it depends on would use
    // an object that does not exist yet.
    SetFolder setFolder;
    const TempDir& dir = setFolder.Temp;
    // Lives as long as the fixture, so the fake is in place before Start and still there when the
    // window is destroyed.
    FakePrompts prompts;
    InstallationLayout layout = PortableLayout(dir.Path());
};

} // namespace quorvane::test
