// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvane {

enum class DeleteSetResult {
    Deleted,      // files removed (as far as possible) and the index line handled
    NoDefinition, // no definition file: nothing deleted, the index keeps the name
    NotBareName,  // the name could reach outside SetsDir: nothing deleted, the index kept
};

// Deletes the list files the set's definition file names, the definition file and the
// then empty set folder, and removes the first index line equal to name: one transaction under
// the installation lock (all or nothing; the lock's folder is the index file's). Only stored
// file names that are bare names are deleted, so a crafted definition file cannot reach outside
// the set's own folder. A set index that cannot be read or written fails with QuorvaneError
// and nothing is deleted.
DeleteSetResult DeleteSet(const std::string& setsDir, const std::string& setsIndexFile,
                          const std::string& name);

} // namespace quorvane
