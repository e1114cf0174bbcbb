// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetFiles.h"

#include "core/platform/Files.h"

#include <sys/stat.h>

namespace quorvane {

// Checks names before they are stored in a definition file, and converts between an installation's
// folder, its sets folder and the paths of one set.
bool IsStorableName(std::string_view name) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    if (!IsBareName(name) || name.find('\0') != std::string_view::npos)
        return false;
    if (blank(name.front()) || blank(name.back()))
        return false;
    // A lone quote mark does not fail this test; a name in a matching pair does, as
    // TIniFile::ReadString would strip the pair.
    return !(name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
             name.back() == name.front());
}

Installation InstallationOfSetsDir(const std::string& setsDir) {
    // With Dir empty this is just "Sets/", so "/x/Sets/" gives the Dir "/x/".
    const std::string tail = Installation{}.SetsDir();
    if (setsDir.size() >= tail.size() &&
        setsDir.compare(setsDir.size() - tail.size(), tail.size(), tail) == 0)
        return Installation{setsDir.substr(0, setsDir.size() - tail.size())};
    return Installation{setsDir}; // not laid out as an installation: the folder itself holds the lock
}

std::string SetDirectory(const std::string& setsDir, const std::string& name) {
    return setsDir + name + "/";
}

std::string SetDefinitionPath(const std::string& setsDir, const std::string& name) {
    const std::string stem = SetDirectory(setsDir, name) + name;
    // An imported set's file is found by the spelling the import gives it, without comparing
    // names in the user's locale, which would load the collation rules for a plain look-up.
    struct stat st;
    const std::string imported = stem + kImportedSetFileExtension;
    if (::lstat((stem + kSetFileExtension).c_str(), &st) != 0 && ::lstat(imported.c_str(), &st) == 0)
        return imported;
    return stem + kSetFileExtension;
}

} // namespace quorvane
