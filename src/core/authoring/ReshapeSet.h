// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/authoring/DeleteSet.h"
#include "core/authoring/SetEditorModel.h"

#include <functional>
#include <optional>
#include <string>

namespace quorvane {

class FolderTrash;
class Transaction;

// What else follows a set's new name, written in the rename's own transaction before it
// commits (the kept scenes, which this layer does not know).
using SetRenameFollower =
    std::function<void(Transaction& transaction, const std::string& oldName, const std::string& newName)>;

// One change of a set's shape, made from the editor.
struct Reshape {
    enum class Kind {
        AddSection,
        RenameSection,
        RemoveSection,
        MoveSection,
        RenameSet,
        AddHelper,
        RenameHelper,
        RemoveHelper
    };
    Kind What = Kind::AddSection;
    int Section = -1; // the section (or helper list) acted on; an add: where it goes (-1: at the end)
    int To = -1;      // MoveSection: its new number
    std::string Name; // an add or rename: the list's name; RenameSet: the set's
    std::string File; // an add: the new list's bare file name
};

// What the last reshape needs to be taken back.
struct ReshapeUndo {
    Reshape Inverse;                  // the reshape that puts the shape back
    SetOptions Options;               // the options before, which a removal cannot renumber back
    std::optional<DeletedSet> List;   // a removal: where the removed list's folder went
    std::vector<std::string> Entries; // a removal: the removed list as the editor held it
    std::string Definition;           // the definition file's text before, which the undo writes back
};

// Changes the shape of the editor's set on disk and in the model, in one transaction under
// the installation lock: the definition file's sections (renumbered, with the section numbers
// its options use following them, so that no move changes what a section is), the new empty
// list (AddSection), the removed list moved with its picture file to "Deleted sets/" and on to
// trash when it takes it (RemoveSection), or the set's folder, definition file and index line
// under the new name (RenameSet). The helper lists of [Lists] are added, renamed and removed
// the same way. Unsaved edits of the lists stay unsaved in the model. Names are checked as the
// wizard checks them, and a section and a helper list never share a name; QuorvaneError with
// the reason, changing nothing.
ReshapeUndo ReshapeSet(SetEditorModel& model, const Reshape& reshape, FolderTrash* trash,
                       const SetRenameFollower& follow = nullptr);

// Takes the reshape back: the inverse reshape with the definition file as it was before, a
// removed list back from where it went with the entries the editor held. Meant right after the
// reshape: a change of the definition file since (set options) is taken back with it.
void UndoReshape(SetEditorModel& model, const ReshapeUndo& undo, FolderTrash* trash,
                 const SetRenameFollower& follow = nullptr);

} // namespace quorvane
