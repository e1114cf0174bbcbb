// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::test {

// Every folder and file below a folder with its bytes ("<folder>" for a folder). A failed
// comparison prints each path with its size and a digest of its bytes: printed whole, megabytes
// of lines would make the test framework's line diff of the two sides take more memory than
// the machine has.
struct FolderContents : std::map<std::string, std::string> {};
void PrintTo(const FolderContents& contents, std::ostream* out);

// Whether two texts are equal; when not, their sizes and where they first differ, with a
// little of each side, instead of both texts whole (see FolderContents).
testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

// A fresh folder per test, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with a trailing "/".
    const std::string& Path() const { return path_; }
    // Appended rather than added: GCC 12 reports the sum falsely under -Wrestrict at -O3.
    std::string operator/(std::string_view rel) const { return std::string(path_).append(rel); }

    // Writes bytes to a file below the folder, creating its folders.
    void Write(std::string_view rel, std::string_view bytes) const;
    std::string Read(std::string_view rel) const;
    bool Exists(std::string_view rel) const;
    void MakeDir(std::string_view rel) const;
    // Every file below the folder (relative paths, sorted), for "nothing else was written". The
    // installation lock's empty ".quorvane.lock" is left out here and in Contents.
    std::vector<std::string> Files() const;
    // Every folder and file below the folder with its bytes: "nothing was written" compares
    // two of these.
    FolderContents Contents() const;

private:
    std::string path_;
};

// Joins lines with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);

} // namespace quorvane::test
