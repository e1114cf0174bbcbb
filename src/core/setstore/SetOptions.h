// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TIniFile;

// The section of the set definition file (and of the exchange file) that holds them.
inline constexpr char kOptionsSection[] = "Options";

// A set's own options. All default: the set draws and reads exactly as a set without them.
struct SetOptions {
    bool Weights = false;  // entries may end in " ^N"
    std::string LeadLabel; // empty: the report's fixed text
    std::string SituationLabel;
    std::string SceneLabel;
    std::string CountLabel;
    std::string LeadPage;           // the main window's lead page caption
    std::vector<int32_t> NotPeople; // section numbers, rising, each once

    bool IsDefault() const { return *this == SetOptions{}; }
    bool NotPerson(int32_t section) const;
    bool operator==(const SetOptions&) const = default;
};

// The keys, in the order they are written.
inline constexpr const char* kSetOptionKeys[] = {"Weights",    "LeadLabel", "SituationLabel", "SceneLabel",
                                                 "CountLabel", "LeadPage",  "NotPeople"};

// Reads the options from a key lookup (an empty text for a missing key). file names the file
// in the error; lastSection is the set's highest section number. QuorvaneError naming the file
// and the key for a value that is not allowed. Unknown keys are not looked at.
SetOptions ParseSetOptions(const std::function<std::string(std::string_view key)>& read,
                           const std::string& file, int32_t lastSection);

// The options of a set definition file (section [Options]); errors as above.
SetOptions ReadSetOptions(const TIniFile& definition, int32_t lastSection);

// A definition file's text with an [Options] section: an empty one added at the end when it
// has none (a writer finds where the options go), the text unchanged otherwise.
std::string WithOptionsSection(std::string_view definitionText);

// The value each key takes in a file, in kSetOptionKeys order; empty for a default (a key
// written empty is removed, so default options leave no trace).
std::vector<std::pair<std::string, std::string>> SetOptionValues(const SetOptions& options);

} // namespace quorvane
