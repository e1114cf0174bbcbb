// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvane {

// How long a second writer or a reader waits for the installation lock before giving up.
inline constexpr int kLockWaitMillis = 5000;

// The installation lock: an advisory lock on ".quorvane.lock" in the installation folder,
// shared by the window and quorvane-cli. The file stays in place; the system releases the lock
// when its holder dies. Whoever takes it first finishes or undoes an interrupted transaction
// (Transaction.h), so every holder sees whole sets.
class InstallationLock {
public:
    enum class Mode {
        Exclusive, // writers: one at a time, no readers
        Shared,    // readers: any number at a time, no writer
    };

    // Waits up to waitMillis, then fails with QuorvaneError(LockBusyMessage(installDir)).
    // A reader of a folder where the lock file cannot be created (read-only, or the name taken
    // by something that is not a regular file) reads unlocked, and so does anyone when the
    // folder does not exist. A writer fails when the lock file is not a regular file, or when
    // an interrupted transaction cannot be finished (the message names the journal).
    InstallationLock(const std::string& installDir, Mode mode, int waitMillis = kLockWaitMillis);
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

private:
    int fd_ = -1;
};

// "Another Quorvane is changing the sets in <folder>; try again."
std::string LockBusyMessage(const std::string& installDir);

// The start of either program: finishes or undoes an interrupted transaction when the lock can
// be had at once (a live writer holding it needs no help), removes what killed atomic writes
// left in the installation folder and a lock file that is a link leading nowhere. Never
// fails: a journal that cannot be finished is the message to show once, naming it; empty
// otherwise. Until it is dealt with, every writer fails with the same message and readers read.
std::string RecoverInstallation(const std::string& installDir);

} // namespace quorvane
