// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/ListCleanup.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/ListFile.h"

#include <iostream>

// Reads a list file, sorts it with duplicates dropped as the set editor's Sort does, and writes
// the result as a list file: the whole-process side of the sort ratio in ratios.sh. The list is
// read in pieces and only its distinct entries are kept, in one buffer.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sortdedupe INPUT OUTPUT\n";
        return 2;
    }
    try {
        quorvane::DistinctEntries distinct;
        quorvane::ReadListFileEntries(argv[1], [&](std::string_view entry) { distinct.Add(entry); });
        const std::vector<uint32_t> order = distinct.SortedOrder();
        quorvane::SaveListFile(argv[2], order.size(), [&](size_t i) { return distinct[order[i]]; });
    } catch (const quorvane::QuorvaneError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
