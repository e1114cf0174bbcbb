// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"
#include "cli/StandardStreams.h"

#include "core/exchange/ExportDestination.h"
#include "core/exchange/ExportSavedSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetFiles.h"

#include <iostream>
#include <memory>
#include <optional>

namespace quorvane::cli {

namespace {

struct ImportOptions {
    std::string File;
    bool Replace = false;
    std::string Dir;
};

struct ExportOptions {
    std::string SetName;
    std::string File;
    std::string Dir;
};

void RunImport(const ImportOptions& o) {
    // Built up front because a missing file can show in two places: in the check below, or in
    // ImportSet's result if the file goes away in between.
    const std::string missing = "There is no exchange file \"" + o.File + "\".";
    const bool fromInput = o.File == kStandardStream;
    std::optional<ScratchFile> input;
    // ImportSet reads from a path, so standard input is first stored in a scratch file. The
    // optional lives to the end of the function, which keeps that file's object alive during the
    // import, and it stays empty for an ordinary file.
    if (fromInput) {
        input.emplace();
        input->FillFromStandardInput();
    } else if (!FileExists(o.File)) {
        throw QuorvaneError(missing);
    }
    const std::string& path = fromInput ? input->Path() : o.File;
    // The callback decides about replacing an existing set. There is nobody to ask on the command
    // line, so it ignores the name and answers with the --replace flag; without the flag the
    // result is Declined.
    ImportResult r =
        ImportSet(path, WritableInstallationFor(o.Dir), [&](const std::string&) { return o.Replace; });
    // Otherwise the message below would name the scratch file, which means nothing to the user.
    if (fromInput)
        r.FileName = "standard input";
    // The first two outcomes leave by exception, so the success message is printed only for a set
    // that was imported.
    switch (r.Outcome) {
    case ImportResult::Status::FileMissing:
        throw QuorvaneError(missing);
    case ImportResult::Status::Declined:
        throw QuorvaneError("A set named \"" + r.SetName +
                            "\" already exists. Nothing was imported; use --replace to replace its lists "
                            "with the imported ones.");
    case ImportResult::Status::Imported:
        std::cout << "Imported the set \"" << r.SetName << "\" from " << r.FileName << ".";
        if (!r.AddedToIndex)
            std::cout << " The set index already listed it.";
        std::cout << '\n';
        break;
    }
}

void RunExport(const ExportOptions& o) {
    // The name becomes part of a path below, so separators and ".." are refused before any path is
    // built from it.
    if (!IsBareName(o.SetName))
        throw QuorvaneError("\"" + o.SetName +
                            "\" is not a set name: a set name is not empty, holds none of \"\\\", "
                            "\"/\" and \":\", and is neither \".\" nor \"..\".");
    const Installation inst = InstallationFor(o.Dir);
    const bool toOutput = o.File == kStandardStream;
    // The destination is checked before the set is read. Standard output has no destination path
    // to check, so it counts as free of problems.
    if (auto problem =
            toOutput ? std::nullopt : ExportDestinationProblem(inst, SettingsFileFor(o.Dir), o.File))
        throw QuorvaneError(*problem);
    // Standard output gets the file only once it is whole, as a file would.
    std::optional<ScratchFile> output;
    if (toOutput)
        output.emplace();
    const std::string& destination = toOutput ? output->Path() : o.File;
    {
        // Read as one whole set: no writer changes it while its lists are streamed out.
        const InstallationLock lock(inst.Dir, InstallationLock::Mode::Shared);
        // The definition is looked up under the same lock that covers the export, so the answer
        // still holds when the lists are read.
        const std::string definition = SetDefinitionPath(inst.SetsDir(), o.SetName);
        if (!FileExists(definition))
            throw QuorvaneError("There is no set named \"" + o.SetName + "\": the file \"" + definition +
                                "\" does not exist.");
        ExportSavedSet(destination, inst.SetsDir(), definition);
    }
    // The lock ended with the block above, so a slow reader at the other end of a pipe does not
    // hold up writers. No success message follows here, as it would end up inside the exchange
    // file.
    if (toOutput)
        CopyFileToStandardOutput(destination);
    else
        std::cout << "Exported the set \"" << o.SetName << "\" to " << o.File << ".\n";
}

} // namespace

void AddExchangeCommands(CLI::App& app) {
    // Shared with the callback, which runs after this function has returned; the options write
    // into the same object.
    auto imp = std::make_shared<ImportOptions>();
    CLI::App* importCmd = app.add_subcommand("import", "Import an exchange file (.qimpf) as a set.");
    importCmd->footer(
        "Writes the set's folder under Sets/ with its definition file and list files, and adds its "
        "name to sets_info.sets unless an equal name is listed. Every name in the file is checked "
        "first; a refused file writes nothing. FILE \"-\" reads the exchange file from standard "
        "input.\n\nExamples:\n  quorvane-cli import fables.qimpf\n"
        "  quorvane-cli --dir ~/Quorvane import --replace fables.qimpf\n"
        "  ssh desk quorvane-cli export --set Fables - | quorvane-cli import -");
    importCmd->add_option("FILE", imp->File, "The exchange file to import; - for standard input.")
        ->type_name("")
        ->required();
    importCmd->add_flag(
        "--replace", imp->Replace,
        "Replace the lists of a set of the same name. Without it such an import is refused and "
        "nothing is written.");
    AddDirOption(*importCmd, imp->Dir);
    importCmd->callback([imp] { RunImport(*imp); });

    auto exp = std::make_shared<ExportOptions>();
    CLI::App* exportCmd = app.add_subcommand("export", "Export a set into an exchange file (.qimpf).");
    exportCmd->footer(
        "Writes the set's definition and every list as saved on disk into one file, which "
        "`quorvane-cli import` or the Set Importer reads. A file already at FILE is replaced. FILE "
        "\"-\" writes the exchange file to standard output, once it is whole, and nothing else.\n\n"
        "Examples:\n  quorvane-cli export --set Fantasy fantasy.qimpf\n"
        "  quorvane-cli export --set Fantasy - | gzip > fantasy.qimpf.gz");
    exportCmd->add_option("--set", exp->SetName, "Name of the set, as listed in sets_info.sets.")
        ->type_name("NAME")
        ->required();
    exportCmd->add_option("FILE", exp->File, "The exchange file to write; - for standard output.")
        ->type_name("")
        ->required();
    AddDirOption(*exportCmd, exp->Dir);
    exportCmd->callback([exp] { RunExport(*exp); });
}

} // namespace quorvane::cli
