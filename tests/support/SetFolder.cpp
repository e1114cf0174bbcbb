// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SetFolder.h"

namespace quorvane::test {

// Writes and reads set files and the set index inside a temporary folder. Paths given to the set
// file methods are relative to Sets/, while the index lies beside that folder. WriteSet builds a
// whole set from its parts through WriteSetFile, and WriteNoir calls it with fixed contents.
void SetFolder::WriteSetFile(const std::string& rel, const std::string& bytes) const {
    Temp.Write("Sets/" + rel, bytes);
}

std::string SetFolder::ReadSetFile(const std::string& rel) const {
    return Temp.Read("Sets/" + rel);
}

bool SetFolder::SetFileExists(const std::string& rel) const {
    return Temp.Exists("Sets/" + rel);
}

void SetFolder::WriteIndex(const std::vector<std::string>& names) const {
    Temp.Write("sets_info.sets", CrLf(names));
}

std::string SetFolder::ReadIndex() const {
    return Temp.Read("sets_info.sets");
}

void SetFolder::WriteSet(const std::string& name, const std::vector<std::string>& detailFiles,
                         const std::vector<std::vector<std::string>>& detailEntries,
                         const std::vector<Section>& sections) const {
    // NumberOfSets holds the highest section index, not the count: Noir's two sections give 1,
    // with the keys Item0 and Item1. The size is cast to int before subtracting, so that no
    // sections give -1 rather than a wrapped value. detailFiles and detailEntries must each hold
    // at least three elements, in the order male, sex, situation.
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

void SetFolder::WriteNoir() const {
    WriteSet("Noir", {"m.txt", "s.txt", "p.txt"}, {{"Sam", "Vera"}, {"kiss"}, {"bar", "dock"}},
             {{"Cops", "cops.txt", {"Joe", "Ann"}}, {"Crooks", "crooks.txt", {"Vic"}}});
}

} // namespace quorvane::test
