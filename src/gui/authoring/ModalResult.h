// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane::gui {

// The results the authoring windows end with (QDialog::done), as their callers read them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6, // the set selection dialog's "New Set"
    mrNo = 7,  // the set selection dialog's "Open Set"
};

} // namespace quorvane::gui
