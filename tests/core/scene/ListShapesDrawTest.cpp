// SPDX-License-Identifier: GPL-3.0-or-later
// The draws and the content hash of every shape a list file can take, pinned over many seeds:
// how a list is read and indexed may change, what it draws and the codes made from it may not.
// The figures were taken from the generator that made a string of every line; those of the
// harems drawn from 3 MiB entries from the one that made a collation key of every entry tried.
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/scene/SceneGenerator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quorvane;
using quorvane::test::TempDir;

namespace {

struct Shape {
    const char* name;
    std::string bytes;
    bool weighted;
    bool big;       // drawn from fewer seeds
    uint64_t draws; // the digest of every draw below
    uint32_t hash;  // the content hash of the scene code of seed 1
};

std::vector<Shape> Shapes() {
    const std::string big(size_t{3} << 20, 'w');
    std::string accented;
    for (size_t i = 0; i < (size_t{3} << 19); ++i)
        accented += "\xc3\xa9"; // é
    return {
        {"empty", "", false, false, 12861126328617772168u, 0u},
        {"one line, no line end", "solo", false, false, 13814420520477678097u, 10993910u},
        {"one line", "solo\r\n", false, false, 13814420520477678097u, 1832227u},
        {"no final line end", "Anna\r\nBert\r\nCara", false, false, 8667712402190112392u, 4110858u},
        {"LF only", "Anna\nBert\nCara\n", false, false, 8667712402190112392u, 6860139u},
        {"CR only", "Anna\rBert\rCara\r", false, false, 8667712402190112392u, 4837099u},
        {"CR LF, LF and CR mixed", "Anna\r\nBert\nCara\rDora\r\r\nEmil\n\r", false, false,
         4426348891900877883u, 1373315u},
        {"blank lines", "\r\n\r\nAnna\r\n\r\n\r\nBert\r\n\r\n", false, false, 1076247159052309763u, 5163327u},
        {"only blank lines", "\r\n\n\r", false, false, 2257706140605962766u, 15707739u},
        {"a 3 MiB entry", "Anna\r\n" + big + "\r\nBert\r\n", false, true, 17400023770270003733u, 6111946u},
        {"a 3 MiB entry at the end, no line end", "Anna\r\n" + big, false, true, 17360994512075206803u,
         14241343u},
        {"3 MiB entries that differ in letter case only",
         "Anna\r\n" + big + "\r\nBert\r\n" + std::string(big.size(), 'W') + "\r\n" + accented + "\r\n" +
             std::string(accented).replace(0, 2, "\xc3\x89") + "\r\nCara\r\n",
         false, true, 3180335597852264918u, 4895341u},
        {"invalid UTF-8", "\xff\xfe\r\n\xc3\r\nAnna\r\n\xe2\x82\r\n", false, false, 15874582688154275168u,
         3823923u},
        {"weights", "Anna ^3\r\nBert ^0\r\nCara\r\nDora ^1000\r\nEmil^2\r\n ^5\r\nFinn\t^7", true, false,
         7752147969233495211u, 5033342u},
        {"weights of 0 only", "Anna ^0\r\nBert ^0\r\n", true, false, 9807042074304136311u, 0u},
        {"weights with blank lines", "\r\nAnna ^2\r\n\r\nBert ^1\r\n\r\n", true, false, 2641293950202201603u,
         3937229u},
        {"weights, not weighed", "Anna ^3\r\nBert ^0\r\nCara\r\n", false, false, 13270136332212898683u,
         11108658u},
    };
}

// A set whose one section, situation list and sexual list are all the shape.
void WriteSet(const TempDir& dir, const Shape& shape) {
    std::string definition = "[Main]\r\nSetName=S\r\nNumberOfSets=0\r\nMaleFilename=male.txt\r\n"
                             "SexFilename=list.txt\r\nSituationFilename=list.txt\r\n\r\n"
                             "[Sections]\r\nItem0=Them\r\nFilename0=list.txt\r\n";
    if (shape.weighted)
        definition += "\r\n[Options]\r\nWeights=1\r\n";
    dir.Write("Sets/S/S.set", definition);
    dir.Write("Sets/S/male.txt", "Max\r\nMia\r\n");
    dir.Write("Sets/S/list.txt", shape.bytes);
}

// Single and harem draws, with the sexual situation for the scene or for each participant,
// then a re-roll of every row; a failure is part of what is drawn.
uint64_t DrawMany(const SceneSet& set, const std::string& setDir, bool big, uint32_t& firstHash) {
    ContentHasher digest;
    for (int mode = 0; mode < 4; ++mode) {
        SceneOptions o;
        o.SetDirectory = setDir;
        o.SectionChecked = {true};
        o.Harem = mode & 1;
        o.HaremCount = 4;
        o.GenerateSexual = true;
        o.SexualForEach = mode & 2;
        o.RandomMainLead = true;
        for (uint32_t seed = 1; seed <= (big ? 3u : 12u); ++seed) {
            try {
                Scene scene = DrawScene(set, o, seed);
                if (mode == 0 && seed == 1)
                    firstHash = scene.Recipe.ContentHash;
                digest.Add(scene.MainLead);
                digest.Add(scene.Setting);
                digest.Add(scene.Situation.value_or("(none)"));
                for (const SceneSection& s : scene.Sections)
                    for (const SceneParticipant& p : s.Participants) {
                        digest.Add(p.Text);
                        digest.Add(uint64_t{p.Entry});
                        digest.Add(p.Situation.value_or("(none)"));
                    }
                for (const SceneRowId& row : SceneRows(scene)) {
                    const Scene again = ReRollScene(set, scene, row);
                    digest.Add(again.Setting);
                    digest.Add(again.Situation.value_or("(none)"));
                    for (const SceneSection& s : again.Sections)
                        for (const SceneParticipant& p : s.Participants)
                            digest.Add(p.Text);
                }
            } catch (const QuorvaneError& e) {
                // The message names the list by its path in the scratch folder.
                std::string what = e.what();
                if (const size_t at = what.find(setDir); at != std::string::npos)
                    what.replace(at, setDir.size(), "<set>/");
                digest.Add("failed: " + what);
            }
        }
    }
    return digest.Value();
}

// The hash of bytes handed over in pieces is the hash of the bytes in one piece, wherever the
// pieces end.
TEST(ListShapes, HashInPiecesEqualsHashWhole) {
    for (const Shape& shape : Shapes()) {
        ContentHasher whole;
        whole.Add(shape.bytes);
        for (size_t piece : {size_t{1}, size_t{3}, size_t{8}, size_t{13}, size_t{65536}}) {
            ContentHasher pieces;
            pieces.BeginBytes(shape.bytes.size());
            for (size_t at = 0; at < shape.bytes.size(); at += piece)
                pieces.AddBytes(std::string_view(shape.bytes).substr(at, piece));
            pieces.EndBytes();
            EXPECT_EQ(pieces.Value(), whole.Value()) << shape.name << ", pieces of " << piece;
        }
    }
}

TEST(ListShapes, DrawTheSameEntriesAndHashOverManySeeds) {
    for (const Shape& shape : Shapes()) {
        TempDir dir;
        WriteSet(dir, shape);
        const SceneSet set = LoadSceneSet(dir / "Sets/", "S");
        uint32_t hash = 0;
        const uint64_t draws = DrawMany(set, dir / "Sets/S/", shape.big, hash);
        EXPECT_EQ(draws, shape.draws) << shape.name;
        EXPECT_EQ(hash, shape.hash) << shape.name;
    }
}

} // namespace
