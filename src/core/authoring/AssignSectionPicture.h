// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/SetEditorModel.h"

#include <functional>
#include <string>

namespace quorvane {

enum class AssignPictureResult {
    DetailsPage, // detail lists carry no pictures: the caller says so
    NoSection,   // a set without sections: nothing to assign to
    BlankEntry,  // an empty entry cannot be a key of the picture file: nothing asked or written
    Cancelled,   // no picture chosen: nothing written
    Assigned,
};

// Gives the entry on caretLine of the selected section list a picture: asks choosePicture for a file (empty:
// cancelled), records its file name under the entry's text in section "Images" of the list file path +
// ".pic", and copies the file into the set's folder, ignoring a failed copy. A line past the list's end fails
// with the list's index error before anything is asked; so does a section list that is not a file directly in
// the set's folder (CheckListInSetFolder).
AssignPictureResult AssignSectionPicture(const SetEditorModel& model, bool detailsPageInFront,
                                         int selectedSection, int caretLine,
                                         const std::function<std::string()>& choosePicture);

} // namespace quorvane
