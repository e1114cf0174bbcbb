// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

// The one failure type: its message is the exact text the user sees.
class QuorvaneError : public std::runtime_error {
public:
    explicit QuorvaneError(const std::string& message) : std::runtime_error(message) {}
};

// "Unable to open file "%s""
QuorvaneError OpenError(const std::string& path);
// "Unable to create file "%s""
QuorvaneError CreateError(const std::string& path);
// "List index (%d) out of bounds"
QuorvaneError ListIndexError(long long index);

} // namespace quorvane
