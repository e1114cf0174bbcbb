// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvane {

// Reads a set as the set editor holds it: the definition file at definitionPath (missing:
// no keys), list paths under setsDir + the stored SetName. A detail list that cannot be read
// fails with QuorvaneError; a section or helper list that cannot be read stays empty. At most
// kMaxSections sections are read. Options that are not allowed fail with a QuorvaneError
// naming the file and the key. unreadSections, when given, receives the indexes of the section
// lists that could not be read, unreadHelpers those of the helper lists.
SetContents LoadSetContents(const std::string& setsDir, const std::string& definitionPath,
                            std::vector<int>* unreadSections = nullptr,
                            std::vector<int>* unreadHelpers = nullptr);

// As LoadSetContents, but every list must be read: a section list that is missing or cannot be
// read fails too (QuorvaneError naming it). What an export writes.
SetContents LoadWholeSet(const std::string& setsDir, const std::string& definitionPath);

// As LoadWholeSet, but each list's path goes to openList, in the order LoadWholeSet reads them
// (the three detail lists, then the sections, then the helper lists), instead of being read: the lists stay
// empty. openList throws where a read would fail; for a reader that streams the lists afterwards.
SetContents LoadSetDefinition(const std::string& setsDir, const std::string& definitionPath,
                              const std::function<void(const std::string& path)>& openList);

} // namespace quorvane
