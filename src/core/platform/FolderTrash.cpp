// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/FolderTrash.h"

#include "core/platform/DurableFiles.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// The original path as the info file holds it: bytes outside the unreserved set and "/" as %XX.
std::string Escaped(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        // Made unsigned first: where char is signed, a byte from 0x80 up would be negative and u
        // >> 4 would index outside hex.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            std::string_view("-_.~/").find(c) != std::string_view::npos) {
            out += c;
        } else {
            // High four bits first: the byte 0xE9 gives 14 and 9, so "%E9"; a blank, 0x20, gives
            // "%20".
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// False as well when either path cannot be reached. Put relies on this because a rename cannot
// cross file systems.
bool SameDrive(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

} // namespace

std::optional<std::string> DesktopTrash::Put(const std::string& folder, const std::string& original) {
    if (dir_.empty())
        return std::nullopt;
    const std::string files = dir_ + "files/", info = dir_ + "info/";
    ForceDirectories(ParentFolder(WithoutTrailingSlashes(dir_)));
    // Private to the user, as every trash is.
    for (const std::string& d : {dir_, files, info})
        ::mkdir(WithoutTrailingSlashes(d).c_str(), 0700);
    const std::string source = WithoutTrailingSlashes(folder);
    if (!DirectoryExists(files) || !DirectoryExists(info) || !SameDrive(source, files))
        return std::nullopt;
    // The name comes from original, not from folder, which may by now be called something else.
    const std::string base = NameInFolder(WithoutTrailingSlashes(original));
    const std::string entry = "[Trash Info]\nPath=" + Escaped(WithoutTrailingSlashes(original)) +
                              "\nDeletionDate=" + LocalTimeNow() + "\n";
    // Candidate names for a folder "Alpha" run "Alpha", "Alpha.2", "Alpha.3" up to "Alpha.999";
    // when all are taken the folder stays where it is.
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        // The info file claims the name first, as every program sharing the trash does.
        const std::string infoFile = info + name + ".trashinfo";
        // O_EXCL makes creating the file the claim itself: of two programs trying one name, just
        // one succeeds and the other sees EEXIST and moves on to the next number.
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        const bool written = WriteAll(fd, entry) && SyncFile(fd);
        ::close(fd);
        struct stat st;
        // This look is needed because a rename silently replaces an empty folder of the same name.
        // lstat also notices a symbolic link whose target is gone.
        if (written && ::lstat((files + name).c_str(), &st) == 0) {
            UnlinkFile(infoFile); // a name taken without its info file: try the next
            continue;
        }
        if (!written || !RenameFile(source, files + name)) {
            // The claim is withdrawn, so no info file is left describing a folder that never
            // arrived.
            UnlinkFile(infoFile);
            return std::nullopt;
        }
        SyncFolder(files);
        return files + name;
    }
    return std::nullopt;
}

// The move back comes before the info file is removed, so a failed move leaves the item in the
// trash complete with its record.
void DesktopTrash::Take(const std::string& inTrash, const std::string& to) {
    const std::string from = WithoutTrailingSlashes(inTrash);
    if (!DirectoryExists(from))
        throw QuorvaneError("The folder \"" + from + "\" is no longer in the trash");
    // PathExists goes through ResolvePath, so a name differing only in letter case counts as taken
    // too. Without the check, an empty folder at the destination would be replaced.
    if (PathExists(to) || !RenameFile(from, WithoutTrailingSlashes(to)))
        throw QuorvaneError("Unable to move the folder \"" + from + "\" back to \"" +
                            WithoutTrailingSlashes(to) + "\"");
    SyncFolder(ParentFolder(WithoutTrailingSlashes(to)));
    // The info file shares the name the item got in the trash, number included: "files/Alpha.2"
    // belongs to "info/Alpha.2.trashinfo".
    UnlinkFile(dir_ + "info/" + NameInFolder(from) + ".trashinfo");
}

std::string HomeTrashDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return WithoutTrailingSlashes(data) + "/Trash/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return WithoutTrailingSlashes(home) + "/.local/share/Trash/";
    return {};
}

} // namespace quorvane
