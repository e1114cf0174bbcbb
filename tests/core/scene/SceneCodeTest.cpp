// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneCode.h"

#include "DemoSet.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/scene/SceneRender.h"
#include "core/session/SceneSession.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace quorvane;
using quorvane::test::DemoSet;
using quorvane::test::ErrorOf;

namespace {

// Every option by a number: bit k of combination sets flag k.
SceneOptions Combination(const DemoSet& demo, unsigned c) {
    SceneOptions o = demo.Options();
    o.Harem = c & 1;
    o.InTotal = c & 2;
    o.RandomMainLead = c & 4;
    o.GenerateSexual = c & 8;
    o.SexualForEach = c & 16;
    o.GenerateSetting = c & 32;
    o.UseTableColors = c & 64;
    o.UseItemColors = c & 128;
    // The count, the lead and the ticks come from remainders of the same number, so they vary
    // along with the flags without loops of their own. For c = 21 the count is 1 + 21 % 5 = 2, the
    // lead 21 % 4 = 1 and the ticks are false, false, true; c = 6 ticks no section at all.
    o.HaremCount = static_cast<int32_t>(1 + c % 5);
    o.MainLeadIndex = static_cast<int32_t>(c % 4);
    o.SectionChecked = {(c % 3) != 0, (c % 5) != 1, (c % 7) < 4};
    return o;
}

// Compares field by field, so that a failure shows which part of the recipe was lost. Locks and
// decks are left out, and so are the folder and the search host of the options, which
// MakeSceneFromCode is given as arguments; a test that needs the locks has to compare them itself.
void ExpectSameRecipe(const SceneRecipe& a, const SceneRecipe& b) {
    EXPECT_EQ(a.SetName, b.SetName);
    EXPECT_EQ(a.Seed, b.Seed);
    EXPECT_EQ(a.ContentHash, b.ContentHash);
    EXPECT_EQ(a.ReRolls, b.ReRolls);
    const SceneOptions &x = a.Options, &y = b.Options;
    EXPECT_EQ(x.SectionChecked, y.SectionChecked);
    // Both ties must list the same options in the same order: an option added to just one of them
    // does not compile, and one added to neither is not checked.
    EXPECT_EQ(std::tie(x.Harem, x.HaremCount, x.InTotal, x.RandomMainLead, x.MainLeadIndex, x.GenerateSexual,
                       x.SexualForEach, x.GenerateSetting, x.UseTableColors, x.UseItemColors),
              std::tie(y.Harem, y.HaremCount, y.InTotal, y.RandomMainLead, y.MainLeadIndex, y.GenerateSexual,
                       y.SexualForEach, y.GenerateSetting, y.UseTableColors, y.UseItemColors));
}

} // namespace

TEST(SceneCode, EveryOptionCombinationGivesTheSameSceneAgain) {
    DemoSet demo;
    const SceneSet set = demo.Load();
    for (unsigned c = 0; c < 256; ++c) {
        const Scene scene = DrawScene(set, Combination(demo, c), 1000 + c);
        const std::string code = SceneCodeOf(scene);
        ExpectSameRecipe(DecodeSceneCode(code), scene.Recipe);
        // The loaded set is not handed over: the scene has to come from the code and the sets
        // folder alone. Its own code must then equal the first one, so making a scene from a code
        // loses nothing that a second code would need.
        const SceneFromCode made = MakeSceneFromCode(code, demo.SetsDir(), "search.example");
        EXPECT_FALSE(made.SetChanged) << c;
        EXPECT_EQ(SceneCodeOf(made.Scene), code) << c;
        EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(scene).Text()) << c;
        EXPECT_EQ(RenderScenes(SceneFormat::Text, {made.Scene}).Text(),
                  RenderScenes(SceneFormat::Text, {scene}).Text())
            << c;
    }
}

