// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ExportDestination.h"

#include "core/platform/Files.h"
#include "core/platform/Journal.h"

namespace quorvane {

namespace {

// The path as the system names it: the real folder and the name in it; the path as given when
// its folder does not exist.
std::string RealPath(const std::string& path) {
    const std::string target = WriteTargetPath(path);
    // Only the folder is resolved, because the file to export need not exist yet; its name is then
    // put back behind the folder.
    const std::string folder = RealFolder(ParentFolder(target));
    return folder.empty() ? target : folder + NameInFolder(target);
}

} // namespace

std::optional<std::string> ExportDestinationProblem(const Installation& installation,
                                                    const std::string& settingsFile,
                                                    const std::string& destination) {
    const std::string real = RealPath(destination);
    auto refused = [&](const std::string& what) {
        return "Cannot export to \"" + destination + "\": it is " + what +
               ", which the export would replace.";
    };
    const std::string sets = RealFolder(installation.SetsDir());
    // RealFolder's result ends in a slash, so a folder that merely begins with the same letters
    // does not match. For "/q/Sets/" and "/q/Sets/Rain/a.txt" the rest is "Rain/a.txt" and the
    // message names "Rain"; without a slash in the rest, the whole rest is named.
    if (!sets.empty() && real.size() > sets.size() && real.compare(0, sets.size(), sets) == 0) {
        const std::string rest = real.substr(sets.size());
        return refused("a file of the set \"" + rest.substr(0, rest.find('/')) + "\"");
    }
    // Both sides go through RealPath, so two routes to one file compare equal.
    if (real == RealPath(installation.SetsIndexFile()))
        return refused("the set index");
    if (!settingsFile.empty() && real == RealPath(settingsFile))
        return refused("the window settings file");
    const std::string dir = RealFolder(installation.Dir);
    // The store's names are reserved only directly in the installation folder; the same name in
    // another folder passes.
    if (!dir.empty() && ParentFolder(real) == dir && IsStoreName(NameInFolder(real)))
        return refused("a file Quorvane keeps for its own use");
    return std::nullopt;
}

} // namespace quorvane
