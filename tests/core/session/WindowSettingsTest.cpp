// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/WindowSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::CrLf;
using quorvane::test::TempDir;

// The file an older version wrote key by key, byte for byte, in one write; what else the file
// holds stays where it was.
TEST(WindowSettings, WrittenInTheirOrderBesideTheRestOfTheFile) {
    TempDir dir;
    dir.Write("quorvane.config", CrLf({"[Placement]", "Width=800", "", "[Main]", "ForEach=1", "Extra=kept"}));
    TWindowSettings s;
    s.CboSets = 2;
    s.ChkHarem = true;
    s.seHarem = 4;
    s.cboMaleLead = 0;
    s.UseItemColors = false;
    WriteWindowSettings(dir / "quorvane.config", s);
    EXPECT_EQ(dir.Read("quorvane.config"),
              CrLf({"[Placement]", "Width=800", "", "[Main]", "ForEach=0", "Extra=kept", "CboSets=2",
                    "ChkHarem=1", "seHarem=4", "chkInTotal=0", "cboMaleLead=0", "chkRandomMale=0",
                    "GenerateSexual=1", "GenerateSetting=1", "UseTableColors=1", "UseItemColors=0"}));
    const TWindowSettings back = ReadWindowSettings(dir / "quorvane.config");
    EXPECT_EQ(back.CboSets, 2);
    EXPECT_TRUE(back.ChkHarem);
    EXPECT_EQ(back.seHarem, 4);
    EXPECT_EQ(back.cboMaleLead, 0);
    EXPECT_FALSE(back.UseItemColors);
    EXPECT_TRUE(back.GenerateSexual);
}