// Locked rows keep their text whatever the seed draws, and the new scene's code makes it again;
// the scene they came from keeps its code of the first layout.
TEST(SceneCode, LockedRowsKeepTheirTextsAndTheCodeMakesTheSceneAgain) {
    DemoSet demo;
    const SceneSet set = demo.Load();
    // The combinations are 13, 28 and 31: a harem, a single scene with a situation for each
    // participant, and a harem in total. RandomMainLead (4) is set in all three, so without its
    // lock the lead would be open to change from seed to seed.
    for (const unsigned c : {1u + 4u + 8u, 4u + 8u + 16u, 1u + 2u + 4u + 8u + 16u}) {
        const SceneOptions options = Combination(demo, c);
        const Scene first = DrawScene(set, options, 7);
        ASSERT_EQ(ParseSceneCodeBytes(SceneCodeOf(first)).at(0), 1);
        std::vector<SceneRowId> rows = {SceneRowId::Lead(), SceneRowId::SceneRow()};
        // WholeSection takes the section's number, not its place in Sections; the two differ once
        // a section before it is unticked.
        if (!first.Sections.empty())
            rows.push_back(SceneRowId::WholeSection(first.Sections.front().Number));
        const std::vector<SceneLock> locks = LocksOf(first, rows);
        for (uint32_t seed = 0; seed < 100; ++seed) {
            const Scene scene = DrawScene(set, options, seed, locks);
            EXPECT_EQ(scene.MainLead, first.MainLead) << c << " " << seed;
            EXPECT_EQ(scene.Setting, first.Setting) << c << " " << seed;
            // The first participant is compared only where this draw put someone into the section,
            // since front() needs an element; in total mode a section can stay without
            // participants.
            if (!first.Sections.empty() && !scene.Sections.front().Participants.empty()) {
                EXPECT_EQ(scene.Sections.front().Participants.front().Text,
                          first.Sections.front().Participants.front().Text)
                    << c << " " << seed;
            }
            const std::string code = SceneCodeOf(scene);
            // Byte 0 is the layout. The scene the locks came from had 1 there, and holding locks
            // is what raises it to 2.
            EXPECT_EQ(ParseSceneCodeBytes(code).at(0), 2);
            EXPECT_EQ(DecodeSceneCode(code).Locks, locks);
            const SceneFromCode made = MakeSceneFromCode(code, demo.SetsDir(), "search.example");
            EXPECT_EQ(RenderReport(made.Scene).Text(), RenderReport(scene).Text()) << c << " " << seed;
            EXPECT_EQ(SceneCodeOf(made.Scene), code);
        }
    }
}

TEST(SceneCode, ExtremeValuesRoundTrip) {
    SceneRecipe r;
    r.SetName = "A name with blanks, \xC3\xA9 and \xE9";
    r.Seed = 0xFFFFFFFFu;
    r.ContentHash = (1u << kContentHashBits) - 1;
    // The smallest and the largest int32 test the signed numbers at both ends. In zigzag form 1
    // becomes 2 and -1 becomes 1, so INT32_MIN becomes 4294967295, which still has to fit 32 bits
    // unsigned. The name above mixes a valid two-byte letter with a lone 0xE9 byte, so its bytes
    // must pass through without being read as UTF-8.
    r.Options.HaremCount = INT32_MIN;
    r.Options.MainLeadIndex = INT32_MAX;
    r.Options.SectionChecked.assign(256, false);
    r.Options.SectionChecked[255] = true;
    r.Options.SectionChecked[8] = true;
    // One re-roll of each kind of row, with the last section number that 256 ticks allow and the
    // largest participant index.
    r.ReRolls = {SceneRowId::Lead(), SceneRowId::SceneRow(), SceneRowId::Situation(),
                 SceneRowId::WholeSection(255), SceneRowId::OneParticipant(3, INT32_MAX)};
    ExpectSameRecipe(DecodeSceneCode(EncodeSceneCode(r)), r);
    // The other end: no ticks and no re-rolls, so both lists are written with a length of zero and
    // must come back empty.
    r.Options.SectionChecked.clear();
    r.ReRolls.clear();
    r.Options.HaremCount = -1;
    ExpectSameRecipe(DecodeSceneCode(EncodeSceneCode(r)), r);
}

