// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/WindowCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace quorvane::gui {

namespace {

// A lone "-" is too short to be an option, so FileArguments keeps it as a file name.
bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// Flushed here, so the text is out before the caller returns its exit status.
void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> AnswerCommandLine(const QStringList& arguments, bool reportErrors) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws scene prompts from the word lists of a set, and edits, "
                                     "illustrates and exchanges the sets.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringList{"v", "version"}, "Print the program's version and exit.");
    parser.addOption(version);
    parser.addPositionalArgument("file",
                                 "An exchange file (.qimpf) to import at start; the imported set is the one "
                                 "shown. When Quorvane already runs for this installation, its window "
                                 "imports the file and comes to the front instead.",
                                 "[file]");
    // Further files are ignored, as they always were.
    if (!parser.parse(arguments)) {
        // On main's first pass Qt's own window options are still in the list and unknown to this
        // parser, so an error may mean only that; nullopt lets main ask again once QApplication
        // has removed them.
        if (!reportErrors)
            return std::nullopt;
        Print(stderr, "quorvane: " + parser.errorText() + "\nRun with --help for more information.\n");
        return 2;
    }
    // Tested before the help, so "-h -v" prints the version.
    if (parser.isSet(version)) {
        Print(stdout, QString("quorvane ") + QUORVANE_VERSION + "\n");
        return 0;
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        Print(stdout, parser.helpText());
        return 0;
    }
    return std::nullopt;
}

// Compares whole arguments without a parser: the compact "-hv" gives false here and is answered
// after QApplication exists.
bool AsksForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // What follows "--" is a file name, even one spelled "--help".
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version" || a == "-?")
            return true;
    }
    return false;
}

std::vector<std::string> FileArguments(int argc, char** argv) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Only the first "--" is dropped: "a.qimpf -- -b.qimpf --" gives "a.qimpf", "-b.qimpf" and
        // "--".
        if (!optionsEnded && a == "--")
            optionsEnded = true;
        else if (optionsEnded || !IsOption(a))
            files.emplace_back(a);
    }
    return files;
}

std::string AbsoluteFilePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    // With a null buffer getcwd allocates the result itself, hence the free below. If it fails,
    // the path goes back still relative.
    char* here = ::getcwd(nullptr, 0);
    if (!here)
        return path;
    std::string absolute = here;
    std::free(here);
    // The folder ends in a slash only at the root: "/" and "a.qimpf" give "/a.qimpf".
    return absolute + (absolute.back() == '/' ? "" : "/") + path;
}

} // namespace quorvane::gui
