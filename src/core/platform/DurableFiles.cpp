// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/DurableFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Test programs define this to fail or end the process at a chosen call; the programs do not,
// so it is null there and costs one comparison.
extern "C" int quorvane_fault_hook(int call) __attribute__((weak));

namespace quorvane {

namespace {

enum Call { kWrite = 1, kSync = 2, kRename = 3, kUnlink = 4 };

// True when the test hook fails this call; errno is then its error.
bool Injected(Call call) {
    if (!quorvane_fault_hook)
        return false;
    const int error = quorvane_fault_hook(call);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    if (Injected(kWrite))
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncFile(int fd) {
    return !Injected(kSync) && ::fsync(fd) == 0;
}

bool SyncFolderAt(int dirFd) {
    return !Injected(kSync) && ::fsync(dirFd) == 0;
}

bool SyncFolder(const std::string& dir) {
    return SyncPath(dir, true);
}

bool SyncPath(const std::string& path, bool folder) {
    const int fd =
        ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = SyncFile(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return !Injected(kRename) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool RenameAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
    return !Injected(kRename) && ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
}

bool UnlinkFile(const std::string& path) {
    return !Injected(kUnlink) && ::unlink(path.c_str()) == 0;
}

bool UnlinkAt(int dirFd, const std::string& name, int flags) {
    return !Injected(kUnlink) && ::unlinkat(dirFd, name.c_str(), flags) == 0;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace quorvane
