// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvane::test {

// count numbered lines that start with stem, so lists of two sets never share an entry.
inline std::vector<std::string> Lines(const std::string& stem, size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(stem + " line " + std::to_string(i));
    return lines;
}

// A set of three sections, every list lines long: large enough that a kill lands inside its write.
inline SetContents MakeSet(const std::string& name, const std::string& stem, size_t lines = 3000) {
    SetContents set;
    set.SetName = name;
    set.NumberOfSets = 2;
    const char* details[3] = {"leads.txt", "sexual.txt", "places.txt"};
    for (int i = 0; i < 3; ++i) {
        set.DetailFilenames[i] = details[i];
        set.DetailLists[i] = Lines(stem + details[i], lines);
    }
    for (int i = 0; i <= 2; ++i) {
        set.SectionNames[i] = stem + " section " + std::to_string(i);
        set.SectionFilenames[i] = "s" + std::to_string(i) + ".txt";
        set.SectionLists[i] = Lines(stem + " s" + std::to_string(i), lines);
    }
    return set;
}

// The test folder's files by relative path; the content "<folder>" stands for an empty folder.
using State = FolderContents;

// Makes the test folder hold exactly state.
inline void Restore(const TempDir& dir, const State& state) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        std::filesystem::remove_all(e.path(), ec);
    for (const auto& [rel, bytes] : state) {
        if (bytes == "<folder>")
            dir.MakeDir(rel);
        else
            dir.Write(rel, bytes);
    }
}

} // namespace quorvane::test
