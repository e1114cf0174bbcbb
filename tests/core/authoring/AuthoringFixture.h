// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvane::test {

// A temporary installation: Sets/ and the set index beside it.
struct Installation {
    TempDir Temp;
    std::string SetsDir = Temp / "Sets/";
    std::string IndexFile = Temp / "sets_info.sets";

    // Writes Sets/<rel>.
    void WriteSetFile(const std::string& rel, const std::string& bytes) const {
        Temp.Write("Sets/" + rel, bytes);
    }
    std::string ReadSetFile(const std::string& rel) const { return Temp.Read("Sets/" + rel); }
    bool SetFileExists(const std::string& rel) const { return Temp.Exists("Sets/" + rel); }
    void WriteIndex(const std::vector<std::string>& names) const {
        Temp.Write("sets_info.sets", CrLf(names));
    }
    std::string ReadIndex() const { return Temp.Read("sets_info.sets"); }

    // A set as the wizard lays it out: the definition file and its lists, each list a pair of
    // file name and entries; sections are (name, file name, entries).
    struct Section {
        std::string Name;
        std::string File;
        std::vector<std::string> Entries;
    };
    void WriteSet(const std::string& name, const std::vector<std::string>& detailFiles,
                  const std::vector<std::vector<std::string>>& detailEntries,
                  const std::vector<Section>& sections) const {
        std::string def = "[Main]\r\nSetName=" + name +
                          "\r\nNumberOfSets=" + std::to_string(int(sections.size()) - 1) +
                          "\r\nMaleFilename=" + detailFiles[0] + "\r\nSexFilename=" + detailFiles[1] +
                          "\r\nSituationFilename=" + detailFiles[2] + "\r\n\r\n[Sections]\r\n";
        for (size_t i = 0; i < sections.size(); ++i)
            def += "Item" + std::to_string(i) + "=" + sections[i].Name + "\r\nFilename" + std::to_string(i) +
                   "=" + sections[i].File + "\r\n";
        WriteSetFile(name + "/" + name + ".set", def);
        for (int i = 0; i < 3; ++i)
            WriteSetFile(name + "/" + detailFiles[i], CrLf(detailEntries[i]));
        for (const Section& s : sections)
            WriteSetFile(name + "/" + s.File, CrLf(s.Entries));
    }
};

} // namespace quorvane::test
