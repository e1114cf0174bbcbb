// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLock.h"

#include "core/platform/DurableFiles.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

std::string LockPath(const std::string& installDir) {
    return installDir + kLockName;
}

// flock, retried until the deadline; false when it is still held by another.
bool LockUntil(int fd, int operation, Clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The file ".name.XXXXXX" was written for by WriteFileAtomic or AtomicFileWriter; empty when
// the name has another shape.
std::string AtomicTempTarget(std::string_view name) {
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.')
        return {};
    for (const char c : name.substr(name.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return std::string(name.substr(1, name.size() - 8));
}

// Temporary files that a killed atomic write left in folder, beside the file they were for.
// One still open by a live writer is locked by it and stays.
void RemoveAtomicLeftovers(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string target = AtomicTempTarget(e->d_name);
        struct stat st;
        if (!target.empty() && ::lstat((folder + target).c_str(), &st) == 0)
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : names) {
        const int fd = ::open((folder + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            UnlinkFile(folder + name);
        ::close(fd);
    }
}

} // namespace

std::string LockBusyMessage(const std::string& installDir) {
    std::string folder = installDir;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return "Another Quorvane is changing the sets in " + folder + "; try again.";
}

InstallationLock::InstallationLock(const std::string& installDir, Mode mode, int waitMillis) {
    const std::string path = LockPath(installDir);
    // Never through a link: the lock and everything it guards stay in the installation.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        errno = ELOOP;
    }
    if (fd_ < 0) {
        // Without the folder there is no installation to protect: the caller's own file
        // errors say what is missing. A reader of a read-only one has no writer to fear.
        if (errno == ENOENT || errno == ENOTDIR || mode == Mode::Shared)
            return;
        if (errno == ELOOP)
            throw QuorvaneError("The lock file \"" + path +
                                "\" is not a regular file; move it away to change the sets.");
        throw CreateError(path);
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMillis);
    const int wanted = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    auto busy = [&] {
        ::close(fd_);
        fd_ = -1;
        return QuorvaneError(LockBusyMessage(installDir));
    };
    bool unrecoverable = false;
    for (bool first = true;; first = false) {
        if (!first && Clock::now() >= deadline)
            throw busy();
        if (!LockUntil(fd_, wanted, deadline))
            throw busy();
        if (mode == Mode::Exclusive) {
            const RecoveryResult recovery = RecoverInterruptedTransaction(installDir);
            if (recovery.Failed()) {
                ::close(fd_);
                fd_ = -1;
                throw QuorvaneError(recovery.Message);
            }
            return;
        }
        // A journal recovery cannot act on is left: what it would change is read as it is.
        if (unrecoverable || !JournalExists(installDir))
            return;
        // A reader cannot repair: it comes back as a writer, then reads.
        if (!LockUntil(fd_, LOCK_EX, deadline))
            throw busy();
        unrecoverable = RecoverInterruptedTransaction(installDir).Failed();
        ::flock(fd_, LOCK_UN);
    }
}

InstallationLock::~InstallationLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

std::string RecoverInstallation(const std::string& installDir) {
    // A link under the lock's name that leads nowhere would be created outside by the next
    // writer's open: it goes.
    struct stat st;
    const std::string lock = LockPath(installDir);
    if (::lstat(lock.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(lock.c_str(), &st) != 0)
        UnlinkFile(lock);
    try {
        InstallationLock held(installDir, InstallationLock::Mode::Exclusive, 0);
        RemoveAtomicLeftovers(installDir);
    } catch (const QuorvaneError& e) {
        // Held by a live writer, or a folder we cannot write: nothing to finish from here,
        // unless a journal waits that cannot be finished.
        const std::string message = e.what();
        if (message == LockBusyMessage(installDir) || !JournalExists(installDir))
            return {};
        if (message.starts_with("Unable to create file"))
            return JournalStuckMessage(JournalPath(installDir), "the installation folder cannot be written");
        return message;
    }
    return {};
}

} // namespace quorvane
