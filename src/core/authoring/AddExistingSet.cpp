// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AddExistingSet.h"

#include "core/platform/Files.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

AddExistingSetResult AddSetToIndex(const std::string& setsIndexFile, const std::string& setName) {
    AddExistingSetResult result;
    result.Names = ReadSetIndex(setsIndexFile);
    result.Added = AddSetName(result.Names, setName);
    WriteSetIndex(setsIndexFile, result.Names);
    return result;
}

AddExistingSetResult AddExistingSet(const std::string& setsIndexFile, const std::string& chosenPath) {
    return AddSetToIndex(setsIndexFile, ChangeFileExtToNothing(ExtractFileName(chosenPath)));
}

} // namespace quorvane
