// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLayout.h"
#include "core/setstore/SetOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The set definition file's extension. An import writes it with a capital S, as imported sets
// have always been stored; every look-up of a set's files ignores letter case, so both spellings
// name the one file.
inline constexpr char kSetFileExtension[] = ".set";
inline constexpr char kImportedSetFileExtension[] = ".Set";

// A set holds at most this many sections (indexes 0 to 255).
inline constexpr int kMaxSections = 256;

// The installation folder (trailing "/": the writer's data folder, InstallationLayout::DataDir)
// and the paths below it. PagesDir holds help/ (empty: Dir).
struct Installation {
    std::string Dir;
    std::string PagesDir = {};
    std::string SetsDir() const { return Dir + "Sets/"; }
    std::string SetsIndexFile() const { return Dir + kSetIndexFileName; }
    std::string HelpPagesDir() const { return PagesDir.empty() ? Dir : PagesDir; }
};

// The installation whose SetsDir() is setsDir (which ends in "Sets/").
Installation InstallationOfSetsDir(const std::string& setsDir);

// SetsDir + name + "/"
std::string SetDirectory(const std::string& setsDir, const std::string& name);
// SetsDir + name + "/" + name + kSetFileExtension, or kImportedSetFileExtension when only a file
// of that exact spelling is there
std::string SetDefinitionPath(const std::string& setsDir, const std::string& name);

// True for a set or list file name that can name a file in the set's folder and that the
// definition file gives back unchanged: a bare name (IsBareName) without a NUL byte (the file
// system would end the name there), without blanks or control characters at either end and
// not enclosed in quotes (the definition file reads values trimmed of both).
bool IsStorableName(std::string_view name);

// The section of the set definition file (and of the exchange file) naming the helper lists:
// lists that entries of a template set draw from, which are neither sections nor details.
inline constexpr char kListsSection[] = "Lists";

struct HelperList {
    std::string Name;
    std::string Filename; // full path in a loaded set; the bare file name in the exchange file
    bool operator==(const HelperList&) const = default;
};

// A set's definition keys and lists as the set editor holds them; what export writes.
// Detail index 0 is the main lead, 1 the sexual situations, 2 the situations.
struct SetContents {
    std::array<std::vector<std::string>, 3> DetailLists;
    int32_t NumberOfSets = -1;
    std::array<std::string, 3> DetailFilenames; // full paths
    std::vector<std::vector<std::string>> SectionLists = std::vector<std::vector<std::string>>(kMaxSections);
    std::array<std::string, kMaxSections> SectionNames;
    std::array<std::string, kMaxSections> SectionFilenames; // full paths
    std::string SetFile;                                    // full path of the definition file
    std::string SetName;
    SetOptions Options;
    std::vector<HelperList> HelperLists;                 // full paths
    std::vector<std::vector<std::string>> HelperEntries; // one per helper list
};

} // namespace quorvane
