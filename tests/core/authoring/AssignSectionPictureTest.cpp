// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AssignSectionPicture.h"

#include "AuthoringFixture.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SectionPictures.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Runs AssignSectionPicture on a small set written to a temporary installation and loaded into an
// editor model. The Assign helper hands over a callback that stands for the user's choice and
// counts its calls, so a refusal made before asking can be told from a choice that was cancelled.
// Outcomes are then read back from disk: the recorded name through FindSectionPicture, the copied
// picture and the .pic file through the fixture.
class AssignSectionPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.WriteSet("Noir", {"m.txt", "s.txt", "p.txt"}, {{"Sam"}, {}, {}},
                      {{"Cops", "cops.txt", {"Joe", "Ann", ""}}, {"Crooks", "crooks.txt", {"Vic"}}});
        inst.Temp.Write("pics/joe.jpg", "JPEG-joe");
        // The set has to be on disk by now, because the model is filled from the definition file.
        LoadSetFile(model, inst.SetsDir, inst.SetsDir + "Noir/Noir.set");
    }
    std::string Picture(const std::string& list, const std::string& entry) {
        return FindSectionPicture(inst.SetsDir + "Noir/" + list, entry);
    }
    AssignPictureResult Assign(bool details, int section, int line, const std::string& chosen) {
        // Starting from zero makes the count cover the latest call only.
        asked = 0;
        return AssignSectionPicture(model, details, section, line, [&] {
            ++asked;
            return chosen;
        });
    }

    test::Installation inst;
    SetEditorModel model;
    int asked = 0;
};

TEST_F(AssignSectionPictureTest, RecordsTheFileNameAndCopiesThePicture) {
    EXPECT_EQ(Assign(false, 0, 1, inst.Temp / "pics/joe.jpg"), AssignPictureResult::Assigned);

    EXPECT_EQ(Picture("cops.txt", "Ann"), "joe.jpg");
    EXPECT_EQ(inst.ReadSetFile("Noir/joe.jpg"), "JPEG-joe");
    EXPECT_EQ(inst.ReadSetFile("Noir/cops.txt.pic"), "[Images]\r\nAnn=joe.jpg\r\n");
}

TEST_F(AssignSectionPictureTest, SecondPictureReplacesTheFirstAssignment) {
    inst.Temp.Write("pics/ann.jpg", "JPEG-ann");
    Assign(false, 0, 1, inst.Temp / "pics/joe.jpg");
    Assign(false, 0, 1, inst.Temp / "pics/ann.jpg");

    // Looking up "ann" finds the picture assigned to "Ann", so the case of an entry does not
    // matter here.
    EXPECT_EQ(Picture("cops.txt", "ann"), "ann.jpg");
    // Replacing the assignment leaves the earlier picture file in the set folder.
    EXPECT_TRUE(inst.SetFileExists("Noir/joe.jpg"));
}

TEST_F(AssignSectionPictureTest, NothingHappensWhereThereIsNothingToAssign) {
    EXPECT_EQ(Assign(true, 0, 0, "x"), AssignPictureResult::DetailsPage);
    EXPECT_EQ(Assign(false, -1, 0, "x"), AssignPictureResult::NoSection);
    // The set has two sections, so index 2 is the first one past the end.
    EXPECT_EQ(Assign(false, 2, 0, "x"), AssignPictureResult::NoSection);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Assign(false, 1, 0, ""), AssignPictureResult::Cancelled);
    // An empty choice means cancelled, and the callback has to run once to deliver it.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(inst.SetFileExists("Noir/crooks.txt.pic"));
}

TEST_F(AssignSectionPictureTest, LinePastTheListFailsBeforeAsking) {
    try {
        Assign(false, 1, 1, inst.Temp / "pics/joe.jpg");
        FAIL() << "no error";
    } catch (const QuorvaneError& e) {
        EXPECT_STREQ(e.what(), "List index (1) out of bounds");
    }
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(inst.SetFileExists("Noir/crooks.txt.pic"));
}

TEST_F(AssignSectionPictureTest, FailedCopyStillAssigns) {
    // Writing a file below joe.jpg turns that name into a folder, so the picture cannot be copied
    // there, yet the name is still recorded.
    inst.WriteSetFile("Noir/joe.jpg/blocker", "");
    EXPECT_EQ(Assign(false, 0, 0, inst.Temp / "pics/joe.jpg"), AssignPictureResult::Assigned);
    EXPECT_EQ(Picture("cops.txt", "Joe"), "joe.jpg");
}

// An INI key cannot be empty: the writer is told instead of being asked for a picture that
// would never be recorded.
TEST_F(AssignSectionPictureTest, BlankEntryIsRefusedBeforeAsking) {
    EXPECT_EQ(Assign(false, 0, 2, inst.Temp / "pics/joe.jpg"), AssignPictureResult::BlankEntry);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(inst.SetFileExists("Noir/cops.txt.pic"));
    EXPECT_FALSE(inst.SetFileExists("Noir/joe.jpg"));
}

} // namespace
} // namespace quorvane
