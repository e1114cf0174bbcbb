// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetFiles.h"

namespace quorvane {

Installation InstallationOfSetsDir(const std::string& setsDir) {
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
    return SetDirectory(setsDir, name) + name + ".set";
}

} // namespace quorvane
