// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLayout.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvane {

namespace {

// An empty dir becomes "/", the root, which is why HomeDir and XdgDir test for empty values before
// calling this.
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Tries HOME, then the user database's entry for the real user id, then falls back to the root
// folder, so the result is never empty and ends with "/".
std::string HomeDir(const EnvironmentLookup& environment) {
    if (std::optional<std::string> home = environment("HOME"); home && !home->empty())
        return WithSlash(*home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return WithSlash(pw->pw_dir);
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string XdgDir(const EnvironmentLookup& environment, const char* variable, const char* fallback) {
    if (std::optional<std::string> value = environment(variable);
        value && !value->empty() && value->front() == '/')
        return WithSlash(*value);
    return HomeDir(environment) + fallback;
}

// Drops slashes at the end before looking for the parent: "/usr/bin/" gives "/usr/". The function
// of the same name in Files.h would return that path unchanged; a std::string argument selects
// this one because it needs no conversion to string_view.
std::string ParentFolder(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    const size_t slash = dir.rfind('/');
    return slash == std::string::npos ? std::string("./") : dir.substr(0, slash + 1);
}

bool WritableFolder(const std::string& dir) {
    return ::access(dir.c_str(), W_OK) == 0;
}

// Does nothing when the destination exists in any form, so a user's own file is never overwritten,
// and nothing when there is no source. Only a copy that was due and failed throws.
void CopyIfMissing(const std::string& from, const std::string& to) {
    if (PathExists(to) || !FileExists(from))
        return;
    if (!ForceDirectories(ExtractFilePath(to)))
        throw CreateError(to);
    WriteFileAtomic(to, ReadFileBytes(from));
}

// Regular files below dir, relative to it, in a fixed order.
std::vector<std::string> FilesBelow(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms keep this from throwing on file system errors: a dir that does not
    // exist sets ec at once and gives an empty list.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// An unset variable gives nothing, while one set to empty gives an empty string; the callers here
// treat both as absent.
std::optional<std::string> ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

// The default paths stay unset, since PrepareUserData returns at once in this mode and copies
// nothing.
InstallationLayout PortableLayout(const std::string& programDir, const std::string& programName) {
    InstallationLayout l;
    l.Mode = InstallationMode::Portable;
    l.ProgramDir = WithSlash(programDir);
    l.DataDir = l.ProgramDir;
    l.SettingsFile = l.ProgramDir + programName + ".config";
    l.PagesDir = l.ProgramDir;
    l.StartPage = l.ProgramDir + programName + ".html";
    return l;
}

// Portable needs both the set index beside the program and a folder that can be written; anything
// else is Installed. For a program in "/usr/bin" without an index, the defaults are then looked
// for in "/usr/share/quorvane-defaults/".
InstallationLayout ResolveInstallation(const std::string& programDir, const std::string& programName,
                                       const EnvironmentLookup& environment) {
    const std::string dir = WithSlash(programDir);
    const bool holdsIndex = FileExists(dir + kSetIndexFileName);
    if (holdsIndex && WritableFolder(dir))
        return PortableLayout(dir, programName);

    InstallationLayout l;
    l.Mode = InstallationMode::Installed;
    l.ProgramDir = dir;
    // A read-only portable folder still supplies the defaults a first start copies.
    l.DefaultDataDir = holdsIndex ? dir : ParentFolder(dir) + "share/quorvane-defaults/";
    l.DefaultSettingsFile = l.DefaultDataDir + programName + ".config";
    l.PagesDir = l.DefaultDataDir;
    l.StartPage = l.PagesDir + programName + ".html";
    // With HOME "/home/u" and no XDG variables, the data goes to "/home/u/.local/share/quorvane/"
    // and the settings below "/home/u/.config/quorvane/".
    l.DataDir = XdgDir(environment, "XDG_DATA_HOME", ".local/share/") + "quorvane/";
    l.SettingsFile =
        XdgDir(environment, "XDG_CONFIG_HOME", ".config/") + "quorvane/" + programName + ".config";
    return l;
}

void PrepareUserData(const InstallationLayout& layout) {
    if (layout.Mode != InstallationMode::Installed)
        return;
    // Done before the index is looked at, so a missing settings file is supplied again even when
    // the user's sets are already in place.
    CopyIfMissing(layout.DefaultSettingsFile, layout.SettingsFile);
    // Settings are written at close even when no default was shipped.
    if (!ForceDirectories(ExtractFilePath(layout.SettingsFile)))
        throw CreateError(layout.SettingsFile);

    const std::string index = layout.DataDir + kSetIndexFileName;
    // The index marks a finished first start. From then on no default set is copied, so one the
    // user has deleted does not come back.
    if (PathExists(index))
        return;
    ForceDirectories(layout.DataDir); // a failure is told by the first copy into it
    for (const std::string& rel : FilesBelow(layout.DefaultDataDir + "Sets"))
        CopyIfMissing(layout.DefaultDataDir + "Sets/" + rel, layout.DataDir + "Sets/" + rel);
    // Last, so that a first start cut short is completed by the next one.
    CopyIfMissing(layout.DefaultDataDir + kSetIndexFileName, index);
}

// Turns a QuorvaneError from the preparation into Problem, then chooses paths that can at least be
// read. An empty Problem means the layout is returned unchanged and can be saved to.
ReadableLayout PrepareUserDataForReading(const InstallationLayout& layout) {
    ReadableLayout r{layout, {}, false};
    if (layout.Mode != InstallationMode::Installed)
        return r;
    try {
        PrepareUserData(layout);
        // Folders in place but not writable (a home mounted read-only) would fail only at the
        // first save.
        for (const std::string& folder : {layout.DataDir, ExtractFilePath(layout.SettingsFile)})
            if (::access(folder.c_str(), W_OK) != 0) {
                r.Problem = "The folder \"" + folder + "\" cannot be written: " + std::strerror(errno);
                break;
            }
    } catch (const QuorvaneError& e) {
        r.Problem = e.what();
    }
    if (r.Problem.empty())
        return r;
    // Sets and settings fall back separately: a user whose index exists keeps seeing their own
    // sets, even if the settings have to come from the defaults.
    if (!PathExists(layout.DataDir + kSetIndexFileName)) {
        r.Layout.DataDir = layout.DefaultDataDir;
        r.FromDefaults = true;
    }
    if (!PathExists(layout.SettingsFile))
        r.Layout.SettingsFile = layout.DefaultSettingsFile;
    return r;
}

// Meant for a layout whose Problem is not empty; the full stop after it is added here.
std::string CannotSaveMessage(const ReadableLayout& readable) {
    return "Changes cannot be saved: " + readable.Problem + ".\n\n" +
           (readable.FromDefaults ? "The installed sets are shown" : "Your sets are shown") +
           " and scenes can be drawn from them, but new sets, edits, imports, kept scenes and the "
           "window's settings are not kept until that folder can be written.";
}

} // namespace quorvane
