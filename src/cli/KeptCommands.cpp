// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SearchHost.h"
#include "core/session/KeptScenes.h"
#include "core/session/SceneSession.h"
#include "core/setstore/SetFiles.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <string>

namespace quorvane::cli {

namespace {

// Registers two subcommands, one printing the kept scenes of a set and one adding the scene of a
// code to them. AddKeptCommands binds the options to an argument struct, and the parser's callback
// later hands the filled struct to RunKept or RunKeep. Listing takes its folder from
// InstallationFor, so it still works where the default folders can only be read; keeping goes
// through WritableInstallationFor, which throws before a session is opened. Warnings and the count
// of unreadable parts go to standard error, apart from the printed result.
struct KeptArgs {
    std::string Set;
    std::string Dir;
    std::string Format = "text";
};

struct KeepArgs {
    std::string Code;
    std::string Note;
    std::string Dir;
};

// Gives minutes in local time, such as "2031-05-04 09:30". That is 16 characters and a terminator,
// well within the 32 bytes; strftime returns 0 when a text does not fit, and the result is then
// empty.
std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) ? text : "";
}

// The note's lines indented under its scene.
std::string Indented(const std::string& note) {
    std::string out;
    size_t start = 0;
    // The test is <= so that the piece after the last newline is written too, even when empty:
    // "a\nb" gives two indented lines, "a\n" gives "  a" and a line of two spaces. At start ==
    // size, substr is still valid and returns an empty string.
    while (start <= note.size()) {
        size_t end = note.find('\n', start);
        if (end == std::string::npos)
            end = note.size();
        out += "  " + note.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out;
}

void RunKept(const KeptArgs& args) {
    const Installation installation = InstallationFor(args.Dir);
    const KeptScenesFile file = ReadKeptScenes(installation);
    const bool markdown = args.Format == "markdown";
    std::string out;
    size_t unreadable = 0;
    // Newest first, as the window's panel shows them.
    for (auto part = file.Scenes.rbegin(); part != file.Scenes.rend(); ++part) {
        // This comes before the test of the set name, so the count covers unreadable parts of the
        // whole file, whichever set was asked for.
        if (!part->Readable) {
            ++unreadable;
            continue;
        }
        if (!SameName(part->SetName, args.Set))
            continue;
        if (markdown) {
            // A newline is added only where the raw text lacks one, so the next scene starts on
            // its own line and the text is otherwise unchanged.
            out += part->Raw.empty() || part->Raw.back() == '\n' ? part->Raw : part->Raw + "\n";
            continue;
        }
        // Testing the output instead of the loop position puts the blank line between printed
        // scenes only; skipped parts leave no gap.
        if (!out.empty())
            out += "\n";
        out += part->SetName + " " + part->Code + (part->When.empty() ? "" : ", kept " + part->When) + "\n";
        if (!part->Note.empty())
            out += Indented(part->Note);
        for (const KeptScene::Row& row : part->Rows) {
            // The value is converted first because an empty result also drops the space after the
            // colon: "Label:" instead of "Label: ".
            const std::string value = MarkdownCellText(row.Value, true);
            out += MarkdownCellText(row.Label, true) + ":" + (value.empty() ? "" : " " + value) + "\n";
        }
    }
    Print(out);
    if (unreadable > 0)
        std::cerr << unreadable << " part" << (unreadable == 1 ? "" : "s") << " of \""
                  << KeptScenesPath(installation)
                  << "\" could not be read as a kept scene; they are kept in the file as they are.\n";
}

void RunKeep(const KeepArgs& args) {
    const Installation installation = WritableInstallationFor(args.Dir);
    SceneSession session(installation, 0);
    // The same folder argument chooses the settings file and the installation, so the search host
    // comes from the settings that go with these sets.
    const SceneFromCode made = session.SceneOfCode(args.Code, ReadSearchHost(SettingsFileFor(args.Dir)));
    if (made.SetChanged)
        std::cerr << kSetChangedWarning << '\n';
    const KeepResult kept = KeepScene(installation, made.Scene, LocalTimeNow(), args.Note);
    Print(KeepMessage(kept, made.Scene.Recipe.SetName) + "\n");
}

} // namespace

void AddKeptCommands(CLI::App& app) {
    // Shared ownership is needed: the options write into these fields and the callback reads them
    // during parsing, after this function has returned. The lambda's copy of the pointer keeps the
    // struct alive until then.
    auto kept = std::make_shared<KeptArgs>();
    CLI::App* list =
        app.add_subcommand("kept", "Print the kept scenes of a set, newest first, with their notes.");
    list->add_option("--set", kept->Set, "the set whose kept scenes to print")->type_name("NAME")->required();
    // RunKept treats whatever is not "markdown" as text, so this check is what turns a misspelt
    // format into a command line error.
    list->add_option("--format", kept->Format, "text (default) or markdown, as in Kept scenes.md")
        ->type_name("F")
        ->check(CLI::IsMember({"text", "markdown"}).description(""));
    AddDirOption(*list, kept->Dir);
    list->footer(
        "The kept scenes live in \"Kept scenes.md\" beside the set index. text prints per scene the\n"
        "set's name and code, its note indented, then \"Label: value\" per row; markdown prints the\n"
        "scenes as the file holds them. A part of the file that is not a kept scene is counted on\n"
        "standard error and left as it is.\n\n"
        "Examples:\n  quorvane-cli kept --set Noir\n  quorvane-cli kept --set Noir --format markdown");
    list->callback([kept] { RunKept(*kept); });

    auto keep = std::make_shared<KeepArgs>();
    CLI::App* add = app.add_subcommand("keep", "Keep the scene of a code in Kept scenes.md, with a note.");
    add->add_option("--code", keep->Code, "the scene's code")->type_name("CODE")->required();
    add->add_option("--note", keep->Note, "a note kept under the scene's heading")->type_name("TEXT");
    AddDirOption(*add, keep->Dir);
    add->footer(
        "A scene whose code is kept already is not kept twice: the command says \"Already kept\".\n\n"
        "Example:\n  quorvane-cli keep --code 07PG-8085-15G3-XRH6-CVH8-R12E-DXMQ-400J-TR --note \"Opening\"");
    add->callback([keep] { RunKeep(*keep); });
}

} // namespace quorvane::cli
