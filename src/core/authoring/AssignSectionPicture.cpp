// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/AssignSectionPicture.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"

namespace quorvane {

// Gives one entry of a section list a picture. The guards run first and leave before choosePicture
// is called, so a request that cannot succeed never bothers the user. After that, a single
// transaction takes the changed ".pic" text and, when the chosen file can be read, its copy.
AssignPictureResult AssignSectionPicture(const SetEditorModel& model, bool detailsPageInFront,
                                         int selectedSection, int caretLine,
                                         const std::function<std::string()>& choosePicture) {
    if (detailsPageInFront)
        return AssignPictureResult::DetailsPage;
    const SetContents& set = model.Set;
    // NumberOfSets is the highest section index, not a count: with one section it is 0 and
    // selection 0 passes, while a set without sections has -1 and refuses every selection.
    if (selectedSection < 0 || selectedSection > set.NumberOfSets)
        return AssignPictureResult::NoSection;
    const auto& entries = set.SectionLists[static_cast<size_t>(selectedSection)];
    if (caretLine < 0 || static_cast<size_t>(caretLine) >= entries.size())
        throw ListIndexError(caretLine);
    // Held as a copy, so the key stays the same even if the list changes while choosePicture runs.
    const std::string entry = entries[static_cast<size_t>(caretLine)];
    if (entry.empty())
        return AssignPictureResult::BlankEntry;
    CheckListInSetFolder(model, set.SectionFilenames[static_cast<size_t>(selectedSection)]);
    const std::string pictureFile = set.SectionFilenames[static_cast<size_t>(selectedSection)] + ".pic";

    const std::string chosen = choosePicture();
    if (chosen.empty())
        return AssignPictureResult::Cancelled;
    const std::string name = ExtractFileName(chosen);
    if (!IsBareName(name))
        return AssignPictureResult::Cancelled;
    // Opened only after the choice is made, so the installation lock is not held while the user
    // decides, and the ".pic" file is read under it.
    Transaction transaction(InstallationOfSetsDir(model.SetsDir).Dir);
    transaction.Write(pictureFile, TIniFile(pictureFile).TextAfter({{"Images", entry, name}}));
    try {
        const std::string copy = model.SetsDir + set.SetName + "/" + name;
        // The picture may be the very file in the set's folder: nothing to copy then.
        if (WriteTargetPath(copy) != WriteTargetPath(chosen))
            transaction.Write(copy, ReadFileBytes(chosen));
    } catch (const QuorvaneError&) {
        // a failed copy is ignored: the name is recorded all the same
    }
    transaction.Commit();
    return AssignPictureResult::Assigned;
}

} // namespace quorvane
