// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/QuorvaneError.h"

#include <cerrno>
#include <cstring>

namespace quorvane {

// Builds the exceptions and returns them, leaving the throw to the caller; only CreateError passes
// a system error on to SystemError().
QuorvaneError OpenError(const std::string& path) {
    return QuorvaneError("Unable to open file \"" + path + "\"");
}

QuorvaneError CreateError(const std::string& path, int error) {
    std::string message = "Unable to create file \"" + path + "\"";
    // For 0 the message ends after the quoted path, as strerror(0) would still add text.
    if (error != 0)
        message += std::string(": ") + std::strerror(error);
    return QuorvaneError(message, error);
}

QuorvaneError ListIndexError(long long index) {
    return QuorvaneError("List index (" + std::to_string(index) + ") out of bounds");
}

} // namespace quorvane
