// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempDir.h"

#include <map>
#include <string>
#include <vector>

namespace quorvane::test {

// A hostile file content. Each one is a single document that carries the keys of every format
// ("[Main]" of a set definition, "[Import File]" of an exchange file, plain lines of a list),
// so that one table serves every reader.
struct HostileCase {
    std::string Name;
    std::string Bytes;
};

// The table, built once (some entries are megabytes).
const std::vector<HostileCase>& HostileCases();

// Every file below a folder with its size and a hash of its content, to show that nothing was
// touched.
std::map<std::string, std::string> Snapshot(const TempDir& dir);

// A small, valid installation below root + "inst/": the set "Fantasy" with two sections and
// its lists, the set index, and a decoy file beside the installation ("outside.txt").
struct SmallInstallation {
    explicit SmallInstallation(const TempDir& root);
    std::string Dir;     // root + "inst/"
    std::string SetsDir; // Dir + "Sets/"
    std::string SetDir;  // SetsDir + "Fantasy/"
};

} // namespace quorvane::test