TEST(SceneCode, ReadsAsTypedIgnoringCaseAndSeparators) {
    SceneRecipe r;
    r.SetName = "Demo";
    r.Seed = 77;
    r.Options.SectionChecked = {true, false, true};
    const std::string code = EncodeSceneCode(r);
    // Letters and digits of the alphabet only, in groups of four.
    for (size_t i = 0; i < code.size(); ++i) {
        // Five places make one group with its hyphen, so the hyphens stand at 4, 9, 14 and so on.
        // The alphabet leaves out I, L, O and U.
        if (i % 5 == 4)
            EXPECT_EQ(code[i], '-') << code;
        else
            EXPECT_NE(std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ").find(code[i]), std::string::npos)
                << code;
    }
    std::string typed;
    for (const char c : code)
        if (c != '-')
            typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The blanks go in first because the later insertion at 3 would shift their place. The result
    // is three characters, a hyphen, three characters, two blanks and the rest, so separators must
    // be skipped wherever they stand and not just between groups of four.
    typed.insert(6, "  ");
    typed.insert(3, "-");
    ExpectSameRecipe(DecodeSceneCode(typed), r);
    // O, I and L are read as the digits they look like.
    std::string look = code;
    std::replace(look.begin(), look.end(), '0', 'O');
    std::replace(look.begin(), look.end(), '1', 'l');
    ExpectSameRecipe(DecodeSceneCode(look), r);
}

TEST(SceneCode, CorruptedCodesAreErrorsNeverAnotherScene) {
    DemoSet demo;
    const SceneSet set = demo.Load();
    SceneOptions options = demo.Options();
    options.Harem = true;
    Scene scene = DrawScene(set, options, 5);
    // The re-roll makes the code carry a row as well, so the loops below also corrupt that part.
    scene = ReRollScene(set, scene, SceneRowId::OneParticipant(0, 0));
    const std::string code = SceneCodeOf(scene);
    const std::string mistyped = " is not a scene code: a character is wrong or missing.";
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-')
            continue;
        // Each character is replaced by each of the 31 others of the alphabet. The changed code is
        // still well formed, so it is the checksum or the content that must give it away, and the
        // message quotes the code as it was typed, hyphens included.
        for (const char c : alphabet) {
            if (c == code[i])
                continue;
            std::string changed = code;
            changed[i] = c;
            EXPECT_EQ(ErrorOf([&] { DecodeSceneCode(changed); }), "\"" + changed + "\"" + mistyped);
        }
        // Two neighbours swapped.
        if (i + 1 < code.size() && code[i + 1] != '-' && code[i + 1] != code[i]) {
            // Equal neighbours are passed over because swapping them gives the same, valid code; a
            // pair with a hyphen between is not tried.
            std::string swapped = code;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_EQ(ErrorOf([&] { DecodeSceneCode(swapped); }), "\"" + swapped + "\"" + mistyped);
        }
    }
    // Starts at 0, so the empty string is an error too. Just the fact of an error is asked for,
    // not its wording.
    for (size_t cut = 0; cut < code.size(); ++cut) {
        const std::string shorter = code.substr(0, cut);
        EXPECT_NE(ErrorOf([&] { DecodeSceneCode(shorter); }), "no error") << shorter;
    }
    EXPECT_NE(ErrorOf([&] { DecodeSceneCode(code + "0"); }), "no error");
    EXPECT_EQ(ErrorOf([&] { DecodeSceneCode(code + "!"); }),
              "\"" + code + "!\" is not a scene code: scene codes hold only letters and digits.");
    EXPECT_EQ(ErrorOf([&] { DecodeSceneCode("U"); }),
              "\"U\" is not a scene code: scene codes hold only letters and digits.");
}

TEST(SceneCode, LayoutVersionAndContentAreChecked) {
    SceneRecipe r;
    r.SetName = "Demo";
    std::vector<uint8_t> bytes = ParseSceneCodeBytes(EncodeSceneCode(r));
    ASSERT_EQ(bytes.at(0), 1); // a scene without locked rows keeps the first layout
    struct Case {
        std::string what;
        std::function<void(std::vector<uint8_t>&)> change;
        std::string message; // "~" stands for the code in quotes
    };
    const Case cases[] = {
        {"layout 2 without its locks", [](std::vector<uint8_t>& b) { b[0] = 2; },
         "~ is not a scene code: a character is wrong or missing."},
        {"a later layout", [](std::vector<uint8_t>& b) { b[0] = kSceneCodeVersion + 1; },
         "The scene code ~ was made by a newer Quorvane than this one, which cannot read it."},
        {"layout 0", [](std::vector<uint8_t>& b) { b[0] = 0; },
         "~ is not a scene code: a character is wrong or missing."},
        {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); },
         "~ is not a scene code: a character is wrong or missing."},
        {"a number in more bytes than it needs",
         [](std::vector<uint8_t>& b) {
             // HaremCount 1 is the single byte 2. The bytes 0x82 0x00 hold the same number, low
             // seven bits 2 and then a needless zero, and must be refused: otherwise one recipe
             // could have several codes.
             ASSERT_EQ(b[2], 2); // HaremCount 1, zigzag
             b[2] = 0x82;
             b.insert(b.begin() + 3, 0x00);
         },
         "~ is not a scene code: a character is wrong or missing."},
        {"a byte too few", [](std::vector<uint8_t>& b) { b.pop_back(); },
         "~ is not a scene code: a character is wrong or missing."},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> changed = bytes;
        c.change(changed);
        // Formatting the changed bytes gives them a checksum that fits, so the decoder gets past
        // that check and has to refuse the layout or the content itself.
        const std::string code = FormatSceneCodeBytes(changed);
        std::string message = c.message;
        message.replace(message.find('~'), 1, "\"" + code + "\"");
        EXPECT_EQ(ErrorOf([&] { DecodeSceneCode(code); }), message) << c.what;
    }
    // Set names that would leave the sets folder are refused even with a right checksum.
    for (const std::string name : {"..", "a/b", "", "x\\y"}) {
        r.SetName = name;
        EXPECT_NE(ErrorOf([&] { DecodeSceneCode(EncodeSceneCode(r)); }), "no error") << name;
    }
}

