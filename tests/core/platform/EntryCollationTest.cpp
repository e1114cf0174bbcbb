// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace quorvane;
using namespace std::string_literals;
using quorvane::test::TempDir;

namespace {

// Keeps the sign alone, so 12 becomes 1 and -3 becomes -1. Two string::compare results can agree
// on order and still differ in size, and here the order of whole keys is matched with the order of
// byte runs.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Tests that use collation share the locale set by SetCollationLocale, so they start from and
// return to the same one. The ReadFilePieces tests below don't touch it and use plain TEST.
class EntryCollationTest : public ::testing::Test {
protected:
    void SetUp() override { SetCollationLocale(""); }
    void TearDown() override { SetCollationLocale(""); }
};

// Entries whose keys tie in odd ways: case and width variants, canonically equal spellings,
// characters the collator ignores, the same text in UTF-8 and Windows-1252, a fold that
// differs from the collator (ypogegrammeni), contractions of some locales, long shared starts.
const std::vector<std::string> pool = {"",
                                       " ",
                                       "\t",
                                       "a",
                                       "A",
                                       "a ",
                                       "a\x01",
                                       "\x01",
                                       "\x00"s,
                                       "a\x00"s,
                                       "ab",
                                       "AB",
                                       "aa",
                                       "\xC3\xA5",
                                       "ch",
                                       "h",
                                       "c",
                                       "i",
                                       "I",
                                       "\xC4\xB1",
                                       "\xC4\xB0",
                                       "ss",
                                       "SS",
                                       "\xC3\x9F",
                                       "\xE1\xBA\x9E",
                                       "\xEF\xAC\x81",
                                       "fi",
                                       "\xC3\xA9",
                                       "e\xCC\x81",
                                       "\xC3\x89",
                                       "\xE9",
                                       "\xC9",
                                       "caf\xE9",
                                       "caf\xC3\xA9",
                                       "CAF\xC9",
                                       "\x80",
                                       "\x81",
                                       "\xFF",
                                       "\xC3",
                                       "\xE2\x82",
                                       "\xE2\x82\xAC",
                                       "\xEF\xBC\xA1",
                                       "\xEF\xBD\x81",
                                       "\xCF\x82",
                                       "\xCF\x83",
                                       "\xCE\xA3",
                                       "\xCE\xB1\xCD\x85",
                                       "\xCE\xB1\xCE\xB9",
                                       "\xCE\x91\xCE\x99",
                                       "1",
                                       "10",
                                       "9",
                                       "-",
                                       "a-b",
                                       "the long road to the northern sea and back again, twice",
                                       "The long road to the northern sea and back again, twice",
                                       "the long road to the northern sea and back again, twice ",
                                       "the long road to the northern sea and back again, thrice",
                                       "the long road to the northern sea and back again, twic\xC3\xA9",
                                       "the long road to the northern sea and back again, twic\xE9"};

} // namespace

