// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/RandomSource.h"

#include <chrono>

namespace quorvane {

uint32_t MillisecondTickCount() {
    // steady_clock counts from boot on the systems we build for, like a tick count.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace quorvane
