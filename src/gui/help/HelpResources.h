// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace quorvane::gui {

// The program icon and the readme and licence texts, built into the program so the about
// window is complete even when the installation folder lacks them.
QIcon ProgramIcon();
QString ReadmeText();
QString LicenseText();

// Joins the hard-wrapped lines of each paragraph of a plain text so that it wraps to the width
// of its view; blank lines and list items keep their own lines, an underlined heading is
// followed by an empty line instead of its underline.
QString ReflowText(const QString& text);

} // namespace quorvane::gui
