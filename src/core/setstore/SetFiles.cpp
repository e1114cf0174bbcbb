// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetFiles.h"

namespace quorvane {

std::string SetDirectory(const std::string& setsDir, const std::string& name) {
    return setsDir + name + "/";
}

std::string SetDefinitionPath(const std::string& setsDir, const std::string& name) {
    return SetDirectory(setsDir, name) + name + ".set";
}

} // namespace quorvane
