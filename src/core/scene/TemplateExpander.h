// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/RandomSource.h"
#include "core/setstore/Template.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TemplateExpander;

// What an expansion draws from and refers to: the set's lists by name, and the scene's rows.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // One entry of the list named name (a section or helper list, by SameName), drawn from
    // random as a list row is drawn, its weight taken off; listName gets the list's own name.
    // False when no list has the name.
    virtual bool DrawFrom(std::string_view name, RandomSource& random, std::string& entry,
                          std::string& listName) = 0;
    // The text of a row of the scene, expanded (through expander.ExpandRow) where it is not yet;
    // nothing when the scene has no such row.
    virtual std::optional<std::string> RowText(const TemplateRowRef& ref, TemplateExpander& expander) = 0;
    // In a set with tags: one entry of all the set's lists that carry the tag, drawn as DrawFrom
    // draws; false when no entry carries it.
    virtual bool DrawTagged(std::string_view tag, RandomSource& random, std::string& entry,
                            std::string& listName) = 0;
    // The pronoun form ref asks for, of the row's entry; nothing when the scene has no such row.
    virtual std::optional<std::string> RowPronoun(const TemplateRowRef& ref, TemplateExpander& expander) = 0;
};

// Expands template entries: names, choices, dice and row references, nested up to
// kTemplateDepthLimit. A loop, the limit, an unknown name or a bad tag is a QuorvaneError
// naming the lists on the way.
class TemplateExpander {
public:
    TemplateExpander(TemplateSource& source, bool weights, bool tags = false)
        : source_(source), weights_(weights), tags_(tags) {}

    // entry, drawn from the list named list, with its tags replaced; every draw from random.
    std::string Expand(std::string_view entry, const std::string& list, RandomSource& random);
    // The same for the entry of a scene row, named row ("Lead", "Suspects:1"), which a loop of
    // references through rows names.
    std::string ExpandRow(std::string_view entry, const std::string& row, const std::string& list,
                          RandomSource& random);

    // The label a row reference goes by in errors and loops.
    static std::string RowLabel(const TemplateRowRef& ref);

private:
    struct Step {
        std::string Name;
        bool Row = false;
    };
    std::string Enter(Step step, std::string_view entry, const std::string& list, RandomSource& random);
    std::string Way() const;

    TemplateSource& source_;
    bool weights_;
    bool tags_;
    std::vector<Step> path_;
};

} // namespace quorvane
