// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// A quoted JSON string of stored bytes, decoded as the windows show them (UTF-8 when valid,
// else Windows-1252), so that the output is always valid UTF-8 JSON.
std::string JsonString(std::string_view bytes);

} // namespace quorvane
