// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SectionPictures.h"

#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TempDir;

// Finds an entry's picture in a file named after the list with .pic added, and checks which file
// names count as pictures. A missing file, section or entry gives an empty name.
TEST(FindSectionPicture, LooksUpTheEntryInThePictureFileBesideTheList) {
    TempDir dir;
    const std::string list = dir / "heroes.txt";
    EXPECT_EQ(FindSectionPicture(list, "Anna"), ""); // no picture file yet
    dir.Write("heroes.txt.pic", "[Other]\r\nBert=other.jpg\r\n"
                                "[Images]\r\nAnna=anna.jpg\r\nDora Maar=d m.jpeg\r\n");
    struct Case {
        std::string entry;
        std::string picture;
    };
    const Case cases[] = {
        {"Anna", "anna.jpg"},
        {"ANNA", "anna.jpg"},
        {"Dora Maar", "d m.jpeg"},
        {"Bert", ""}, // only section "Images" counts
        {"Cara", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSectionPicture(list, c.entry), c.picture) << c.entry;
    // The list's own extension stays in the picture file's name.
    EXPECT_EQ(FindSectionPicture(dir / "heroes", "Anna"), "");
}

TEST(FindSectionPicture, AFolderInPlaceOfThePictureFileCountsAsNone) {
    TempDir dir;
    // A folder takes the expected name but cannot be read as a file, and the lookup must still
    // return an empty name.
    dir.MakeDir("heroes.txt.pic");
    EXPECT_EQ(FindSectionPicture(dir / "heroes.txt", "Anna"), "");
}

TEST(PictureFileTypes, NameTheFilesThatMayBeOpenedAsPictures) {
    for (const char* path : {"a.jpg", "/x/A.JPEG", "b.Png", "c.gif", "d.bmp", "e.tar.jpg", "f g.jpg"})
        EXPECT_TRUE(IsPictureFileName(path)) << path;
    // The last extension decides, so a.jpg.sh fails although e.tar.jpg passes. A trailing blank
    // and a bare extension without a name are refused too.
    for (const char* path : {"a.svg", "a.jpg.sh", "ajpg", "jpg", ".jpg", "a.jpg ", "a.exe", "a.", ""})
        EXPECT_FALSE(IsPictureFileName(path)) << path;
}
