// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SearchHost.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TempDir;

// Reads the search host from a settings file, where SearchHost counts only in the section Links,
// and a missing file, section or value gives the default host.
TEST(SearchHost, ReadFromItsOwnSectionWithADefault) {
    TempDir dir;
    const std::string settings = dir / kWindowSettingsFileName;
    EXPECT_EQ(ReadSearchHost(settings), "www.bing.com"); // no settings file
    struct Case {
        std::string file;
        std::string host;
    };
    // The last case shows that letter case and blanks around the equals sign do not matter.
    const Case cases[] = {
        {"[Main]\r\nCboSets=0\r\n", "www.bing.com"},
        {"[Main]\r\nSearchHost=wrong.example\r\n", "www.bing.com"},
        {"[Links]\r\nSearchHost=\r\n", "www.bing.com"},
        {"[Main]\r\nCboSets=0\r\n\r\n[links]\r\nsearchhost = search.example:8080\r\n", "search.example:8080"},
    };
    for (const Case& c : cases) {
        dir.Write(kWindowSettingsFileName, c.file);
        EXPECT_EQ(ReadSearchHost(settings), c.host) << c.file;
    }
}
