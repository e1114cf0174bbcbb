// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AddExistingSet.h"

#include "core/platform/Files.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

AddExistingSetResult AddExistingSet(const std::string& setsIndexFile, const std::string& chosenPath) {
    const std::string name = ChangeFileExtToNothing(ExtractFileName(chosenPath));
    AddExistingSetResult result;
    result.Names = ReadSetIndex(setsIndexFile);
    result.Added = AddSetName(result.Names, name);
    WriteSetIndex(setsIndexFile, result.Names);
    return result;
}

} // namespace quorvane
