// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SetFolder.h"

#include <string>

namespace quorvane::test {

// A temporary installation as the core functions take it: the paths of Sets/ and of the index.
struct Installation : SetFolder {
    std::string SetsDir = Temp / "Sets/";
    std::string IndexFile = Temp / "sets_info.sets";
};

} // namespace quorvane::test
