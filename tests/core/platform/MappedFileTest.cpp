// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/MappedFile.h"
#include "core/platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace quorvane;
using quorvane::test::TempDir;

TEST(MappedFile, SeesTheFileAsItIs) {
    TempDir dir;
    for (const std::string& bytes :
         {std::string(), std::string("a\r\nb"), std::string(size_t{3} << 20, 'x')}) {
        dir.Write("list.txt", bytes);
        const MappedFile file{ReadOnlyFile(dir / "list.txt")};
        ASSERT_TRUE(file.Mapped());
        EXPECT_EQ(file.Bytes(), bytes);
        EXPECT_FALSE(file.Cut());
    }
}

// Another program cutting the file short while it is mapped: the pages past the new end read
// as zeros instead of a bus error ending the process, and the mapping says it was cut.
TEST(MappedFile, AFileShortenedMeanwhileReadsZerosInsteadOfEndingTheProcess) {
    TempDir dir;
    const long page = ::sysconf(_SC_PAGESIZE);
    dir.Write("list.txt", std::string(static_cast<size_t>(page) * 3, 'x'));
    const MappedFile file{ReadOnlyFile(dir / "list.txt")};
    ASSERT_TRUE(file.Mapped());
    ASSERT_EQ(::truncate((dir / "list.txt").c_str(), page / 2), 0);
    const std::string_view bytes = file.Bytes();
    EXPECT_EQ(bytes[0], 'x');
    EXPECT_EQ(bytes[static_cast<size_t>(page) + 1], '\0');
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_TRUE(file.Cut());
    // The next mapping of the same file starts uncut.
    const MappedFile again{ReadOnlyFile(dir / "list.txt")};
    EXPECT_EQ(again.Bytes(), std::string(static_cast<size_t>(page) / 2, 'x'));
    EXPECT_FALSE(again.Cut());
}

// Mappings are few at a time; past what the table holds the caller is told to read instead, and
// a mapping let go makes room again.
TEST(MappedFile, BeyondTheTableAskForAReadAndMakeRoomWhenLetGo) {
    TempDir dir;
    dir.Write("list.txt", "entry\r\n");
    std::vector<std::unique_ptr<MappedFile>> held;
    while (held.size() < 1000) {
        held.push_back(std::make_unique<MappedFile>(ReadOnlyFile(dir / "list.txt")));
        if (!held.back()->Mapped())
            break;
        EXPECT_EQ(held.back()->Bytes(), "entry\r\n");
    }
    ASSERT_FALSE(held.back()->Mapped());
    EXPECT_GE(held.size(), 64u);
    held.erase(held.begin());
    EXPECT_TRUE(MappedFile(ReadOnlyFile(dir / "list.txt")).Mapped());
}