TEST(SceneCode, ChangedSetWarnsAndMissingSetIsAnError) {
    DemoSet demo;
    const SceneSet set = demo.Load();
    SceneOptions options = demo.Options();
    // Section 1, the villains, is unticked. The content hash covers what the recipe can draw from,
    // so a change to that list must not warn, while changes to the ticked lists, the pictures and
    // the section names must.
    options.SectionChecked = {true, false, true};
    const std::string code = SceneCodeOf(DrawScene(set, options, 9));
    struct Case {
        std::string what;
        std::string file;
        std::string content;
        bool changed;
    };
    const Case cases[] = {
        {"unticked section's list", "Sets/Demo/villains.txt", "Other\r\n", false},
        {"ticked section's list", "Sets/Demo/places.txt", "Inn\r\nMill\r\nTower\r\nBridge\r\nWell\r\n", true},
        {"picture file", "Sets/Demo/heroes.txt.pic", "[Images]\r\nBert=bert.jpg\r\n", true},
        {"situations", "Sets/Demo/situations.txt", "Beach\r\n", true},
        {"main leads", "Sets/Demo/male.txt", "Max\r\nMia\r\n", true},
        {"section name", "Sets/Demo/Demo.set",
         "[Main]\r\nSetName=Demo\r\nNumberOfSets=2\r\nMaleFilename=male.txt\r\nSexFilename=sex.txt\r\n"
         "SituationFilename=situations.txt\r\n\r\n[Sections]\r\nItem0=Heroines\r\nFilename0=heroes.txt\r\n"
         "Item1=Villains\r\nFilename1=villains.txt\r\nItem2=Places\r\nFilename2=places.txt\r\n",
         true},
        {"fewer sections", "Sets/Demo/Demo.set",
         "[Main]\r\nSetName=Demo\r\nNumberOfSets=0\r\nMaleFilename=male.txt\r\nSexFilename=sex.txt\r\n"
         "SituationFilename=situations.txt\r\n\r\n[Sections]\r\nItem0=Heroes\r\nFilename0=heroes.txt\r\n",
         true},
    };
    for (const Case& c : cases) {
        const std::string before = demo.dir_.Read(c.file);
        demo.dir_.Write(c.file, c.content);
        EXPECT_EQ(MakeSceneFromCode(code, demo.SetsDir(), "h").SetChanged, c.changed) << c.what;
        demo.dir_.Write(c.file, before);
        // Putting the old bytes back must silence the warning although the file was written anew,
        // so it is the content that counts and not the time of writing. It also shows that the
        // next case starts from an unchanged set.
        EXPECT_FALSE(MakeSceneFromCode(code, demo.SetsDir(), "h").SetChanged) << c.what;
    }
    EXPECT_EQ(std::string(kSetChangedWarning),
              "The set has changed since this code was made; the scene may differ.");

    // Renamed in the recipe and encoded again, so the code itself is valid and only the search for
    // the set can fail.
    SceneRecipe other = DecodeSceneCode(code);
    other.SetName = "Gone";
    EXPECT_EQ(ErrorOf([&] { MakeSceneFromCode(EncodeSceneCode(other), demo.SetsDir(), "h"); }),
              "The scene code names the set \"Gone\", which does not exist in this installation.");
}
