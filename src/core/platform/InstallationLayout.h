// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvane {

inline constexpr char kSetIndexFileName[] = "sets_info.sets";
// The window program: its settings file and start page are named after it.
inline constexpr char kProgramName[] = "quorvane";

enum class InstallationMode { Portable, Installed };

// Where the window and quorvane-cli find their files; every folder ends with "/".
struct InstallationLayout {
    InstallationMode Mode = InstallationMode::Portable;
    std::string ProgramDir;
    // The writer's sets and set index: the installation folder.
    std::string DataDir;
    std::string SettingsFile;
    // The start page and help/; read-only when installed.
    std::string PagesDir;
    std::string StartPage;
    // Installed: what a first start copies into DataDir and SettingsFile. Portable: empty.
    std::string DefaultDataDir;
    std::string DefaultSettingsFile;
};

// An environment variable, nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// Everything in programDir; the settings file and start page are named after the program
// (programName + ".config", + ".html").
InstallationLayout PortableLayout(const std::string& programDir,
                                  const std::string& programName = kProgramName);

// Portable when programDir holds the set index and is writable. Otherwise installed: the
// writer's data in $XDG_DATA_HOME/quorvane/ and the settings in $XDG_CONFIG_HOME/quorvane/
// (defaults below $HOME), the default data and pages in programDir when it holds the set
// index, else in <programDir>/../share/quorvane-defaults/, a folder of its own
// so that no prefix (~/.local) makes it the writer's data folder.
InstallationLayout ResolveInstallation(const std::string& programDir,
                                       const std::string& programName = kProgramName,
                                       const EnvironmentLookup& environment = ProcessEnvironment);

// Installed mode: copies the default settings file when the writer has none, and, while the
// writer's data folder has no set index (the first start, or an interrupted one), every
// default set file that is missing there, the set index last. A writer's existing file is
// never replaced, and once the index exists nothing is copied again, so deleted sets stay
// deleted. Portable mode: nothing. QuorvaneError naming the file when a copy fails.
void PrepareUserData(const InstallationLayout& layout);

// The layout to read from, and why changes cannot be kept in it.
struct ReadableLayout {
    InstallationLayout Layout;
    // Empty when the writer's folders are in place and writable; else the plain reason, which
    // names the file or folder and the system's reason ("Read-only file system").
    std::string Problem;
    // True when the sets are read from the installed defaults, the writer having none.
    bool FromDefaults = false;
};

// PrepareUserData for a program that must work on a read-only or full home: when the writer's
// folders cannot be filled or written, the layout reads the installed defaults for what the
// writer lacks (the sets while there is no set index, the settings file while there is none)
// and Problem says why. Nothing is written then, and nothing of the writer's is replaced.
ReadableLayout PrepareUserDataForReading(const InstallationLayout& layout);
// What the window says once when readable.Problem is not empty.
std::string CannotSaveMessage(const ReadableLayout& readable);

} // namespace quorvane
