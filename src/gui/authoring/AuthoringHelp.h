// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QWidget;

namespace quorvane::gui {

// A help command of an authoring window: opens installDir + page in a modal help window
// owned by owner; nothing happens when the page is missing.
void ShowAuthoringHelp(QWidget* owner, const std::string& installDir, const std::string& page);

} // namespace quorvane::gui
