// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace quorvane::test {

// A temporary installation folder: Sets/ and the set index beside it, with the set files the
// core and the window tests write and read back.
struct SetFolder {
    TempDir Temp;

    // Writes Sets/<rel>, creating its folders.
    void WriteSetFile(const std::string& rel, const std::string& bytes) const;
    std::string ReadSetFile(const std::string& rel) const;
    bool SetFileExists(const std::string& rel) const;
    void WriteIndex(const std::vector<std::string>& names) const;
    std::string ReadIndex() const;

    // A set as the wizard lays it out: the definition file, the three detail lists (file names
    // and entries) and the sections, each (name, file name, entries).
    struct Section {
        std::string Name;
        std::string File;
        std::vector<std::string> Entries;
    };
    void WriteSet(const std::string& name, const std::vector<std::string>& detailFiles,
                  const std::vector<std::vector<std::string>>& detailEntries,
                  const std::vector<Section>& sections) const;

    // The set "Noir": detail lists m.txt, s.txt, p.txt and the sections Cops and Crooks.
    void WriteNoir() const;
};

} // namespace quorvane::test
