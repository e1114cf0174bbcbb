// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/EntryTags.h"

#include "core/platform/Text.h"

namespace quorvane {

namespace {

// Takes the trailing tags and weight off a set entry and looks up the pronoun its tags name.
// SplitEntry removes the tags through SplitTags before it calls SplitWeight, because a weight is
// only recognised at the very end of its text. The tags from SplitTags go to TagNames, on which
// HasTag and PronounOfTags build, while PronounForm supplies the form index that PronounText
// takes. Split results are views into the caller's text, which must outlive them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsTagChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

bool IsTagName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char c : name)
        if (!IsTagChar(c))
            return false;
    return true;
}

// Works backwards, one tag per pass, until the end of the text is no longer a tag after a blank.
// With "Mara #she #noble" the first pass moves end from 16 to 9, the second to 4, and the third
// finds no "#", leaving "Mara" and "#she #noble".
TaggedEntry SplitTags(std::string_view entry) {
    size_t end = entry.size();
    size_t textEnd = entry.size(); // where the text stops: before the first tag's blank
    for (;;) {
        size_t e = end;
        while (e > 0 && IsBlank(entry[e - 1]))
            --e;
        size_t start = e;
        while (start > 0 && IsTagChar(entry[start - 1]))
            --start;
        // "#name" after a blank, with something before the blank.
        if (start == e || start < 3 || entry[start - 1] != '#' || !IsBlank(entry[start - 2]))
            break;
        size_t before = start - 2;
        while (before > 0 && IsBlank(entry[before - 1]))
            --before;
        // Only blanks lie before this "#", so the tag stays in the text and a cut never leaves the
        // text empty.
        if (before == 0)
            break;
        textEnd = before;
        end = before;
    }
    // Without a tag the entry comes back whole, trailing blanks included.
    if (textEnd == entry.size())
        return {entry, {}};
    size_t tagsStart = textEnd;
    while (tagsStart < entry.size() && IsBlank(entry[tagsStart]))
        ++tagsStart;
    size_t tagsEnd = entry.size();
    while (tagsEnd > tagsStart && IsBlank(entry[tagsEnd - 1]))
        --tagsEnd;
    return {entry.substr(0, textEnd), entry.substr(tagsStart, tagsEnd - tagsStart)};
}

// With both flags "Mara ^3 #she" gives "Mara" with weight 3. With weighted alone the entry ends in
// no digit, so all of it is text of weight 1.
WeightedEntry SplitEntry(std::string_view entry, bool weighted, bool tagged) {
    const std::string_view text = tagged ? SplitTags(entry).Text : entry;
    if (weighted)
        return SplitWeight(text);
    return {text, 1, false};
}

std::vector<std::string_view> TagNames(std::string_view tags) {
    std::vector<std::string_view> names;
    size_t pos = 0;
    while (pos < tags.size()) {
        if (tags[pos] != '#') {
            ++pos;
            continue;
        }
        size_t end = pos + 1;
        while (end < tags.size() && IsTagChar(tags[end]))
            ++end;
        // A "#" with no tag character after it gives no name.
        if (end > pos + 1)
            names.push_back(tags.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    return names;
}

bool HasTag(std::string_view tags, std::string_view name) {
    for (const std::string_view t : TagNames(tags))
        if (EqualsIgnoreAsciiCase(t, name))
            return true;
    return false;
}

const std::vector<Pronoun>& BuiltInPronouns() {
    static const std::vector<Pronoun> pronouns = {
        {"she", {"she", "her", "her", "hers", "herself"}},
        {"he", {"he", "him", "his", "his", "himself"}},
        {"they", {"they", "them", "their", "theirs", "themself"}},
        {"it", {"it", "it", "its", "its", "itself"}},
    };
    return pronouns;
}

const Pronoun* FindPronoun(const std::vector<Pronoun>& own, std::string_view name) {
    // The set's own pronouns come first, so one named "she" hides the built-in one. The result
    // points into own or the static list, so it lasts only while own is left unchanged.
    for (const std::vector<Pronoun>* list : {&own, &BuiltInPronouns()})
        for (const Pronoun& p : *list)
            if (EqualsIgnoreAsciiCase(p.Name, name))
                return &p;
    return nullptr;
}

const Pronoun* PronounOfTags(const std::vector<Pronoun>& own, std::string_view tags) {
    for (const std::string_view t : TagNames(tags))
        if (const Pronoun* p = FindPronoun(own, t))
            return p;
    return nullptr;
}

std::optional<std::pair<size_t, bool>> PronounForm(std::string_view word) {
    for (size_t f = 0; f < std::size(kPronounForms); ++f) {
        const std::string_view form = kPronounForms[f];
        if (word == form)
            return std::pair{f, false};
        // Only the first letter may be a capital: "Them" matches, "THEM" does not. Equal sizes
        // also keep front() from an empty word.
        if (word.size() == form.size() && word.front() == form.front() - 'a' + 'A' &&
            word.substr(1) == form.substr(1))
            return std::pair{f, true};
    }
    return std::nullopt;
}

std::string PronounText(const Pronoun& pronoun, size_t form, bool capital) {
    std::string text = pronoun.Forms[form];
    // A form that starts with anything but a small ASCII letter stays as it is. The index form is
    // not checked and must be below 5.
    if (capital && !text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

} // namespace quorvane
