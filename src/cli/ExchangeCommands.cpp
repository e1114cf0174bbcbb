// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"

#include "core/exchange/ExportDestination.h"
#include "core/exchange/ExportSavedSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/SetFiles.h"

#include <iostream>
#include <memory>

namespace quorvane::cli {

namespace {

// Adds the import and export subcommands and carries them out. The parser fills an options struct,
// then the subcommand's callback hands it to RunImport or RunExport, which finds the installation
// from Dir and calls the exchange code. Failures leave as QuorvaneError with a message for the
// user, and a line on standard output is written only on success.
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
    // Built up front because two places report it: the check below, and the FileMissing outcome,
    // for a file that is gone by the time ImportSet looks for it.
    const std::string missing = "There is no exchange file \"" + o.File + "\".";
    if (!FileExists(o.File))
        throw QuorvaneError(missing);
    // The callback answers whether an existing set may be replaced. It ignores the name it is
    // given and returns the flag, so the command never stops to ask.
    const ImportResult r =
        ImportSet(o.File, InstallationFor(o.Dir), [&](const std::string&) { return o.Replace; });
    switch (r.Outcome) {
    case ImportResult::Status::FileMissing:
        throw QuorvaneError(missing);
    // Without --replace the callback above answers false, and a refused replacement becomes an
    // error here rather than a quiet success.
    case ImportResult::Status::Declined:
        throw QuorvaneError("A set named \"" + r.SetName +
                            "\" already exists. Nothing was imported; use --replace to replace its lists "
                            "with the imported ones.");
    case ImportResult::Status::Imported:
        std::cout << "Imported the set \"" << r.SetName << "\" from " << r.FileName << ".";
        // A name already in the index is no failure: the set was still imported, so only the
        // message gets longer.
        if (!r.AddedToIndex)
            std::cout << " The set index already listed it.";
        std::cout << '\n';
        break;
    }
}

void RunExport(const ExportOptions& o) {
    // Checked first, because the name becomes part of a path in SetDefinitionPath; a name such as
    // "a/b" has to be refused before that.
    if (!IsBareName(o.SetName))
        throw QuorvaneError("\"" + o.SetName +
                            "\" is not a set name: a set name is not empty, holds none of \"\\\", "
                            "\"/\" and \":\", and is neither \".\" nor \"..\".");
    const Installation inst = InstallationFor(o.Dir);
    // A returned value is the text of the objection, and an empty one means the destination can be
    // used. Asking before the lock is taken and before ExportSavedSet runs means a refused
    // destination is never written to.
    if (auto problem = ExportDestinationProblem(inst, SettingsFileFor(o.Dir), o.File))
        throw QuorvaneError(*problem);
    {
        // Read as one whole set: no writer changes it while its lists are streamed out.
        const InstallationLock lock(inst.Dir, InstallationLock::Mode::Shared);
        const std::string definition = SetDefinitionPath(inst.SetsDir(), o.SetName);
        // Tested while the lock is held, so that a writer respecting the lock cannot remove the
        // set between this check and the export.
        if (!FileExists(definition))
            throw QuorvaneError("There is no set named \"" + o.SetName + "\": the file \"" + definition +
                                "\" does not exist.");
        ExportSavedSet(o.File, inst.SetsDir(), definition);
    }
    // The block above has ended, so the lock is already released when this is printed.
    std::cout << "Exported the set \"" << o.SetName << "\" to " << o.File << ".\n";
}

} // namespace

void AddExchangeCommands(CLI::App& app) {
    // The options are shared because the parser keeps references to their fields and fills them
    // after this function has returned. The callback's copy of the pointer keeps them alive as
    // long as the subcommand; a local struct would be gone by then.
    auto imp = std::make_shared<ImportOptions>();
    CLI::App* importCmd = app.add_subcommand("import", "Import an exchange file (.qimpf) as a set.");
    importCmd->footer(
        "Writes the set's folder under Sets/ with its definition file and list files, and adds its "
        "name to sets_info.sets unless an equal name is listed. Every name in the file is checked "
        "first; a refused file writes nothing.\n\nExamples:\n  quorvane-cli import fables.qimpf\n"
        "  quorvane-cli --dir ~/Quorvane import --replace fables.qimpf");
    importCmd->add_option("FILE", imp->File, "The exchange file to import.")->type_name("")->required();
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
        "`quorvane-cli import` or the Set Importer reads. A file already at FILE is replaced.\n\n"
        "Example:\n  quorvane-cli export --set Fantasy fantasy.qimpf");
    exportCmd->add_option("--set", exp->SetName, "Name of the set, as listed in sets_info.sets.")
        ->type_name("NAME")
        ->required();
    exportCmd->add_option("FILE", exp->File, "The exchange file to write.")->type_name("")->required();
    AddDirOption(*exportCmd, exp->Dir);
    // Runs once the command line has been parsed, so SetName and File, both required, have been
    // given by then.
    exportCmd->callback([exp] { RunExport(*exp); });
}

} // namespace quorvane::cli
