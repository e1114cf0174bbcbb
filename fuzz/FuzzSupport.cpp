// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quorvane::fuzz {

// Support shared by the fuzz targets: failure reporting, one scratch folder per process and a text
// splitter. A target takes the folder from Get, empties it with Reset, fills it with Write, and
// can then compare Entries with what it expects. A folder or file that cannot be made also ends in
// Fail, so a broken setup stops the run instead of passing as a result.
void Fail(const std::string& what) {
    std::fprintf(stderr, "FUZZ PROPERTY BROKEN: %s\n", what.c_str());
    std::abort();
}

ScratchDir& ScratchDir::Get() {
    static ScratchDir dir;
    return dir;
}

ScratchDir::ScratchDir() {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path().string();
    std::string tmpl = base + "/quorvane-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        Fail("cannot create a scratch folder under " + base);
    path_ = tmpl + "/";
    // atexit takes a plain function, so the handler cannot capture path_ and reads this static
    // instead. Being constructed before the handler is registered, it is destroyed only after the
    // handler has run.
    static std::string removeAtExit;
    removeAtExit = path_;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(removeAtExit, ec);
    });
}

void ScratchDir::Reset() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path_, ec))
        fs::remove_all(e.path(), ec);
}

void ScratchDir::Write(const std::string& rel, std::string_view bytes) const {
    fs::path p = path_ + rel;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write the scratch file " + p.string());
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().string().substr(path_.size());
        // symlink_status does not follow links, so a link to a folder is listed without the slash.
        if (it->symlink_status(ec).type() == fs::file_type::directory)
            rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps empty pieces: "a,,b" split at "," gives "a", "" and "b", and empty data gives one empty
// piece. The pieces are views into data, which must outlive them.
std::vector<std::string_view> Split(std::string_view data, std::string_view sep) {
    std::vector<std::string_view> out;
    for (;;) {
        size_t p = data.find(sep);
        if (p == std::string_view::npos) {
            out.push_back(data);
            return out;
        }
        out.push_back(data.substr(0, p));
        data.remove_prefix(p + sep.size());
    }
}

} // namespace quorvane::fuzz
