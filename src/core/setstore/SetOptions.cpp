// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetOptions.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/setstore/EntryTags.h"
#include "core/setstore/IniFile.h"

#include <algorithm>

namespace quorvane {

namespace {

// Turns the [Options] and [Pronouns] sections of a definition file into a checked SetOptions, and
// turns that back into key and value texts. ReadSetOptions gathers the keys and pronouns and
// passes them with a lookup to ParseSetOptions, which throws at the first value that breaks a
// rule, so a caller gets either complete options or an error. SetOptionValues and PronounValues
// produce the texts to write, and HashedSetOptionValues builds on both. Parsing leaves the section
// lists sorted, which the look-ups by section and the written texts rely on.
QuorvaneError BadOption(const std::string& file, std::string_view key, const std::string& value,
                        const std::string& rule) {
    return QuorvaneError("Bad set option in \"" + file + "\": \"" + std::string(key) + "=" + value +
                         "\" in [" + kOptionsSection + "]; " + rule);
}

// The result is a view into the caller's text, which must outlive it. Only spaces and tabs count
// as blanks.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A section number: decimal digits only, at most lastSection.
bool SectionNumber(std::string_view text, int32_t lastSection, int32_t& out) {
    // Three digits are enough for any section index or percent and keep n at 999 or less, so the
    // sum below cannot overflow. Leading zeros pass within that length: "007" is 7, but "0007" is
    // refused.
    if (text.empty() || text.size() > 3)
        return false;
    int32_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    // Written even when the number turns out too high, so callers use it only after a true result.
    // With a lastSection of -1 (no sections) every number is refused.
    out = n;
    return n <= lastSection;
}

// Off or on, as 0 or 1 (or empty for off).
bool Switch(const std::string& file, std::string_view key, const std::string& value, const char* rule) {
    // Only the exact texts "1", "0" and the empty text pass; "01" or "yes" throws, so a mistyped
    // switch is not quietly taken as off.
    if (value == "1")
        return true;
    if (!value.empty() && value != "0")
        throw BadOption(file, key, value, rule);
    return false;
}

std::string_view KeyName(std::string_view key) {
    return TrimBlanks(key);
}

// Throws at the first unknown key, so a set that relies on an option this version lacks is refused
// rather than loaded without it.
void CheckKnownKeys(const std::vector<std::string>& keys, const std::string& file) {
    for (const std::string& key : keys) {
        const std::string_view name = KeyName(key);
        // Comments and lines without a key are never read.
        if (name.empty() || name.front() == ';')
            continue;
        // Letter case does not matter here: "weights" counts as "Weights".
        const bool known = std::any_of(std::begin(kSetOptionKeys), std::end(kSetOptionKeys),
                                       [&](const char* k) { return EqualsIgnoreAsciiCase(name, k); });
        if (!known)
            throw QuorvaneError("The set file \"" + file + "\" has the option \"" + std::string(name) +
                                "\" in [" + kOptionsSection +
                                "], which this Quorvane does not know: the set needs a newer Quorvane, "
                                "or the option is misspelt.");
    }
}

// Items separated by commas; nothing for an empty or blank text.
template <class Item> void ForEachItem(const std::string& text, Item item) {
    // Without this check an empty text would give one empty item, and callers that refuse empty
    // items would fail on a key that is simply missing.
    if (TrimBlanks(text).empty())
        return;
    std::string_view rest = text;
    for (;;) {
        const size_t comma = rest.find(',');
        // Empty items between or after commas are passed on, not skipped: "3,,5" gives "3", "" and
        // "5", and "3," gives "3" and "". Whether an empty item is allowed is up to the callback.
        // On the last item comma is npos, so substr takes all that is left.
        item(TrimBlanks(rest.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
}

} // namespace

// A section without an entry of its own has a share of 100, so Chance needs to hold only the
// sections that the file names.
int32_t SetOptions::ChanceOf(int32_t section) const {
    for (const SectionChance& c : Chance)
        if (c.Section == section)
            return c.Percent;
    return 100;
}

// The binary search needs Decks in rising order, which ParseSetOptions ensures; code that fills
// Decks another way must sort it too. With AllDecks set the list is not consulted.
bool SetOptions::Deck(int32_t section) const {
    return AllDecks || std::binary_search(Decks.begin(), Decks.end(), section);
}

// Needs NotPeople in rising order, as ParseSetOptions leaves it.
bool SetOptions::NotPerson(int32_t section) const {
    return std::binary_search(NotPeople.begin(), NotPeople.end(), section);
}

SetOptions ParseSetOptions(const std::function<std::string(std::string_view key)>& read,
                           const std::vector<std::string>& keys, const std::string& file, int32_t lastSection,
                           const std::vector<std::pair<std::string, std::string>>& pronouns) {
    // Comes before any value is looked at, so an unknown key is reported ahead of a bad value
    // elsewhere in the section.
    CheckKnownKeys(keys, file);
    SetOptions options;
    options.Weights = Switch(file, "Weights", read("Weights"), "use 1 to weigh the entries or 0 not to.");
    options.Templates = Switch(file, "Templates", read("Templates"),
                               "use 1 to let entries draw from other lists or 0 not to.");
    // The labels and the page caption are free text, taken as the lookup returns them without a
    // check.
    options.LeadLabel = read("LeadLabel");
    options.SituationLabel = read("SituationLabel");
    options.SceneLabel = read("SceneLabel");
    options.CountLabel = read("CountLabel");
    options.LeadPage = read("LeadPage");

    const std::string notPeople = read("NotPeople");
    std::string_view rest = notPeople;
    // The condition tests the whole text, which does not change, so it only decides whether the
    // loop is entered; the loop ends by the break after the last item or by a throw.
    while (!TrimBlanks(notPeople).empty()) {
        const size_t comma = rest.find(',');
        int32_t n = 0;
        if (!SectionNumber(TrimBlanks(rest.substr(0, comma)), lastSection, n))
            throw BadOption(file, "NotPeople", notPeople,
                            lastSection < 0 ? "the set has no sections."
                                            : "use section numbers from 0 to " + std::to_string(lastSection) +
                                                  ", separated by commas.");
        options.NotPeople.push_back(n);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // The sort has to come first, since unique drops only equal neighbours: "3, 1,3" is read as 3,
    // 1, 3, sorted to 1, 3, 3 and ends as 1, 3.
    std::sort(options.NotPeople.begin(), options.NotPeople.end());
    options.NotPeople.erase(std::unique(options.NotPeople.begin(), options.NotPeople.end()),
                            options.NotPeople.end());

    const std::string chance = read("Chance");
    ForEachItem(chance, [&](std::string_view item) {
        const size_t colon = item.find(':');
        SetOptions::SectionChance c;
        // The test for a missing colon must stay first, because the substr calls after it rely on
        // a real position. The text is split at the first colon, so "2:50:1" leaves "50:1" as the
        // percent and is refused for its second colon.
        if (colon == std::string_view::npos ||
            !SectionNumber(TrimBlanks(item.substr(0, colon)), lastSection, c.Section) ||
            !SectionNumber(TrimBlanks(item.substr(colon + 1)), 100, c.Percent))
            throw BadOption(file, "Chance", chance,
                            lastSection < 0 ? "the set has no sections."
                                            : "use section:percent pairs (a section number from 0 to " +
                                                  std::to_string(lastSection) +
                                                  ", a percent from 0 to 100), separated by commas.");
        // A repeated section is an error here, unlike in NotPeople, where a repeat says nothing
        // new: "2:50,2:80" would leave open which percent holds.
        for (const SetOptions::SectionChance& earlier : options.Chance)
            if (earlier.Section == c.Section)
                throw BadOption(file, "Chance", chance,
                                "section " + std::to_string(c.Section) + " is given more than once.");
        options.Chance.push_back(c);
    });
    // Gives the same options, and the same written text, whatever order the file uses: "2:50,0:25"
    // and "0:25,2:50" both end as 0:25, 2:50.
    std::sort(options.Chance.begin(), options.Chance.end(),
              [](const auto& a, const auto& b) { return a.Section < b.Section; });

    options.Tags = Switch(file, "Tags", read("Tags"), "use 1 to let entries end in #tags or 0 not to.");
    for (const auto& [rawName, value] : pronouns) {
        const std::string name(TrimBlanks(rawName));
        if (name.empty() || name.front() == ';')
            continue;
        Pronoun p;
        p.Name = name;
        size_t n = 0;
        // Collects the verdict over the name and all forms, so that one error with the whole line
        // is thrown after the forms are counted.
        bool good = IsTagName(name);
        ForEachItem(value, [&](std::string_view form) {
            // n goes on counting past the array's end while the write is skipped, so a sixth form
            // is noticed without being stored. An empty value makes no call at all, leaves n at 0
            // and fails the count below.
            if (n < p.Forms.size())
                p.Forms[n] = std::string(form);
            good = good && !form.empty();
            ++n;
        });
        if (!good || n != p.Forms.size())
            throw QuorvaneError("Bad pronoun in \"" + file + "\": \"" + name + "=" + value + "\" in [" +
                                kPronounsSection +
                                "]; use a tag name (letters, digits, - or _) and its five forms, as in "
                                "\"xe=xe,xem,xyr,xyrs,xemself\".");
        // Names that differ only in letter case clash, so "Xe" after "xe" is refused.
        for (const Pronoun& earlier : options.Pronouns)
            if (EqualsIgnoreAsciiCase(earlier.Name, name))
                throw QuorvaneError("Bad pronoun in \"" + file + "\": \"" + name +
                                    "\" is defined twice in [" + kPronounsSection + "].");
        options.Pronouns.push_back(std::move(p));
    }
    // Must follow the loop above, because the check looks the name up in options.Pronouns, where
    // the set's own pronouns have just been put.
    options.DefaultPronoun = std::string(TrimBlanks(read("DefaultPronoun")));
    if (!options.DefaultPronoun.empty() && !FindPronoun(options.Pronouns, options.DefaultPronoun))
        throw BadOption(file, "DefaultPronoun", options.DefaultPronoun,
                        "use she, he, they, it or a pronoun of [" + std::string(kPronounsSection) + "].");

    const std::string exclude = read("Exclude");
    ForEachItem(exclude, [&](std::string_view item) {
        const size_t colon = item.find(':');
        // An item without a colon becomes a first name with an empty second one, so a single check
        // covers both halves.
        const std::string_view a = colon == std::string_view::npos ? item : TrimBlanks(item.substr(0, colon));
        const std::string_view b = colon == std::string_view::npos ? "" : TrimBlanks(item.substr(colon + 1));
        if (!IsTagName(a) || !IsTagName(b))
            throw BadOption(file, "Exclude", exclude,
                            "use pairs of tag names (letters, digits, - or _) as in \"noble:gutter\", "
                            "separated by commas.");
        // Copies both names into strings, since the views point into the local text. Pairs keep
        // the file's order, and repeats stay.
        options.Exclude.emplace_back(a, b);
    });

    const std::string decks = read("Decks");
    // "all" counts only as the whole value, in any letter case. In "all,3" it is taken for a
    // section number and refused. Decks stays empty when AllDecks is set.
    if (EqualsIgnoreAsciiCase(TrimBlanks(decks), "all")) {
        options.AllDecks = true;
    } else {
        ForEachItem(decks, [&](std::string_view item) {
            int32_t n = 0;
            if (!SectionNumber(item, lastSection, n))
                throw BadOption(file, "Decks", decks,
                                lastSection < 0 ? "the set has no sections."
                                                : "use all, or section numbers from 0 to " +
                                                      std::to_string(lastSection) + ", separated by commas.");
            options.Decks.push_back(n);
        });
        // Sorted and freed of repeats for the binary search in Deck.
        std::sort(options.Decks.begin(), options.Decks.end());
        options.Decks.erase(std::unique(options.Decks.begin(), options.Decks.end()), options.Decks.end());
    }
    const std::string deckLists = read("DeckLists");
    ForEachItem(deckLists, [&](std::string_view item) {
        // Only empty names are refused here; whether a list of that name exists is not checked at
        // this point.
        if (item.empty())
            throw BadOption(file, "DeckLists", deckLists,
                            "use the names of lists of [Lists], separated by commas.");
        options.DeckLists.emplace_back(item);
    });
    return options;
}

SetOptions ReadSetOptions(const TIniFile& definition, int32_t lastSection) {
    std::vector<std::pair<std::string, std::string>> pronouns;
    for (const TIniFile::Section& s : definition.Sections())
        if (!s.IsCommentBlock && EqualsIgnoreAsciiCase(s.Name, kPronounsSection)) {
            // The pairs keep the file's order, which options.Pronouns takes over. A key written
            // twice gives two pairs, which ParseSetOptions refuses as a double definition.
            for (const TIniFile::Entry& e : s.Entries)
                if (!e.Key.empty())
                    pronouns.emplace_back(e.Key, definition.ReadString(kPronounsSection, e.Key, ""));
            break;
        }
    std::vector<std::string> keys;
    // Only the first section of the name is ever read.
    for (const TIniFile::Section& s : definition.Sections())
        if (!s.IsCommentBlock && EqualsIgnoreAsciiCase(s.Name, kOptionsSection)) {
            // Comment and empty keys are passed along too; CheckKnownKeys skips them.
            for (const TIniFile::Entry& e : s.Entries)
                keys.push_back(e.Key);
            break;
        }
    return ParseSetOptions(
        [&](std::string_view key) { return definition.ReadString(kOptionsSection, key, ""); }, keys,
        definition.FileName(), lastSection, pronouns);
}

std::string WithOptionsSection(std::string_view definitionText) {
    std::vector<TIniFile::Section> sections = TIniFile::Parse(definitionText);
    for (const TIniFile::Section& s : sections)
        if (!s.IsCommentBlock && EqualsIgnoreAsciiCase(s.Name, kOptionsSection))
            return std::string(definitionText);
    // The new section has no entries. On this path the whole text is parsed and formatted again,
    // not just extended at its end.
    sections.push_back({kOptionsSection, false, {}});
    return TIniFile::Format(sections);
}

// The inverse of ParseSetOptions: lists are joined by commas without blanks, so chances of 25 for
// section 0 and 50 for section 2 give "0:25,2:50". An entry in Chance is written even when its
// percent is 100.
std::vector<std::pair<std::string, std::string>> SetOptionValues(const SetOptions& options) {
    std::string notPeople;
    for (const int32_t n : options.NotPeople) {
        if (!notPeople.empty())
            notPeople += ',';
        notPeople += std::to_string(n);
    }
    std::string chance;
    for (const SetOptions::SectionChance& c : options.Chance) {
        if (!chance.empty())
            chance += ',';
        chance += std::to_string(c.Section) + ':' + std::to_string(c.Percent);
    }
    std::string exclude;
    for (const auto& [a, b] : options.Exclude)
        exclude += (exclude.empty() ? "" : ",") + a + ":" + b;
    std::string decks;
    for (const int32_t n : options.Decks)
        decks += (decks.empty() ? "" : ",") + std::to_string(n);
    std::string deckLists;
    for (const std::string& name : options.DeckLists)
        deckLists += (deckLists.empty() ? "" : ",") + name;
    // The order matters beyond the file, because HashedSetOptionValues tells earlier from later
    // keys by position alone. A switch that is off gives an empty text, not "0", so "Weights=0"
    // and a missing key come out alike.
    return {{"Weights", options.Weights ? "1" : ""},
            {"LeadLabel", options.LeadLabel},
            {"SituationLabel", options.SituationLabel},
            {"SceneLabel", options.SceneLabel},
            {"CountLabel", options.CountLabel},
            {"LeadPage", options.LeadPage},
            {"NotPeople", notPeople},
            {"Templates", options.Templates ? "1" : ""},
            {"Chance", chance},
            {"Tags", options.Tags ? "1" : ""},
            {"DefaultPronoun", options.DefaultPronoun},
            {"Exclude", exclude},
            {"Decks", options.AllDecks ? "all" : decks},
            {"DeckLists", deckLists}};
}

// The comma is left out only while forms is empty, which relies on the first form not being empty;
// ParseSetOptions refuses empty forms.
std::vector<std::pair<std::string, std::string>> PronounValues(const SetOptions& options) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Pronoun& p : options.Pronouns) {
        std::string forms;
        for (const std::string& f : p.Forms)
            forms += (forms.empty() ? "" : ",") + f;
        values.emplace_back(p.Name, forms);
    }
    return values;
}

std::vector<std::pair<std::string, std::string>> HashedSetOptionValues(const SetOptions& options) {
    std::vector<std::pair<std::string, std::string>> values = SetOptionValues(options);
    // Runs from the last key down to index kKeysHashedWhenEmpty, so an erase moves only entries
    // already visited. With 14 keys, k goes from 13 to 7, and the keys at 0 to 6 stay even when
    // empty.
    for (size_t k = values.size(); k-- > kKeysHashedWhenEmpty;)
        if (values[k].second.empty())
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(k));
    // The section name in front, as in "Pronouns:xe", keeps a pronoun apart from an option key of
    // the same name.
    for (const auto& [name, forms] : PronounValues(options))
        values.emplace_back(std::string(kPronounsSection) + ":" + name, forms);
    return values;
}

} // namespace quorvane
