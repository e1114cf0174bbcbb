// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quorvane::gui {

// Stored bytes as the windows show them: UTF-8 when valid, otherwise Windows-1252.
QString ToDisplay(std::string_view bytes);

// File system paths keep their bytes both ways (the system's file name encoding).
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

} // namespace quorvane::gui
