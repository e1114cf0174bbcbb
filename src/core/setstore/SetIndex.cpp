// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetIndex.h"

#include "core/platform/CompareEntries.h"
#include "core/setstore/ListFile.h"

namespace quorvane {

// Keeps the set index as a vector of names. ReadSetIndex loads it, AddSetName and RemoveSetName
// change only the vector, and the file follows once WriteSetIndex is called. Both find names
// through FindSetName, so they agree on which names are equal.
std::vector<std::string> ReadSetIndex(const std::string& path) {
    return LoadListFile(path);
}

void WriteSetIndex(const std::string& path, const std::vector<std::string>& names) {
    SaveListFile(path, names);
}

std::optional<size_t> FindSetName(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (CompareEntries(names[i], name) == 0)
            return i;
    return std::nullopt;
}

bool AddSetName(std::vector<std::string>& names, const std::string& name) {
    if (FindSetName(names, name))
        return false;
    names.push_back(name);
    return true;
}

bool RemoveSetName(std::vector<std::string>& names, const std::string& name) {
    std::optional<size_t> i = FindSetName(names, name);
    if (!i)
        return false;
    // A later line equal to name stays in the vector.
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(*i));
    return true;
}

} // namespace quorvane
