// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

struct NewSetSection {
    std::string Name;
    std::string Filename; // bare file name
};

// What the new set wizard gathers.
struct NewSetInput {
    std::string SetName;
    std::string MaleFilename;
    std::string SexFilename;
    std::string SituationFilename;
    std::vector<NewSetSection> Sections; // one per section, in order
};

enum class NewSetField { SetName, MaleFilename, SexFilename, SituationFilename, Sections };

// Why the input cannot be created, in words for the user, and where to fix it.
struct NewSetProblem {
    NewSetField Field = NewSetField::SetName;
    int Section = -1; // the section's index for NewSetField::Sections
    std::string Message;
};

// Checks the input before anything is written: the set name and every file name must be
// bare names that the definition file keeps unchanged (IsStorableName) and that the file
// system can hold (LongestWritableName), two different names may not name one file (equal
// ignoring case), no list may take the definition file's name, no file may be in the way
// (a folder where a list goes), and no set of that name may exist yet (an equal line in the
// index, or its definition file on disk), because creating it again would overwrite its
// lists with empty ones.
std::optional<NewSetProblem>
CheckNewSet(const std::string& setsDir, const std::vector<std::string>& indexNames, const NewSetInput& input);

// Why name cannot be a new set's name (empty, a name the file system cannot hold or the
// definition file cannot keep, an index line equal to it by the index's case rule, a
// definition file of that name on disk), in words for the user; nothing when it can.
std::optional<std::string> SetNameProblem(const std::string& setsDir,
                                          const std::vector<std::string>& indexNames,
                                          const std::string& name);

// Why fileName cannot be a new list file in the set folder setDir (ends in "/"), or nothing.
std::optional<std::string> ListFileNameProblem(const std::string& setDir, const std::string& fileName);

// Creates SetsDir + name + "/" with the definition file and one list file of one empty line
// for each detail list and each section, and lists the name in the set index unless an equal
// name is there: one transaction under the installation lock, so a failure at any file (or a
// kill) leaves nothing behind and the set can be created again. The input is checked again
// under the lock (CheckNewSet), a problem failing with QuorvaneError holding its message.
// Returns the definition file's path.
std::string CreateSet(const std::string& setsDir, const NewSetInput& input);

// The list file name the wizard offers for a section: its name without blanks at either end,
// characters file names cannot hold replaced by "_", and ".txt"; empty for a name that
// leaves nothing.
std::string SuggestListFileName(const std::string& sectionName);

} // namespace quorvane
