// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/QuorvaneError.h"

#include <functional>
#include <string>

namespace quorvane::test {

// The message f fails with, for tests that compare what a writer is told.
inline std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QuorvaneError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace quorvane::test
