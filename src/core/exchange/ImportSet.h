// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvane {

struct ImportResult {
    enum class Status {
        Imported,
        FileMissing, // no file at the path: nothing was done
        Declined,    // the set exists and replacing it was declined: nothing was written
    };
    Status Outcome = Status::FileMissing;
    std::string FileName; // the file name part of the path, for the success message
    std::string SetName;
    std::vector<std::string> SetIndexLines; // the set index after the import: the set list's entries
    bool AddedToIndex = false;              // false when an equal name was listed already
};

// Asked with the set name when that set's definition file exists already; true replaces it.
using ConfirmReplace = std::function<bool(const std::string& setName)>;

// Rebuilds the set held by the exchange file at path under installation.SetsDir() and lists
// it in the set index unless an equal name is there. Every name, the section count and the set
// index are checked before anything is written; a refusal is a QuorvaneError naming the value.
ImportResult ImportSet(const std::string& path, const Installation& installation,
                       const ConfirmReplace& confirmReplace);

// The message shown after a successful import.
std::string ImportSuccessMessage(const ImportResult& result);
// The question asked before an existing set is replaced.
std::string ReplaceSetQuestion(const std::string& setName);

} // namespace quorvane
