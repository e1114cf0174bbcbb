// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"
#include "cli/StandardStreams.h"

#include "core/authoring/CheckSet.h"
#include "core/authoring/DeleteSet.h"
#include "core/platform/Files.h"
#include "core/platform/FolderTrash.h"
#include "core/platform/JsonText.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"
#include "core/setstore/SetLoading.h"

#include <cstdio>
#include <memory>

namespace quorvane::cli {

namespace {

// Registers the sets, sections, check and delete commands and carries them out. AddSetCommands
// binds each command's options to an argument struct that its callback shares, so parsing fills
// the struct before the matching Run function reads it. Each Run function finds the installation
// from --dir, leaves the work on the set files to the core functions and builds its whole output
// as one string for a single Print. Failures leave as exceptions, and one thrown before that Print
// leaves standard output empty.
struct SetsArgs {
    std::string Dir;
    bool Json = false;
};

// Shared by sections, check and delete. Only sections registers --json, so Json keeps its default
// of false for the other two, which do not read it.
struct SectionsArgs {
    std::string Set;
    std::string Dir;
    bool Json = false;
};

void RunSets(const SetsArgs& args) {
    const std::vector<std::string> names = ReadSetIndex(InstallationFor(args.Dir).SetsIndexFile());
    std::string out;
    if (args.Json) {
        // The empty string doubles as the mark for the first name: Fables and Noir give ["Fables"
        // and then ,"Noir" before the closing bracket. With no names nothing has opened the array,
        // so the line below writes both brackets.
        for (const std::string& name : names)
            out += (out.empty() ? "[" : ",") + JsonString(name);
        out += out.empty() ? "[]\n" : "]\n";
    } else {
        for (const std::string& name : names)
            out += name + "\n";
    }
    Print(out);
}

// The position in names is the section number, and the same number asks the record whether the
// section holds people, so both arguments must come from the same LoadSet call.
std::string SectionsJson(const std::string& set, const std::vector<std::string>& names,
                         const TSetsRecord& record) {
    std::string out = "{\"set\":" + JsonString(set) + ",\"sections\":[";
    for (size_t i = 0; i < names.size(); ++i)
        out += std::string(i == 0 ? "" : ",") + "{\"number\":" + std::to_string(i) +
               ",\"name\":" + JsonString(names[i]) +
               ",\"people\":" + (record.Options.NotPerson(static_cast<int32_t>(i)) ? "false" : "true") + "}";
    out += "],\"options\":{";
    // The comma cannot depend on out being empty, as it does in RunSets, because out already holds
    // the sections. Clearing the flag only when a pair is written keeps a skipped empty value from
    // leaving a stray comma.
    bool first = true;
    for (const auto& [key, value] : SetOptionValues(record.Options))
        if (!value.empty()) {
            out += (first ? "" : ",") + JsonString(key) + ":" + JsonString(value);
            first = false;
        }
    return out + "}}\n";
}

void RunSections(const SectionsArgs& args) {
    const std::string setsDir = InstallationFor(args.Dir).SetsDir();
    const std::string definition = SetDefinitionPath(setsDir, args.Set);
    // Tested before loading, so that a mistyped set name is reported as an error on its definition
    // file's path.
    if (!FileExists(definition))
        throw OpenError(definition);
    TSetsRecord record;
    // The section names come back in the result, while the options are read from record after this
    // call.
    const LoadSetResult loaded = LoadSet(setsDir, definition, record);
    if (args.Json) {
        Print(SectionsJson(args.Set, loaded.SectionNames, record));
        return;
    }
    std::string out;
    for (size_t i = 0; i < loaded.SectionNames.size(); ++i) {
        // The columns are split by tabs, for instance 3, TAB, name, and a third column only for
        // things. The completion scripts cut the name out between the tabs, so a change here must
        // be made in both templates too.
        out += std::to_string(i) + "\t" + loaded.SectionNames[i];
        if (record.Options.NotPerson(static_cast<int32_t>(i)))
            out += "\t(not people)";
        out += "\n";
    }
    // A set without options prints only its sections, as it always did.
    if (!record.Options.IsDefault()) {
        // The leading newline makes a blank line before the options. The completion scripts stop
        // reading there; without it they would go on into the option lines.
        out += std::string("\n[") + kOptionsSection + "]\n";
        for (const auto& [key, value] : SetOptionValues(record.Options))
            if (!value.empty())
                out += key + "=" + value + "\n";
    }
    Print(out);
}

// Prints one line for each problem, or nothing when there are none, in which case it returns
// normally.
void RunCheck(const SectionsArgs& args) {
    const std::string setsDir = InstallationFor(args.Dir).SetsDir();
    const std::string definition = SetDefinitionPath(setsDir, args.Set);
    if (!FileExists(definition))
        throw OpenError(definition);
    std::string out;
    const std::vector<SetProblem> problems = CheckSavedSet(setsDir, definition);
    for (const SetProblem& p : problems)
        out += FormatSetProblem(p) + "\n";
    // Printed before the throw below, since the exception carries only the exit code 1 and not the
    // problems.
    Print(out);
    if (!problems.empty())
        throw CLI::RuntimeError(1);
}

// Unlike the reading commands this one asks for a writable installation. The trash object lives on
// this stack frame and is lent to DeleteSet by pointer for the length of the call.
void RunDelete(const SectionsArgs& args) {
    const Installation installation = WritableInstallationFor(args.Dir);
    DesktopTrash trash(HomeTrashDir());
    const DeleteSetOutcome outcome = DeleteSet(installation, args.Set, &trash);
    // Every result other than Deleted ends here as an error on the definition path. The test must
    // stay ahead of the message below, which dereferences outcome.Deleted.
    if (outcome.Result != DeleteSetResult::Deleted)
        throw OpenError(SetDefinitionPath(installation.SetsDir(), args.Set));
    Print("Deleted the set \"" + outcome.Deleted->Name + "\": its folder is now in " +
          DeletedSetPlace(*outcome.Deleted) + "\n");
}

// The parser keeps a reference to set and writes to it later, so the string must outlive this
// call; callers pass a field of their shared struct.
CLI::Option* AddSetOption(CLI::App& cmd, std::string& set) {
    return cmd.add_option("--set", set, "the set (its folder Sets/NAME holds NAME.set)")
        ->type_name("NAME")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) {
                // For CLI11 an empty string means the value is accepted and any other text is the
                // error message. The check runs while parsing, before a callback builds a path
                // from the name.
                return IsBareName(name) ? std::string() : "\"" + name + "\" is not a set name";
            },
            "", "SetName"));
}

} // namespace

