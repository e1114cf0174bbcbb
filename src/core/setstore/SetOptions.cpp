// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/SetOptions.h"

#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/setstore/IniFile.h"

#include <algorithm>

namespace quorvane {

namespace {

// Turns the [Options] section of a set definition into a SetOptions and back into key values.
// ParseSetOptions does the checking and gets its text through a lookup function, so it does not
// depend on where the keys are stored; ReadSetOptions supplies a lookup into an ini file.
// SetOptionValues is the reverse step for writers. A refused value leaves as the exception built
// here, which quotes the file, the key, the value and the rule it breaks.
QuorvaneError BadOption(const std::string& file, std::string_view key, const std::string& value,
                        const std::string& rule) {
    return QuorvaneError("Bad set option in \"" + file + "\": \"" + std::string(key) + "=" + value +
                         "\" in [" + kOptionsSection + "]; " + rule);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A section number: decimal digits only, at most lastSection.
bool SectionNumber(std::string_view text, int32_t lastSection, int32_t& out) {
    // Three digits at most keep n within 999, so the sum cannot overflow. Leading zeros count as
    // digits: "007" is 7, but "0007" is refused.
    if (text.empty() || text.size() > 3)
        return false;
    int32_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    // With a lastSection of -1 no number passes, so a set without sections accepts only a blank
    // NotPeople.
    return n <= lastSection;
}

} // namespace

bool SetOptions::NotPerson(int32_t section) const {
    // The binary search relies on the sorting at the end of ParseSetOptions; a list filled in
    // another way must be rising too.
    return std::binary_search(NotPeople.begin(), NotPeople.end(), section);
}

SetOptions ParseSetOptions(const std::function<std::string(std::string_view key)>& read,
                           const std::string& file, int32_t lastSection) {
    SetOptions options;
    const std::string weights = read("Weights");
    if (weights == "1")
        options.Weights = true;
    else if (!weights.empty() && weights != "0")
        throw BadOption(file, "Weights", weights, "use 1 to weigh the entries or 0 not to.");
    options.LeadLabel = read("LeadLabel");
    options.SituationLabel = read("SituationLabel");
    options.SceneLabel = read("SceneLabel");
    options.CountLabel = read("CountLabel");
    options.LeadPage = read("LeadPage");

    const std::string notPeople = read("NotPeople");
    // rest is a view into notPeople, so that string must stay unchanged while the loop runs.
    std::string_view rest = notPeople;
    // The condition tests the whole text and does not change: it only lets a blank value skip the
    // loop, which otherwise ends at the break or by the exception. An empty item is refused, so
    // "1,," and "1," both fail.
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
    // unique drops only neighbours that are equal, so the sort comes first: "5, 2,5" becomes 2,5,5
    // and then 2,5.
    std::sort(options.NotPeople.begin(), options.NotPeople.end());
    options.NotPeople.erase(std::unique(options.NotPeople.begin(), options.NotPeople.end()),
                            options.NotPeople.end());
    return options;
}

SetOptions ReadSetOptions(const TIniFile& definition, int32_t lastSection) {
    return ParseSetOptions(
        [&](std::string_view key) { return definition.ReadString(kOptionsSection, key, ""); },
        definition.FileName(), lastSection);
}

std::string WithOptionsSection(std::string_view definitionText) {
    std::vector<TIniFile::Section> sections = TIniFile::Parse(definitionText);
    // A section that exists but holds no keys counts as found, and its text is returned without
    // passing through Format.
    for (const TIniFile::Section& s : sections)
        if (!s.IsCommentBlock && EqualsIgnoreAsciiCase(s.Name, kOptionsSection))
            return std::string(definitionText);
    sections.push_back({kOptionsSection, false, {}});
    return TIniFile::Format(sections);
}

std::vector<std::pair<std::string, std::string>> SetOptionValues(const SetOptions& options) {
    std::string notPeople;
    for (const int32_t n : options.NotPeople) {
        if (!notPeople.empty())
            notPeople += ',';
        notPeople += std::to_string(n);
    }
    // Weights switched off is written as empty rather than "0". The order is kept by hand: a new
    // option needs an entry here, one in kSetOptionKeys and a read in ParseSetOptions.
    return {{"Weights", options.Weights ? "1" : ""},
            {"LeadLabel", options.LeadLabel},
            {"SituationLabel", options.SituationLabel},
            {"SceneLabel", options.SceneLabel},
            {"CountLabel", options.CountLabel},
            {"LeadPage", options.LeadPage},
            {"NotPeople", notPeople}};
}

} // namespace quorvane
