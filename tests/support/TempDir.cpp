// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace quorvane::test {

// Creates a uniquely named folder under the system's temporary path and deletes it with its
// contents on destruction. The stored path ends in a slash, so the other methods form full paths
// by appending the relative one. Files and Contents walk the tree for comparisons, and PrintTo and
// SameBytes keep the output of failed ones short.
TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which matters because an
    // exception leaving a destructor would end the program.
    fs::remove_all(path_, ec);
}

void TempDir::Write(std::string_view rel, std::string_view bytes) const {
    fs::path p = path_ + std::string(rel);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both
    // opening and writing.
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

std::string TempDir::Read(std::string_view rel) const {
    std::ifstream in(path_ + std::string(rel), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path_ + std::string(rel));
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDir::Exists(std::string_view rel) const {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // existing.
    return fs::exists(fs::symlink_status(path_ + std::string(rel), ec));
}

void TempDir::MakeDir(std::string_view rel) const {
    fs::create_directories(path_ + std::string(rel));
}

namespace {

// The installation lock's file stays once made and holds nothing: no test's data.
bool IsLockFile(const fs::path& p) {
    return p.filename() == ".quorvane.lock";
}

} // namespace

std::vector<std::string> TempDir::Files() const {
    std::vector<std::string> out;
    // Symbolic links are listed under their own names, whatever they point at.
    for (const auto& e : fs::recursive_directory_iterator(path_)) {
        std::error_code ec;
        // The type is taken without following links, so a link to a folder is listed like a file.
        if (e.symlink_status(ec).type() != fs::file_type::directory && !IsLockFile(e.path()))
            out.push_back(e.path().string().substr(path_.size()));
    }
    // The order of directory iteration is unspecified; sorting lets tests compare the list
    // directly.
    std::sort(out.begin(), out.end());
    return out;
}

FolderContents TempDir::Contents() const {
    FolderContents out;
    for (const auto& e : fs::recursive_directory_iterator(path_)) {
        if (IsLockFile(e.path()))
            continue;
        const std::string rel = fs::relative(e.path(), path_).string();
        out[rel] = e.is_directory() ? std::string("<folder>") : Read(rel);
    }
    return out;
}

void PrintTo(const FolderContents& contents, std::ostream* out) {
    *out << "{";
    for (const auto& [rel, bytes] : contents)
        *out << " " << rel << " (" << bytes.size() << " bytes, digest " << std::hex
             << std::hash<std::string>{}(bytes) << std::dec << ")";
    *out << " }";
}

testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    // The length of the common start: abc against abd gives 2. The range ends at the shorter text,
    // so ab against abcd also gives 2, and the excerpt of ab is then empty because substr accepts
    // a position equal to the size.
    const size_t at = static_cast<size_t>(
        std::mismatch(actual.begin(),
                      actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
                      expected.begin())
            .first -
        actual.begin());
    const auto excerpt = [at](std::string_view s) {
        return testing::PrintToString(std::string(s.substr(at, 40)));
    };
    return testing::AssertionFailure()
           << actual.size() << " bytes against " << expected.size() << " expected, first different at byte "
           << at << ": " << excerpt(actual) << " against " << excerpt(expected);
}

// The last line gets its line end too, so a and b become a\r\nb\r\n, and an empty list gives an
// empty string.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace quorvane::test
