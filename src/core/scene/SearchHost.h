// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvane {

// The web search service of the report's search links: "http://" + host + "/search?q=" + query.
inline constexpr char kDefaultSearchHost[] = "www.bing.com";

// The window settings file beside the executables (the window's executable path + ".config").
inline constexpr char kWindowSettingsFileName[] = "quorvane.config";

// The host lives in a section of its own, so that section "Main" keeps only the window's keys.
inline constexpr char kSearchHostSection[] = "Links";
inline constexpr char kSearchHostKey[] = "SearchHost";

// The host set in the window settings file at settingsFile; kDefaultSearchHost when the file,
// the key or its value is missing. QuorvaneError when the file exists but cannot be read.
std::string ReadSearchHost(const std::string& settingsFile);

} // namespace quorvane
