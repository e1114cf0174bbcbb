// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AddExistingSet.h"

#include "core/platform/Files.h"
#include "core/platform/Transaction.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

// Adds a name to the set index by reading the list, letting AddSetName decide whether it is new,
// and writing the list back in a transaction on the index's folder. An exception on the way skips
// Commit. AddExistingSet only derives the name from a path first.
AddExistingSetResult AddSetToIndex(const std::string& setsIndexFile, const std::string& setName) {
    AddExistingSetResult result;
    Transaction transaction(ParentFolder(setsIndexFile));
    result.Names = ReadSetIndex(setsIndexFile);
    result.Added = AddSetName(result.Names, setName);
    transaction.Write(setsIndexFile, FormatListText(result.Names));
    transaction.Commit();
    return result;
}

AddExistingSetResult AddExistingSet(const std::string& setsIndexFile, const std::string& chosenPath) {
    return AddSetToIndex(setsIndexFile, ChangeFileExtToNothing(ExtractFileName(chosenPath)));
}

} // namespace quorvane
