// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SearchHost.h"

#include "core/setstore/IniFile.h"

namespace quorvane {

// Looks up the search host with an empty fallback, so a missing key and a blank value take the
// same path to the default.
std::string ReadSearchHost(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    std::string host = ini.ReadString(kSearchHostSection, kSearchHostKey, "");
    return host.empty() ? std::string(kDefaultSearchHost) : host;
}

} // namespace quorvane
