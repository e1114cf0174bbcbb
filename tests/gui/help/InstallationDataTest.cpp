// SPDX-License-Identifier: GPL-3.0-or-later
// The default installation a new user starts with: read only, never written.
#include "core/platform/Files.h"
#include "core/setstore/IniFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::test {
namespace {

// Ends with a slash, so the tests append relative paths directly.
const std::string kData = std::string(QUORVANE_SOURCE_DIR) + "/data/";

// Lines of a text file that must end every line with CR LF and hold no bare CR or LF.
std::vector<std::string> CrLfLines(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines;
    // This check and the one in the loop do not stop the function, so a faulty file is reported in
    // full and the caller still gets its lines. An empty file fails here and gives no lines.
    EXPECT_TRUE(bytes.size() >= 2 && bytes.ends_with("\r\n")) << path;
    size_t start = 0;
    while (start < bytes.size()) {
        // For "a\r\nb\r\n" the first line ends at 1 and the next starts at 3; the second ends at 4
        // and the start moves to 6, the size, which ends the loop. The final line end therefore
        // adds no empty line. Without it, the rest of the file becomes the last line.
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // The text was cut at each CR LF pair, so a CR or LF left inside a line must be a bare
        // one.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << path << ": " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

TEST(InstallationData, SetIndexNamesTwoOrMoreCompleteSets) {
    std::vector<std::string> sets = CrLfLines(kData + "sets_info.sets");
    ASSERT_GE(sets.size(), 2u);
    for (const std::string& name : sets) {
        SCOPED_TRACE(name);
        std::string dir = kData + "Sets/" + name + "/";
        std::string setFile = dir + name + ".set";
        ASSERT_TRUE(FileExists(setFile));
        // Exactly the shape the program writes itself.
        EXPECT_EQ(TIniFile::Format(TIniFile::Parse(ReadFileBytes(setFile))), ReadFileBytes(setFile));
        TIniFile ini(setFile);
        EXPECT_EQ(ini.ReadString("Main", "SetName", ""), name);
        // Despite its key, the value is the index of the last section, not a count: 3 means Item0
        // to Item3, which is why the loop below includes it. A missing key gives -1, which fails
        // the check and skips the loop.
        int last = ini.ReadInteger("Main", "NumberOfSets", -1);
        EXPECT_GE(last, 3) << "four or more sections";

        for (const char* key : {"MaleFilename", "SexFilename", "SituationFilename"}) {
            std::string file = ini.ReadString("Main", key, "");
            // Checked before the name is joined to the set's folder, and fatal, so a name that
            // leads elsewhere is not read.
            ASSERT_TRUE(IsBareName(file)) << key;
            EXPECT_GE(CrLfLines(dir + file).size(), 20u) << file;
        }
        for (int i = 0; i <= last; ++i) {
            std::string item = ini.ReadString("Sections", "Item" + std::to_string(i), "");
            std::string file = ini.ReadString("Sections", "Filename" + std::to_string(i), "");
            EXPECT_FALSE(item.empty());
            ASSERT_TRUE(IsBareName(file)) << i;
            std::vector<std::string> entries = CrLfLines(dir + file);
            EXPECT_GE(entries.size(), 20u) << file;
            for (const std::string& entry : entries)
                EXPECT_FALSE(entry.empty()) << file;
        }
    }
}

TEST(InstallationData, PicturesBelongToEntriesAndAreSmallJpegs) {
    int pictures = 0;
    std::string dir = kData + "Sets/Fantasy/";
    TIniFile set(dir + "Fantasy.set");
    // Walks the sections as the set file numbers them, the last index included. With the key
    // missing the loop does not run, and the picture count at the end fails.
    for (int i = 0; i <= set.ReadInteger("Main", "NumberOfSets", -1); ++i) {
        std::string list = dir + set.ReadString("Sections", "Filename" + std::to_string(i), "");
        // Pictures are optional for a list, so one without a .pic file beside it is passed over.
        if (!FileExists(list + ".pic"))
            continue;
        // Called only for its checks of the line ends; the values are read through TIniFile below.
        CrLfLines(list + ".pic");
        std::vector<std::string> entries = CrLfLines(list);
        TIniFile pic(list + ".pic");
        ASSERT_EQ(pic.Sections().size(), 1u);
        EXPECT_EQ(pic.Sections()[0].Name, "Images");
        for (const TIniFile::Entry& e : pic.Sections()[0].Entries) {
            SCOPED_TRACE(e.Key);
            // The key has to equal a whole line of the list, so rewording an entry without
            // changing its key in the .pic file fails here.
            EXPECT_NE(std::find(entries.begin(), entries.end(), e.Key), entries.end()) << "no such entry";
            // Looking the value up by key has to give the same result as walking the entries, so a
            // key that leads to a different picture is caught.
            EXPECT_EQ(pic.ReadString("Images", e.Key, ""), e.Value);
            QImageReader reader(QString::fromStdString(dir + e.Value));
            EXPECT_EQ(reader.format(), "jpeg");
            QImage image = reader.read();
            ASSERT_FALSE(image.isNull());
            // A picture of 128 by 96 passes, while one of 48 by 64 is too narrow and one of 100 by
            // 200 too high.
            EXPECT_TRUE(image.width() >= 64 && image.width() <= 128 && image.height() <= 128);
            ++pictures;
        }
    }
    // Keeps the test from passing with nothing checked, as it would if every .pic file were gone.
    EXPECT_GE(pictures, 3);
}

TEST(InstallationData, SettingsKeepMainAsWrittenAndLinkToTheWeb) {
    std::string config = kData + "quorvane.config";
    CrLfLines(config);
    TIniFile ini(config);
    const std::vector<std::string> mainKeys = {
        "CboSets",        "ChkHarem", "seHarem",         "chkInTotal",     "cboMaleLead",  "chkRandomMale",
        "GenerateSexual", "ForEach",  "GenerateSetting", "UseTableColors", "UseItemColors"};
    // Fatal because the lines below index the first section.
    ASSERT_GE(ini.Sections().size(), 2u);
    EXPECT_EQ(ini.Sections()[0].Name, "Main");
    std::vector<std::string> keys;
    for (const auto& e : ini.Sections()[0].Entries)
        keys.push_back(e.Key);
    // Compares the order as well as the names, so moving, adding or removing a key in the file
    // means changing mainKeys too.
    EXPECT_EQ(keys, mainKeys);
    // The first start selects the first set and main lead, so Generate works at once.
    EXPECT_EQ(ini.ReadInteger("Main", "CboSets", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Main", "cboMaleLead", -1), 0);
    // Strict parsing refuses a malformed address instead of quietly repairing it.
    QUrl url(QString::fromStdString(ini.ReadString("Links", "WritingSite", "")), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid() && url.scheme() == "https" && !url.host().isEmpty());
}

// Every link and picture of the start page and the help pages leads to an existing local file.
TEST(InstallationData, PagesExistAndTheirLocalLinksResolve) {
    const char* pages[] = {"quorvane.html", "help/Main.html", "help/Wizard.html", "help/Editor.html"};
    QSet<QString> linkedHelp;
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        QString path = QString::fromStdString(kData + page);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString html = QString::fromUtf8(file.readAll());
        QTextDocument doc;
        doc.setHtml(html);
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).isEmpty());
        // Finds only attributes in double quotes, so a link written with single quotes would go
        // unchecked. Static, so the pattern is built once for all pages.
        static const QRegularExpression ref(R"re((?:href|src)="([^"]*)")re");
        for (auto it = ref.globalMatch(html); it.hasNext();) {
            QString target = it.next().captured(1);
            if (target.startsWith('#')) {
                // A link within the page has no file to look for; the page itself must hold an
                // anchor of that name instead.
                EXPECT_TRUE(html.contains("name=\"" + target.mid(1) + "\"")) << target.toStdString();
                continue;
            }
            // Resolved against the page's own place, as a browser would: Wizard.html in
            // help/Main.html leads to data/help/Wizard.html. A web address keeps its scheme and
            // fails the next check, so these pages may hold local links only.
            QUrl url = QUrl::fromLocalFile(path).resolved(QUrl(target));
            ASSERT_TRUE(url.isLocalFile()) << target.toStdString();
            // The local path leaves out any fragment, so Editor.html#tools is looked up as
            // Editor.html.
            EXPECT_TRUE(FileExists(QFile::encodeName(url.toLocalFile()).toStdString()))
                << target.toStdString();
            if (std::string(page).starts_with("help/"))
                linkedHelp.insert(url.fileName());
        }
    }
    // Equality works both ways: each help page must be linked from some help page, and those pages
    // may link to or show no other file. Adding a picture or a new help page means extending this
    // set.
    EXPECT_EQ(linkedHelp, (QSet<QString>{"Main.html", "Wizard.html", "Editor.html"}));
}

} // namespace
} // namespace quorvane::test