void AddSetCommands(CLI::App& app) {
    // The options refer to fields of this struct and parsing happens after this function has
    // returned. The callback's copy of the pointer keeps the struct alive until then.
    auto setsArgs = std::make_shared<SetsArgs>();
    CLI::App* sets = app.add_subcommand("sets", "List the set index: the names of the sets, one a line.");
    AddDirOption(*sets, setsArgs->Dir);
    sets->add_flag("--json", setsArgs->Json, "print one JSON array of the names instead (see below)");
    sets->footer("With --json: one line holding a JSON array of strings, the set names in the order of\n"
                 "sets_info.sets, e.g. [\"Fables\",\"Noir\"]. JSON output is UTF-8: names that are not\n"
                 "valid UTF-8 are read as Windows-1252, as the window shows them.\n\n"
                 "Examples:\n  quorvane-cli sets\n  quorvane-cli sets --json");
    sets->callback([setsArgs] { RunSets(*setsArgs); });

    auto args = std::make_shared<SectionsArgs>();
    CLI::App* sections = app.add_subcommand(
        "sections", "List the sections of a set: number, TAB, name, one a line; then the set's options.");
    AddSetOption(*sections, args->Set);
    AddDirOption(*sections, args->Dir);
    sections->add_flag("--json", args->Json, "print one JSON object instead (see below)");
    // This help spells out the keys and the layout that SectionsJson writes, so the two have to
    // change together.
    sections->footer(
        "The numbers and the names are what generate --sections and --reroll take. A section\n"
        "whose entries are things, not people, is marked \"(not people)\"; the set's own\n"
        "options, if it has any, follow under \"[Options]\" as in its set file.\n\n"
        "With --json: one line holding one JSON object (UTF-8, as for sets --json):\n"
        "  {\"set\": NAME,\n"
        "   \"sections\": [{\"number\": 0, \"name\": NAME, \"people\": true|false}, ...],\n"
        "   \"options\": {KEY: VALUE, ...}}\n"
        "\"people\" is false for a section marked \"(not people)\"; \"options\" holds the\n"
        "set's [Options] keys with a value, {} for a set without options.\n\n"
        "Examples:\n  quorvane-cli sections --set Noir\n  quorvane-cli sections --set Noir --json");
    sections->callback([args] { RunSections(*args); });

    // A struct of its own, though of the same type, so that check and sections do not write to the
    // same fields.
    auto checkArgs = std::make_shared<SectionsArgs>();
    CLI::App* check = app.add_subcommand(
        "check",
        "Check a set's templates: one problem a line, \"list:line: message\"; exit 1 when any is found.");
    AddSetOption(*check, checkArgs->Set);
    AddDirOption(*check, checkArgs->Dir);
    check->footer(
        "Reports every unknown list name, loop, template nested too deep, reference that can read\n"
        "as empty, bad dice and list that cannot be read. The line is counted from 1 in the list's\n"
        "file (0: the list as a whole). A set without Templates=1 has nothing to check.\n\n"
        "Example:\n  quorvane-cli check --set Noir");
    check->callback([checkArgs] { RunCheck(*checkArgs); });

    auto deleteArgs = std::make_shared<SectionsArgs>();
    CLI::App* remove = app.add_subcommand(
        "delete", "Delete a set: its whole folder goes to the trash and its line leaves the set index.");
    AddSetOption(*remove, deleteArgs->Set);
    AddDirOption(*remove, deleteArgs->Dir);
    remove->footer("The folder goes to the desktop's trash, where a file manager can restore it. Where\n"
                   "there is no trash, or it lies on another drive, the folder goes to \"Deleted sets\"\n"
                   "in the installation folder instead. Prints where it went.\n\n"
                   "Example:\n  quorvane-cli delete --set Noir");
    remove->callback([deleteArgs] { RunDelete(*deleteArgs); });
}

} // namespace quorvane::cli
