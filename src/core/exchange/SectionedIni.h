// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TSectionList;

// The engine of the exchange file: a whole sectioned text file, loaded once. Sections hold
// raw lines kept verbatim; a key line is "name=value" split at its first "=". Section and key
// names compare ignoring ASCII case. Writes go to memory, and the file is written in one pass by
// UpdateFile, and only when something changed. Small sections are held in memory; large ones are
// read again from the loaded file, which stays open while the object lives: a file replaced
// meanwhile still reads as loaded, one changed in place makes such a read fail with
// "Unable to open file".
class TSectionedIniFile {
public:
    // Decides which of two same-named sections survives a load: true keeps the earlier one.
    // It may move lines between the two lists before it answers.
    using DuplicateSectionHook = std::function<bool(
        const std::string& name, std::vector<std::string>& earlier, std::vector<std::string>& later)>;

    // Binds to fileName and loads it when it exists; an empty name binds to nothing.
    explicit TSectionedIniFile(const std::string& fileName);
    // Stores as a best effort only: call UpdateFile first where a failure must be reported.
    ~TSectionedIniFile();
    TSectionedIniFile(const TSectionedIniFile&) = delete;
    TSectionedIniFile& operator=(const TSectionedIniFile&) = delete;

    // Reading options, applied by LoadFile; all off for the exchange file.
    bool StripComments = false;
    bool RequireEqualSign = false;
    bool TrimAroundEqualSign = false;
    bool StripQuotes = false;
    bool TrimTrailing = false;
    DuplicateSectionHook OnDuplicateSection;

    const std::string& FileName() const { return fileName_; }
    // The held content differs from the file.
    bool Modified() const { return modified_; }

    // Stores the current file if changed, then drops everything and loads fileName.
    void SetFileName(const std::string& fileName);
    // Appends the file's sections (a missing file adds nothing); same-named sections are then
    // merged, the ones already held winning.
    void LoadFile(const std::string& fileName);
    // Writes the whole file atomically when Modified; QuorvaneError when it cannot be written.
    void UpdateFile();

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // An empty key erases the section, or stores the file when section and value are empty too.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Decimal, or hexadecimal after "$", "0x" or "0X"; def when the text is no such number.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // The value as hexadecimal; QuorvaneError when it is not hexadecimal.
    int32_t ReadHex(std::string_view section, std::string_view key, int32_t def) const;
    // Eight upper-case hexadecimal digits, no prefix.
    void WriteHex(std::string_view section, std::string_view key, int32_t value);

    // Appends the key name of every line of the section (empty for a line without "=").
    void ReadSection(std::string_view section, std::vector<std::string>& list) const;
    // Replaces list with every section name, empty sections included.
    void ReadSections(std::vector<std::string>& list) const;
    // Appends the section's raw lines.
    void ReadSectionValues(std::string_view section, std::vector<std::string>& list) const;
    // Appends the file image without line ends: header, lines, an empty line per written section.
    void ReadAll(std::vector<std::string>& list) const;
    void EraseSection(std::string_view section);
    // Removes the first line of the section with that key.
    void DeleteKey(std::string_view section, std::string_view key);

    // Appends the values of keys "1" to "Count" (def for a missing key); a "Count" above the
    // section's number of lines reads as that number.
    void ReadNumberedList(std::string_view section, std::vector<std::string>& list,
                          std::string_view def) const;
    // The values ReadNumberedList appends, handed to value one at a time as views valid during
    // the call, with no list built. A section laid out otherwise than WriteNumberedList writes
    // it may show that only part-way: then restart is called and every value is handed over
    // again from the first.
    void ReadNumberedList(std::string_view section, std::string_view def,
                          const std::function<void(std::string_view)>& value,
                          const std::function<void()>& restart) const;
    // Stores list under "Count" and "1", "2", ...; Modified only changes when the lines do.
    void WriteNumberedList(std::string_view section, const std::vector<std::string>& list);

    // The bytes UpdateFile writes.
    std::string Format() const;

private:
    void FreeSections();
    void LoadRanges(const std::string& fileName);
    void LoadLines(std::string_view text);
    bool MergeDuplicateSections();
    // ReadNumberedList, with expect told how many values are coming once that is known.
    void ReadNumberedListTo(std::string_view section, std::string_view def,
                            const std::function<void(std::string_view)>& value,
                            const std::function<void()>& restart,
                            const std::function<void(size_t)>& expect) const;

    std::string fileName_;
    bool modified_ = false;
    std::unique_ptr<TSectionList> sections_;
};

} // namespace quorvane
