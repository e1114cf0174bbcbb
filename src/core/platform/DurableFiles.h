// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace quorvane {

// The system calls every durable write goes through: the transaction of set files, its
// journal and recovery, and the atomic replace of single files. Each returns false with errno
// set when the call fails; a short write or an interruption is retried.

bool WriteAll(int fd, std::string_view bytes);
bool SyncFile(int fd);
// The folder's own entry list flushed, so renames and removals in it survive a power cut.
bool SyncFolder(const std::string& dir);
bool SyncFolderAt(int dirFd);
// Opens the file or folder and flushes it.
bool SyncPath(const std::string& path, bool folder);
bool RenameFile(const std::string& from, const std::string& to);
bool RenameAt(int fromDir, const std::string& from, int toDir, const std::string& to);
bool UnlinkFile(const std::string& path);
bool UnlinkAt(int dirFd, const std::string& name, int flags);

// The permission bits of a new file: 0666 without the process's umask.
mode_t NewFileMode();

} // namespace quorvane
