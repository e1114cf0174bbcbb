// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/AuthoringHelp.h"

#include "platform/Files.h"

namespace quorvane::gui {

// Tests for installDir + page, joined unchanged, so any separator must come from the arguments.
void ShowAuthoringHelp(QWidget* owner, const std::string& installDir, const std::string& page) {
    (void)owner;
    if (!FileExists(installDir + page))
        return;
}

} // namespace quorvane::gui
