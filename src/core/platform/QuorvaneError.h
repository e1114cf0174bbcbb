// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

namespace quorvane {

// The one failure type: its message is the exact text the user sees.
class QuorvaneError : public std::runtime_error {
public:
    explicit QuorvaneError(const std::string& message, int systemError = 0)
        : std::runtime_error(message), systemError_(systemError) {}
    // The errno of the system call whose failure this is, 0 when none is known.
    int SystemError() const { return systemError_; }

private:
    int systemError_ = 0;
};

// "Unable to open file "%s""
QuorvaneError OpenError(const std::string& path);
// "Unable to create file "%s"", followed by ": " and the system's reason for error ("Read-only
// file system") when there is one; error defaults to errno as it is now, the reason of the call
// that just failed.
QuorvaneError CreateError(const std::string& path, int error = errno);
// "List index (%d) out of bounds"
QuorvaneError ListIndexError(long long index);

} // namespace quorvane