// Hash, Equal and KeyBytes give what whole collation keys would, in every locale: equal keys
// are equal entries with equal hashes and bytes, and the first byte in which two entries'
// bytes differ orders them as their keys do; bytes from an offset are those of the whole run.
TEST_F(EntryCollationTest, AgreesWithWholeKeys) {
    // Bytes taken from the start of each entry's key. The offsets below must stay under this
    // value: length - offset is unsigned and would wrap to a huge size. The largest, 70, leaves 10
    // bytes.
    constexpr size_t length = 80;
    for (const char* locale : {"", "de", "sv", "da", "cs", "tr", "el", "ja"}) {
        SetCollationLocale(locale);
        // Made after the locale is set and dropped before the next one, so no object is used
        // across a switch.
        EntryCollation collation;
        // Both run parallel to pool: keys[i] and bytes[i] belong to pool[i], which the pair loops
        // below rely on.
        std::vector<std::string> keys, bytes;
        for (const std::string& s : pool) {
            keys.push_back(CollationKey(s));
            // The string gets its full size first because KeyBytes writes through a bare pointer
            // and can't grow it.
            bytes.emplace_back(length, '\0');
            collation.KeyBytes(s, 0, length, reinterpret_cast<unsigned char*>(bytes.back().data()));
            for (size_t offset : {1, 8, 12, 24, 70}) {
                std::string part(length - offset, '\0');
                collation.KeyBytes(s, offset, part.size(), reinterpret_cast<unsigned char*>(part.data()));
                // For offset 24, part holds 56 bytes and must equal bytes 24 to 79 of the full
                // run. A caller can thus fetch a key in steps and get the same bytes as in one
                // call.
                ASSERT_EQ(part, bytes.back().substr(offset)) << locale << ": " << testing::PrintToString(s);
            }
        }
        for (size_t i = 0; i < pool.size(); ++i) {
            for (size_t j = 0; j < pool.size(); ++j) {
                SCOPED_TRACE(std::string(locale) + ": " + testing::PrintToString(pool[i]) + " vs " +
                             testing::PrintToString(pool[j]));
                // The whole keys are the reference. Equal, Hash and KeyBytes are each measured
                // against this order.
                const int order = Sign(keys[i].compare(keys[j]));
                ASSERT_EQ(collation.Equal(pool[i], pool[j]), order == 0);
                if (order == 0) {
                    // Hashes are checked in this one direction. Different entries may share a
                    // hash, so a hash match alone doesn't prove two entries equal.
                    ASSERT_EQ(collation.Hash(pool[i]), collation.Hash(pool[j]));
                    ASSERT_EQ(bytes[i], bytes[j]);
                } else if (bytes[i] != bytes[j]) {
                    // Both runs are 80 bytes long, so the first differing byte decides, compared
                    // as unsigned: 0xE9 comes after 0x61.
                    ASSERT_EQ(Sign(bytes[i].compare(bytes[j])), order);
                } else {
                    // Keys whose bytes agree differ only in the tie-break, after the collator's
                    // key has ended.
                    ASSERT_EQ(bytes[i].back(), '\0');
                }
            }
        }
    }
}

TEST_F(EntryCollationTest, HashesOfDifferentEntriesMostlyDiffer) {
    EntryCollation collation;
    std::vector<uint64_t> hashes;
    for (int i = 0; i < 1000; ++i)
        hashes.push_back(collation.Hash("entry " + std::to_string(i)));
    // std::unique drops repeats only when they are neighbours, so the hashes are sorted first. It
    // returns end() when nothing was dropped, which means all 1000 hashes differ. For well spread
    // 64-bit values a chance repeat among so few is next to impossible.
    std::sort(hashes.begin(), hashes.end());
    EXPECT_EQ(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

TEST(ReadFilePieces, HandsOnTheWholeFileInBoundedPieces) {
    TempDir dir;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    // The sizes cover no bytes, one byte, exactly one full piece of 256 KiB, and two full pieces
    // with a shorter rest.
    for (size_t size : {size_t{0}, size_t{1}, size_t{256} << 10, (size_t{600} << 10) + 7}) {
        std::string bytes(size, '\0');
        // The cast keeps the low byte of each random number, so the large files hold NULs and line
        // ends too. Reading them as text would show up as a difference.
        for (char& c : bytes)
            c = static_cast<char>(rng());
        dir.Write("file.bin", bytes);
        std::string joined;
        size_t pieces = 0;
        // The file was written as "file.bin". On a case-sensitive file system this works only if
        // the name is matched without regard to case.
        ReadFilePieces(dir / "FILE.BIN", [&](std::string_view piece) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), size_t{256} << 10);
            // The bytes are copied out during the call, so the test doesn't depend on a view
            // staying valid afterwards.
            joined.append(piece);
            ++pieces;
        });
        EXPECT_EQ(joined, bytes);
        // Rounds up to the fewest pieces that can hold the file: 614407 bytes give 876550 / 262144
        // = 3, and an empty file gives 0, so no call at all. Pieces before the last must therefore
        // be full.
        EXPECT_EQ(pieces, (size + (size_t{256} << 10) - 1) / (size_t{256} << 10));
    }
}

TEST(ReadFilePieces, MissingOrFolderNamesThePath) {
    TempDir dir;
    dir.MakeDir("folder");
    for (std::string rel : {"missing.txt", "folder"}) {
        // Kept in a variable because the message must quote the same path that was passed in.
        const std::string path = dir / rel;
        try {
            // The callback must not run for either path. FAIL inside the lambda leaves just the
            // lambda, but the failure is still recorded.
            ReadFilePieces(path, [](std::string_view) { FAIL(); });
            // Reached when nothing was thrown. By default FAIL records a failure and returns, so
            // the catch below doesn't see it.
            FAIL() << rel;
        } catch (const QuorvaneError& e) {
            // A folder must be reported with the same words as a missing file, rather than read as
            // an empty one.
            EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + path + "\"");
        }
    }
}
