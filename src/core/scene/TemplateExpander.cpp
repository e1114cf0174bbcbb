// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/TemplateExpander.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"

namespace quorvane {

namespace {

// Turns a template entry into plain text by parsing it and joining the results of its parts from
// left to right. Expand and ExpandRow both enter through Enter, which pushes a step on path_,
// expands the parts and pops the step again. A part that draws from a list or tag recurses through
// Expand with the drawn entry, while a row reference goes out to the source, which may come back
// through ExpandRow on the same expander. Because path_ is shared by this whole recursion, loops
// and excessive depth are found even when they run through scene rows.
std::string PickOption(const TemplatePart& part, bool weights, RandomSource& random,
                       const std::string& list) {
    if (!weights)
        return part.Options[random.DrawIndex(static_cast<uint32_t>(part.Options.size()))].Text;
    uint64_t total = 0;
    for (const TemplatePart::Option& o : part.Options)
        total += o.Weight;
    // An all-zero choice is refused before the draw, since no option could ever satisfy t < Weight
    // below.
    if (total == 0)
        throw QuorvaneError("The list \"" + list + "\" holds \"{{" + part.Text +
                            "}}\", whose choices all have the weight 0.");
    uint64_t t = random.DrawWeighted(total);
    // Each option owns a stretch of the range as long as its weight. With weights 2, 0 and 3 the
    // total is 5: t of 0 or 1 takes the first option, and 2 to 4 becomes 0 to 2 after the
    // subtraction and takes the third. A weight of 0 never matches.
    for (const TemplatePart::Option& o : part.Options) {
        if (t < o.Weight)
            return o.Text;
        t -= o.Weight;
    }
    return part.Options.back().Text;
}

int64_t RollDice(const TemplatePart& part, RandomSource& random) {
    // A DiceCount of 0 marks a plain range from Low to High; the + 1 makes High itself reachable.
    if (part.DiceCount == 0)
        return part.Low +
               static_cast<int64_t>(random.DrawWeighted(static_cast<uint64_t>(part.High - part.Low) + 1));
    // The sum starts at the fixed addend, and each die adds its zero-based index plus 1. For two
    // dice of 6 sides and an addend of 3, the indexes 0 and 5 give 3 + 1 + 6 = 10.
    int64_t sum = part.DiceAdd;
    for (int64_t d = 0; d < part.DiceCount; ++d)
        sum += 1 + random.DrawIndex(static_cast<uint32_t>(part.DiceSides));
    return sum;
}

} // namespace

std::string TemplateExpander::RowLabel(const TemplateRowRef& ref) {
    switch (ref.Row) {
    case TemplateRowRef::Kind::Lead:
        return "Lead";
    case TemplateRowRef::Kind::Scene:
        return "Scene";
    case TemplateRowRef::Kind::Situation:
        return "Situation";
    case TemplateRowRef::Kind::Participant:
        break;
    }
    // Participants are stored from 0 but named from 1, so participant 0 of "Suspects" reads
    // "Suspects:1".
    return ref.Section + ":" + std::to_string(ref.Participant + 1);
}

std::string TemplateExpander::Way() const {
    std::string way;
    for (const Step& s : path_) {
        if (!way.empty())
            way += " -> ";
        way += s.Name;
    }
    return way;
}

std::string TemplateExpander::Expand(std::string_view entry, const std::string& list, RandomSource& random) {
    return Enter({list, false}, entry, list, random);
}

std::string TemplateExpander::ExpandRow(std::string_view entry, const std::string& row,
                                        const std::string& list, RandomSource& random) {
    return Enter({row, true}, entry, list, random);
}

std::string TemplateExpander::Enter(Step step, std::string_view entry, const std::string& list,
                                    RandomSource& random) {
    // Rows and lists are compared only with their own kind, so a list that happens to be called
    // "Lead" does not collide with the lead row.
    for (const Step& s : path_)
        if (s.Row == step.Row && SameName(s.Name, step.Name)) {
            // The repeated step is added before Way is called, so the message shows the closed
            // loop, such as "A -> B -> A". The text is taken before path_ is cleared.
            path_.push_back(step);
            const std::string way = Way();
            path_.clear();
            throw QuorvaneError("The templates loop: " + way + ".");
        }
    path_.push_back(step);
    // Checked after the push, so a path of exactly kTemplateDepthLimit steps is still allowed.
    if (path_.size() > static_cast<size_t>(kTemplateDepthLimit)) {
        const std::string way = Way();
        path_.clear();
        throw QuorvaneError("The templates nest deeper than " + std::to_string(kTemplateDepthLimit) +
                            " lists: " + way + ".");
    }
    const ParsedTemplate parsed = ParseTemplate(entry, weights_, tags_);
    if (!parsed.Problem.empty()) {
        path_.clear();
        throw QuorvaneError("The list \"" + list + "\" holds a template that cannot be expanded, \"" +
                            std::string(entry) + "\": " + parsed.Problem + ".");
    }
    std::string out;
    for (const TemplatePart& part : parsed.Parts) {
        switch (part.What) {
        case TemplatePart::Kind::Text:
            out += part.Text;
            break;
        case TemplatePart::Kind::Choice:
            out += PickOption(part, weights_, random, list);
            break;
        case TemplatePart::Kind::Dice:
            out += std::to_string(RollDice(part, random));
            break;
        case TemplatePart::Kind::Draw:
        case TemplatePart::Kind::TagDraw: {
            const bool tagged = part.What == TemplatePart::Kind::TagDraw;
            std::string drawn;
            std::string drawnList;
            // The source fills in both the entry and the name of its list. That name becomes the
            // next step of the path, so loops and errors speak of the list drawn from and not of
            // the tag or spelling used in the template.
            if (!(tagged ? source_.DrawTagged(part.Text, random, drawn, drawnList)
                         : source_.DrawFrom(part.Text, random, drawn, drawnList))) {
                path_.clear();
                throw QuorvaneError(tagged
                                        ? "The list \"" + list + "\" draws from \"{{#" + part.Text +
                                              "}}\", but no entry of the set has the tag #" + part.Text + "."
                                        : "The list \"" + list + "\" draws from \"{{" + part.Text +
                                              "}}\", but the set has no list of that name.");
            }
            // The drawn entry may hold templates itself, so it is expanded before its text is
            // added, using the same random sequence.
            out += Expand(drawn, drawnList, random);
            break;
        }
        case TemplatePart::Kind::Row:
            // A PronounForm of 0 or more asks for a pronoun, a negative one for the row's text. A
            // row the scene lacks adds nothing instead of failing.
            if (part.Ref.PronounForm >= 0)
                out += source_.RowPronoun(part.Ref, *this).value_or("");
            else
                out += source_.RowText(part.Ref, *this).value_or("");
            break;
        }
    }
    // Takes off this call's own step, so that a list used twice side by side is not mistaken for a
    // loop.
    path_.pop_back();
    return out;
}

} // namespace quorvane
