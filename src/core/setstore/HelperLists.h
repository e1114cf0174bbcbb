// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <string>
#include <vector>

namespace quorvane {

class TIniFile;

// The helper lists of [Lists], "Name=file" in the order written, each file under setDir.
// QuorvaneError naming definition's file and the name when a name or file name is one the
// store keeps for itself or cannot be stored, or when two names are one (SameName) or a name
// is a section's name (sectionNames), since an entry could not tell them apart.
std::vector<HelperList> ReadHelperLists(const TIniFile& definition, const std::string& setDir,
                                        const std::vector<std::string>& sectionNames);

// The same checks for lists given by name and bare file name, what is named in errors being
// file. QuorvaneError as above.
void CheckHelperLists(const std::vector<HelperList>& lists, const std::vector<std::string>& sectionNames,
                      const std::string& file);

} // namespace quorvane
