// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace quorvane {

struct AddExistingSetResult {
    bool Added = false;             // false: an equal name was already in the index
    std::vector<std::string> Names; // the index as written back
};

// Adds setName to the set index unless an equal name is there, and writes the index back in
// either case. The wizard's new set enters the index this way.
AddExistingSetResult AddSetToIndex(const std::string& setsIndexFile, const std::string& setName);

// Adds the base name of the chosen definition file (a.b.set gives a.b) to the set index
// unless an equal name is there, and writes the index back in either case. Only the name
// enters the index: no file is copied or examined.
AddExistingSetResult AddExistingSet(const std::string& setsIndexFile, const std::string& chosenPath);

} // namespace quorvane
