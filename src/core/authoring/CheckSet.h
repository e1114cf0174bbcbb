// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/SetFiles.h"

#include <string>
#include <vector>

namespace quorvane {

// A problem of a template set, at a line of one of its lists.
struct SetProblem {
    std::string List; // a section's or helper list's name, or a detail list's (kDetailListNames)
    int32_t Line = 0; // from 1; 0 for the list as a whole
    std::string Message;
    bool operator==(const SetProblem&) const = default;
};

// What stands in the way of the set's templates, in list order (details, sections, helper
// lists), each list's lines in order: tags that cannot be expanded, unknown names, bad dice,
// loops and nesting past kTemplateDepthLimit, references that can read as empty (none of these
// in a set without Templates=1, whose braces are plain text); then what stands in the way of
// the Exclude rules and decks (list "Options" for the options themselves).
std::vector<SetProblem> CheckSetContents(const SetContents& set);

// The saved set of definitionPath: as CheckSetContents, and every list that cannot be read.
// QuorvaneError when the definition itself cannot be read or is refused.
std::vector<SetProblem> CheckSavedSet(const std::string& setsDir, const std::string& definitionPath);

// What is wrong with one tag ("{{...}}" whole) of an entry of set: what was not found, or why it
// cannot be expanded; empty when it is sound. For the editor's underline and its tooltip.
std::string TagProblem(const SetContents& set, std::string_view tag);

// "list:line: message"
std::string FormatSetProblem(const SetProblem& problem);

} // namespace quorvane
