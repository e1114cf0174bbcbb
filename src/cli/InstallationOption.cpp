// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/InstallationOption.h"

#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SearchHost.h"

#include <iostream>

namespace quorvane::cli {

namespace {

// Decides which installation a command works on. Both --dir options are built by DirOption, one
// bound to the static string here and one to the command's own string; InstallationFor and
// SettingsFileFor then apply the same order of choice to them, so both must change together.
std::string& GlobalDir() {
    static std::string dir;
    return dir;
}

// dir is bound by reference and must outlive the parse.
CLI::Option* DirOption(CLI::App& app, std::string& dir) {
    return app
        .add_option("--dir", dir,
                    "installation folder that holds Sets/ and sets_info.sets (default: the one "
                    "`quorvane-cli where` shows)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& d) { return DirectoryExists(d) ? std::string() : "no folder \"" + d + "\""; }, "",
            "Folder"));
}

// The window's installation made ready once: the writer's folders filled, or, where they
// cannot be, what can be read instead and why.
const ReadableLayout& Prepared() {
    static const ReadableLayout prepared = PrepareUserDataForReading(ProgramLayout());
    return prepared;
}

// The program's start on an installation: an interrupted change is finished or undone once,
// and one that cannot be is said once; the command goes on and reads what is there. The
// installed defaults are only ever read.
Installation Started(Installation installation, bool installedDefaults = false) {
    static bool started = false;
    if (!started && !installedDefaults) {
        started = true;
        const std::string problem = RecoverInstallation(installation.Dir);
        if (!problem.empty())
            std::cerr << problem << '\n';
    }
    return installation;
}

} // namespace

void AddGlobalDirOption(CLI::App& app) {
    DirOption(app, GlobalDir());
}

void AddDirOption(CLI::App& command, std::string& dir) {
    DirOption(command, dir);
}

InstallationLayout ProgramLayout() {
    return ResolveInstallation(ExecutableDirectory(), kProgramName);
}

Installation InstallationFor(const std::string& commandDir) {
    const std::string& dir = commandDir.empty() ? GlobalDir() : commandDir;
    if (!dir.empty())
        return Started(Installation{dir.back() == '/' ? dir : dir + "/"});
    const InstallationLayout& layout = Prepared().Layout;
    return Started(Installation{layout.DataDir, layout.PagesDir}, Prepared().FromDefaults);
}

Installation WritableInstallationFor(const std::string& commandDir) {
    const std::string& dir = commandDir.empty() ? GlobalDir() : commandDir;
    if (dir.empty() && !Prepared().Problem.empty())
        throw QuorvaneError(Prepared().Problem);
    return InstallationFor(commandDir);
}

std::string SettingsFileFor(const std::string& commandDir) {
    const std::string& dir = commandDir.empty() ? GlobalDir() : commandDir;
    if (dir.empty())
        return Prepared().Layout.SettingsFile;
    return (dir.back() == '/' ? dir : dir + "/") + kWindowSettingsFileName;
}

} // namespace quorvane::cli
