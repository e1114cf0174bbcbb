// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::test {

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
    std::map<std::string, std::string> Contents() const;

private:
    std::string path_;
};

// Joins lines with CR LF after each.
std::string CrLf(const std::vector<std::string>& lines);

} // namespace quorvane::test
