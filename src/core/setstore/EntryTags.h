// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/EntryWeight.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A pronoun a tag names: its forms in the order they, them, their, theirs, themself.
struct Pronoun {
    std::string Name;
    std::array<std::string, 5> Forms;
    bool operator==(const Pronoun&) const = default;
};

// An entry of a set with tags: "Mara Quell ^3 #she #noble" is the text "Mara Quell ^3" (whose
// weight, in a weighted set, comes off next) and the tags "#she #noble". A tag is "#" and one
// or more ASCII letters, digits, "-" or "_", after a blank; the tags are the run of them at the
// end of the entry. An entry of tags only keeps them as its text, which would otherwise be empty.
struct TaggedEntry {
    std::string_view Text;
    std::string_view Tags; // as written, "#" included; empty for none
};
TaggedEntry SplitTags(std::string_view entry);

// The text as shown and the weight of an entry: its tags taken off first when tagged, then
// its " ^N" when weighted.
WeightedEntry SplitEntry(std::string_view entry, bool weighted, bool tagged);

// The names of the tags (without "#"), in the order written.
std::vector<std::string_view> TagNames(std::string_view tags);
// Whether tags (as in TaggedEntry) hold name, ASCII letter case ignored.
bool HasTag(std::string_view tags, std::string_view name);
// A tag's name: one or more ASCII letters, digits, "-" or "_".
bool IsTagName(std::string_view name);

// The forms of a pronoun reference, in the order [Pronouns] lists them.
inline constexpr const char* kPronounForms[5] = {"they", "them", "their", "theirs", "themself"};
// The pronouns every set knows: she, he, they and it.
const std::vector<Pronoun>& BuiltInPronouns();
// The pronoun named name (ASCII letter case ignored) among own, then the built-in ones.
const Pronoun* FindPronoun(const std::vector<Pronoun>& own, std::string_view name);
// The first tag of tags that names a pronoun.
const Pronoun* PronounOfTags(const std::vector<Pronoun>& own, std::string_view tags);
// The form ("they", "Them", ...) of a reference as an index into Forms, and whether it is
// capitalised; nothing for a word that is no form.
std::optional<std::pair<size_t, bool>> PronounForm(std::string_view word);
// form of pronoun, its first letter capitalised when capital.
std::string PronounText(const Pronoun& pronoun, size_t form, bool capital);

} // namespace quorvane
