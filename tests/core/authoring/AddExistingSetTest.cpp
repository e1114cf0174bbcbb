// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AddExistingSet.h"

#include "AuthoringFixture.h"
#include "core/platform/QuorvaneError.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using test::CrLf;

// Both tables use this type. The chosen value is a file path for AddExistingSet but a bare name
// for AddSetToIndex.
struct AddCase {
    std::string chosen;
    std::vector<std::string> before;
    bool added;
    std::vector<std::string> after;
};

TEST(AddExistingSetTest, AddsTheBaseNameUnlessAnEqualNameIsListed) {
    // The folder and the last extension are dropped, so "/x/a.b.set" gives "a.b". Names are
    // compared without regard to case, and a match keeps the spelling already listed. Duplicates
    // already in the index stay as they are.
    const AddCase cases[] = {
        {"/elsewhere/Fantasy.set", {"Noir"}, true, {"Noir", "Fantasy"}},
        {"/x/a.b.set", {}, true, {"a.b"}},
        {"/x/fantasy.SET", {"FANTASY"}, false, {"FANTASY"}},
        {"/x/Noir.set", {"Noir", "Noir"}, false, {"Noir", "Noir"}},
    };
    for (const AddCase& c : cases) {
        // Each case gets its own installation, so no case sees names added by an earlier one.
        test::Installation inst;
        inst.WriteIndex(c.before);

        AddExistingSetResult r = AddExistingSet(inst.IndexFile, c.chosen);

        EXPECT_EQ(r.Added, c.added) << c.chosen;
        EXPECT_EQ(r.Names, c.after) << c.chosen;
        EXPECT_EQ(inst.ReadIndex(), CrLf(c.after)) << c.chosen;
    }
}

// A created set's name enters the index as typed: no extension is taken off.
TEST(AddExistingSetTest, AddSetToIndexTakesTheNameAsGiven) {
    // "a.b.set" is added beside "a.b"; taking off the extension would have made them equal.
    const AddCase cases[] = {
        {"Fantasy", {"Noir"}, true, {"Noir", "Fantasy"}},
        {"a.b.set", {"a.b"}, true, {"a.b", "a.b.set"}},
        {"noir", {"Noir"}, false, {"Noir"}},
    };
    for (const AddCase& c : cases) {
        test::Installation inst;
        inst.WriteIndex(c.before);

        AddExistingSetResult r = AddSetToIndex(inst.IndexFile, c.chosen);

        EXPECT_EQ(r.Added, c.added) << c.chosen;
        EXPECT_EQ(r.Names, c.after) << c.chosen;
        EXPECT_EQ(inst.ReadIndex(), CrLf(c.after)) << c.chosen;
    }
}

TEST(AddExistingSetTest, ExistingNameStillWritesTheIndexBackWithLineEnds) {
    test::Installation inst;
    // The index has bare line feeds and no end on its last line. Even with nothing to add, it is
    // rewritten with full line ends.
    inst.Temp.Write("sets_info.sets", "Noir\nFantasy");

    EXPECT_FALSE(AddExistingSet(inst.IndexFile, "Fantasy.set").Added);

    EXPECT_EQ(inst.ReadIndex(), CrLf({"Noir", "Fantasy"}));
}

TEST(AddExistingSetTest, MissingIndexIsAnError) {
    test::Installation inst;
    EXPECT_THROW(AddExistingSet(inst.IndexFile, "a.set"), QuorvaneError);
    // The failed call must not leave a new index behind.
    EXPECT_FALSE(inst.Temp.Exists("sets_info.sets"));
}

} // namespace
} // namespace quorvane
