// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/EntryTags.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TIniFile;

// The section of the set definition file (and of the exchange file) that holds them.
inline constexpr char kOptionsSection[] = "Options";

// The section of the set definition file (and of the exchange file) defining a set's own
// pronouns: "xe=xe,xem,xyr,xyrs,xemself".
inline constexpr char kPronounsSection[] = "Pronouns";

// A set's own options. All default: the set draws and reads exactly as a set without them.
struct SetOptions {
    bool Weights = false;  // entries may end in " ^N"
    std::string LeadLabel; // empty: the report's fixed text
    std::string SituationLabel;
    std::string SceneLabel;
    std::string CountLabel;
    std::string LeadPage;           // the main window's lead page caption
    std::vector<int32_t> NotPeople; // section numbers, rising, each once
    bool Templates = false;         // entries may hold {{...}}, expanded when drawn
    struct SectionChance {
        int32_t Section = 0;
        int32_t Percent = 100;
        bool operator==(const SectionChance&) const = default;
    };
    std::vector<SectionChance> Chance; // by rising section, each once: a ticked section's share of scenes
    bool Tags = false;                 // entries may end in "#tag" words, never shown
    std::string DefaultPronoun;        // the pronoun of an entry without a pronoun tag; empty: none
    std::vector<Pronoun> Pronouns;     // [Pronouns], in the order written
    // Pairs of tag names, as written: no scene holds two rows whose entries' tags form one.
    std::vector<std::pair<std::string, std::string>> Exclude;
    // Sections dealt as decks, by rising number, each once; AllDecks: every section.
    std::vector<int32_t> Decks;
    bool AllDecks = false;
    std::vector<std::string> DeckLists; // helper lists dealt as decks, by name as written

    bool IsDefault() const { return *this == SetOptions{}; }
    bool NotPerson(int32_t section) const;
    bool Deck(int32_t section) const;
    bool HasDecks() const { return AllDecks || !Decks.empty() || !DeckLists.empty(); }
    // The share of scenes, in percent, that a ticked section appears in.
    int32_t ChanceOf(int32_t section) const;
    bool operator==(const SetOptions&) const = default;
};

// The keys this version knows, in the order they are written. A key added later goes at the
// end, with its parsing in ParseSetOptions and its value in SetOptionValues.
inline constexpr const char* kSetOptionKeys[] = {
    "Weights",   "LeadLabel", "SituationLabel", "SceneLabel",     "CountLabel", "LeadPage", "NotPeople",
    "Templates", "Chance",    "Tags",           "DefaultPronoun", "Exclude",    "Decks",    "DeckLists"};
// The keys before this one were hashed into scene codes even when empty; later keys only when set,
// so that the codes of sets made before them keep their hash.
inline constexpr size_t kKeysHashedWhenEmpty = 7;

// Reads the options from a key lookup (an empty text for a missing key). file names the file
// in the error; lastSection is the set's highest section number; keys are the keys the
// section holds; pronouns the keys and values of [Pronouns]. QuorvaneError naming the file and
// the key for a value that is not allowed, and for a key this version does not know (a set made
// for a later version, or a misspelt key).
SetOptions ParseSetOptions(const std::function<std::string(std::string_view key)>& read,
                           const std::vector<std::string>& keys, const std::string& file, int32_t lastSection,
                           const std::vector<std::pair<std::string, std::string>>& pronouns = {});

// The options of a set definition file (section [Options]); errors as above.
SetOptions ReadSetOptions(const TIniFile& definition, int32_t lastSection);

// A definition file's text with an [Options] section: an empty one added at the end when it
// has none (a writer finds where the options go), the text unchanged otherwise.
std::string WithOptionsSection(std::string_view definitionText);

// The value each key takes in a file, in kSetOptionKeys order; empty for a default (a key
// written empty is removed, so default options leave no trace).
std::vector<std::pair<std::string, std::string>> SetOptionValues(const SetOptions& options);

// The keys and values of [Pronouns] as written.
std::vector<std::pair<std::string, std::string>> PronounValues(const SetOptions& options);

// The values that a scene's content hash covers: SetOptionValues without the later keys that
// are empty, then the set's own pronouns.
std::vector<std::pair<std::string, std::string>> HashedSetOptionValues(const SetOptions& options);

} // namespace quorvane
