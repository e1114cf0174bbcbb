// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/Template.h"

#include "core/platform/Text.h"
#include "core/setstore/EntryTags.h"

#include <optional>

namespace quorvane {

namespace {

// Splits one entry into literal text and parsed {{...}} tags. ParseTemplate scans from left to
// right, resolves the backslash escapes and hands the inside of a tag to ParseTag, which tries the
// forms in a fixed order: choice, dice or range, # tag, row reference and, when nothing else fits,
// a draw from a named list. The small parsers take characters off the front of a string_view, so
// what is left over tells whether the whole text matched. Names are not looked up here, and the
// first problem ends the parse with no parts.
constexpr int64_t kMaxDice = 100;
constexpr int64_t kMaxSides = 1000000;
constexpr int64_t kMaxNumber = 1000000000;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading decimal digits of s, taken off it; nothing when there are none. Values past
// kMaxNumber read as kMaxNumber + 1, which every bound refuses.
std::optional<int64_t> TakeNumber(std::string_view& s) {
    if (s.empty() || !IsDigit(s.front()))
        return std::nullopt;
    int64_t n = 0;
    while (!s.empty() && IsDigit(s.front())) {
        // Clamping at each digit keeps n from overflowing however long the number is, as the
        // product stays near 10^10. The remaining digits are still taken off, so the caller sees
        // what follows them.
        n = std::min(n * 10 + (s.front() - '0'), kMaxNumber + 1);
        s.remove_prefix(1);
    }
    return n;
}

// NotDice lets ParseTag go on to the other forms. Bad has the shape of dice or a range but breaks
// a bound, and becomes a problem.
enum class DiceShape { NotDice, Good, Bad };

// NdS, dS, NdS+M, NdS-M, or Low-High.
DiceShape ParseDice(std::string_view tag, TemplatePart& part) {
    // Each NotDice return comes before part is written, so a tag that proves to be something else
    // leaves it untouched.
    std::string_view s = tag;
    const std::optional<int64_t> first = TakeNumber(s);
    // A number and a minus can only start a range: "3-8" gives Low 3 and High 8, "8-3" is Bad, and
    // "3-rd" is NotDice and may still name a list.
    if (first && !s.empty() && s.front() == '-') {
        s.remove_prefix(1);
        const std::optional<int64_t> second = TakeNumber(s);
        if (!second || !s.empty())
            return DiceShape::NotDice;
        part.Low = *first;
        part.High = *second;
        return *first <= *second && *second <= kMaxNumber ? DiceShape::Good : DiceShape::Bad;
    }
    if (s.empty() || (s.front() != 'd' && s.front() != 'D'))
        return DiceShape::NotDice;
    s.remove_prefix(1);
    const std::optional<int64_t> sides = TakeNumber(s);
    if (!sides)
        return DiceShape::NotDice;
    int64_t add = 0;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        const bool minus = s.front() == '-';
        s.remove_prefix(1);
        const std::optional<int64_t> m = TakeNumber(s);
        if (!m)
            return DiceShape::NotDice;
        add = minus ? -*m : *m;
    }
    if (!s.empty())
        return DiceShape::NotDice;
    // "2d6-1" gives count 2, sides 6 and add -1; "d8" has no count and means one die.
    part.DiceCount = first.value_or(1);
    part.DiceSides = *sides;
    part.DiceAdd = add;
    const bool good = part.DiceCount >= 1 && part.DiceCount <= kMaxDice && part.DiceSides >= 1 &&
                      part.DiceSides <= kMaxSides && add >= -kMaxNumber && add <= kMaxNumber;
    return good ? DiceShape::Good : DiceShape::Bad;
}

// "storm^3": the weight comes off the end in a weighted set.
TemplatePart::Option ParseOption(std::string_view text, bool weights) {
    // The whole text at weight 1 stands unless a number up to 1000 ends it after the last caret:
    // "a^b^2" gives "a^b" at weight 2, while "x^1001" and "x^2 " with its blank stay as written.
    TemplatePart::Option option{std::string(text), 1};
    const size_t caret = text.rfind('^');
    if (!weights || caret == std::string_view::npos)
        return option;
    std::string_view digits = text.substr(caret + 1);
    const std::optional<int64_t> n = TakeNumber(digits);
    if (n && digits.empty() && *n <= 1000) {
        option.Text = std::string(text.substr(0, caret));
        option.Weight = static_cast<uint32_t>(*n);
    }
    return option;
}

// What a tag's text is; Problem set for a tag that cannot be expanded.
TemplatePart ParseTag(std::string_view raw, bool weights, bool tags, std::string& problem) {
    TemplatePart part;
    part.Text = std::string(raw);
    std::string_view tag = Trim(raw);
    // Tested before dice, so "2d6|none" offers two texts and rolls nothing. The untrimmed text is
    // split: blanks belong to their option, and "a|" has an empty second one.
    if (raw.find('|') != std::string_view::npos) {
        part.What = TemplatePart::Kind::Choice;
        std::string_view rest = raw;
        for (;;) {
            const size_t bar = rest.find('|');
            part.Options.push_back(ParseOption(rest.substr(0, bar), weights));
            if (bar == std::string_view::npos)
                break;
            rest.remove_prefix(bar + 1);
        }
        return part;
    }
    if (tag.empty()) {
        problem = "\"{{" + std::string(raw) + "}}\" names no list";
        return part;
    }
    switch (ParseDice(tag, part)) {
    case DiceShape::Good:
        part.What = TemplatePart::Kind::Dice;
        return part;
    case DiceShape::Bad:
        problem = "bad dice \"{{" + std::string(raw) +
                  "}}\": use 1 to 100 dice of 1 to 1000000 sides, or a range low-high";
        return part;
    case DiceShape::NotDice:
        break;
    }
    if (tags && tag.front() == '#') {
        if (!IsTagName(tag.substr(1))) {
            problem =
                "bad tag \"{{" + std::string(raw) + "}}\": use # and a tag name of letters, digits, - or _";
            return part;
        }
        part.What = TemplatePart::Kind::TagDraw;
        part.Text = std::string(tag.substr(1));
        return part;
    }
    // "Lead.they": a row's pronoun.
    std::optional<std::pair<size_t, bool>> form;
    // When the text after the last dot is no pronoun the dot stays in the tag, so a list name may
    // hold dots. The form found is applied once a row is recognised.
    if (const size_t dot = tag.rfind('.'); tags && dot != std::string_view::npos) {
        form = PronounForm(tag.substr(dot + 1));
        if (form)
            tag = Trim(tag.substr(0, dot));
    }
    auto asPronoun = [&](TemplatePart& p) {
        if (form) {
            p.Ref.PronounForm = static_cast<int32_t>(form->first);
            p.Ref.Capital = form->second;
        }
    };
    for (const auto& [name, kind] :
         {std::pair{"Lead", TemplateRowRef::Kind::Lead}, std::pair{"Scene", TemplateRowRef::Kind::Scene},
          std::pair{"Situation", TemplateRowRef::Kind::Situation}})
        if (EqualsIgnoreAsciiCase(tag, name)) {
            part.What = TemplatePart::Kind::Row;
            part.Ref.Row = kind;
            asPronoun(part);
            return part;
        }
    // The last colon splits, so a section name may hold colons too: "Act: Two:3" is section "Act:
    // Two" with Participant 2. A tag with a colon ends here, as a row or a problem.
    const size_t colon = tag.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view number = Trim(tag.substr(colon + 1));
        const std::optional<int64_t> n = TakeNumber(number);
        if (!n || !number.empty() || *n < 1 || *n > 100000) {
            problem = "bad participant in \"{{" + std::string(raw) + "}}\": use Section:N, N counted from 1";
            return part;
        }
        part.What = TemplatePart::Kind::Row;
        part.Ref.Row = TemplateRowRef::Kind::Participant;
        part.Ref.Section = std::string(Trim(tag.substr(0, colon)));
        part.Ref.Participant = static_cast<int32_t>(*n - 1);
        asPronoun(part);
        return part;
    }
    // Without this check "Garden.they" would become a draw from the list Garden, with its pronoun
    // lost.
    if (form) {
        problem = "\"{{" + std::string(raw) +
                  "}}\" gives the pronoun of no row: use Lead, Scene, Situation or Section:N";
        return part;
    }
    part.What = TemplatePart::Kind::Draw;
    part.Text = std::string(tag);
    return part;
}

} // namespace

