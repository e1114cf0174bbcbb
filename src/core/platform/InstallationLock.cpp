// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/InstallationLock.h"

#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvane {

namespace {

std::string LockPath(const std::string& installDir) {
    return installDir + ".quorvane.lock";
}

// flock, retried until the deadline; false when it is still held by another.
bool LockUntil(int fd, int operation, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        // Without the folder there is no installation to protect: the caller's own file
        // errors say what is missing. A reader of a read-only one has no writer to fear.
        if (errno == ENOENT || errno == ENOTDIR || mode == Mode::Shared)
            return;
        throw CreateError(path);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMillis);
    const int wanted = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    for (;;) {
        if (!LockUntil(fd_, wanted, deadline)) {
            ::close(fd_);
            fd_ = -1;
            throw QuorvaneError(LockBusyMessage(installDir));
        }
        if (mode == Mode::Exclusive) {
            RecoverInterruptedTransaction(installDir);
            return;
        }
        if (!JournalExists(installDir))
            return;
        // A reader cannot repair: it comes back as a writer, then reads.
        if (!LockUntil(fd_, LOCK_EX, deadline)) {
            ::close(fd_);
            fd_ = -1;
            throw QuorvaneError(LockBusyMessage(installDir));
        }
        RecoverInterruptedTransaction(installDir);
        ::flock(fd_, LOCK_UN);
    }
}

InstallationLock::~InstallationLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

void RecoverInstallation(const std::string& installDir) {
    try {
        InstallationLock lock(installDir, InstallationLock::Mode::Exclusive, 0);
    } catch (const QuorvaneError&) {
        // held by a live writer, or a folder we cannot write: nothing to finish from here
    }
}

} // namespace quorvane
