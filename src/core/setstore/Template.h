// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The detail lists as templates' errors and the set check name them (the set editor's names).
inline constexpr const char* kDetailListNames[3] = {"Main Lead File", "Sexual File", "Situations File"};

// The nesting an expansion may reach: an entry that draws from a list whose entry draws
// from another, and so on.
inline constexpr int kTemplateDepthLimit = 20;

// A row of the scene that an entry can refer to: {{Lead}}, {{Scene}}, {{Situation}},
// {{Section:N}} (participant N, from 1, of the section of that name). In a set with tags,
// "{{Lead.they}}", "{{Suspects:1.Them}}" and the like refer to the pronoun of that row.
struct TemplateRowRef {
    enum class Kind : uint8_t { Lead, Scene, Situation, Participant };
    Kind Row = Kind::Lead;
    std::string Section;      // Participant: the section's name as written
    int32_t Participant = 0;  // Participant: from 0
    int32_t PronounForm = -1; // a pronoun reference: the index into kPronounForms; -1 for the row's text
    bool Capital = false;     // a pronoun reference written capitalised
};

// One piece of a template entry. Kinds are added at the end; ParseTemplate is where a new
// form of {{...}} is recognised.
struct TemplatePart {
    enum class Kind : uint8_t { Text, Draw, Choice, Dice, Row, TagDraw };
    Kind What = Kind::Text;
    std::string Text; // Text: the text itself (escapes resolved); Draw: the list's name; TagDraw: the
                      // tag's name; others: the tag
    struct Option {
        std::string Text;
        uint32_t Weight = 1;
    };
    std::vector<Option> Options; // Choice
    int64_t DiceCount = 0;       // Dice: NdS+M, or a range Low-High (DiceCount 0)
    int64_t DiceSides = 0;
    int64_t DiceAdd = 0;
    int64_t Low = 0;
    int64_t High = 0;
    TemplateRowRef Ref; // Row
};

// An entry split into its pieces. weights: choices may carry "^N" (N from 0 to 1000).
// tags: the set has tags, so "{{#tag}}" draws from every entry carrying the tag and rows have
// pronoun references. A "{{" or "}}" preceded by a backslash is literal text, the backslash dropped.
struct ParsedTemplate {
    std::vector<TemplatePart> Parts;
    std::string Problem; // empty when the entry is well formed; then Parts is empty
};
ParsedTemplate ParseTemplate(std::string_view entry, bool weights, bool tags = false);

// True when the entry holds anything an expansion changes: a "{{" or an escape.
bool HasTemplate(std::string_view entry);

} // namespace quorvane