bool HasTemplate(std::string_view entry) {
    // An escaped "{{" is found by the first search; an escaped "}}" needs its own.
    return entry.find("{{") != std::string_view::npos || entry.find("\\}}") != std::string_view::npos;
}

ParsedTemplate ParseTemplate(std::string_view entry, bool weights, bool tags) {
    ParsedTemplate result;
    std::string text;
    auto flushText = [&] {
        if (!text.empty()) {
            TemplatePart part;
            part.Text = std::move(text);
            result.Parts.push_back(std::move(part));
        }
        // A moved-from string has no promised content, so it is emptied before more text is
        // gathered.
        text.clear();
    };
    size_t pos = 0;
    while (pos < entry.size()) {
        // Escapes are matched at their backslash and stepped over whole, so their braces never
        // reach the tag test below.
        if (entry.compare(pos, 3, "\\{{") == 0 || entry.compare(pos, 3, "\\}}") == 0) {
            text.append(entry.substr(pos + 1, 2));
            pos += 3;
            continue;
        }
        if (entry.compare(pos, 2, "{{") != 0) {
            text += entry[pos++];
            continue;
        }
        // In "a {{2d6}} b" pos is 2 and close is 7, so ParseTag gets the 3 characters "2d6" and
        // the scan goes on at 9.
        const size_t close = entry.find("}}", pos + 2);
        if (close == std::string_view::npos) {
            result.Problem = "\"{{\" without \"}}\" (write \\{{ for the braces themselves)";
            result.Parts.clear();
            return result;
        }
        flushText();
        TemplatePart part = ParseTag(entry.substr(pos + 2, close - pos - 2), weights, tags, result.Problem);
        if (!result.Problem.empty()) {
            result.Parts.clear();
            return result;
        }
        result.Parts.push_back(std::move(part));
        pos = close + 2;
    }
    flushText();
    return result;
}

} // namespace quorvane
