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
// names compare ignoring ASCII case; of two sections with the same name the first is kept. Writes
// go to memory only; Format gives the bytes of the whole. Small sections are held in memory; large
// ones are read again from the loaded file, which stays open while the object lives: a file
// replaced meanwhile still reads as loaded, one changed in place makes such a read fail with
// "Unable to open file".
class TSectionedIniFile {
public:
    // Loads fileName when it exists; an empty name loads nothing. A file that exists but cannot
    // be read is a QuorvaneError.
    explicit TSectionedIniFile(const std::string& fileName);
    ~TSectionedIniFile();
    TSectionedIniFile(const TSectionedIniFile&) = delete;
    TSectionedIniFile& operator=(const TSectionedIniFile&) = delete;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The keys of the section's key lines in order (each line's text before its first "="); none
    // for a missing section.
    std::vector<std::string> Keys(std::string_view section) const;
    // Replaces the first line with the key, or appends one to the section (made when missing).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Decimal, or hexadecimal after "$", "0x" or "0X" (IniHexRule::DollarOr0xAsBits); def when
    // the text is no such number.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;

    // The values of keys "1" to "Count" (def for a missing key), handed to value one at a time as
    // views valid during the call; a "Count" above the section's number of lines reads as that
    // number. A section laid out otherwise than WriteNumberedList writes it may show that only
    // part-way: then restart is called and every value is handed over again from the first.
    void ReadNumberedList(std::string_view section, std::string_view def,
                          const std::function<void(std::string_view)>& value,
                          const std::function<void()>& restart) const;
    // Stores list under "Count" and "1", "2", ..., replacing the numbered keys the section had.
    void WriteNumberedList(std::string_view section, const std::vector<std::string>& list);

    // The whole file: each section that holds lines, its header, its lines and an empty line,
    // every line ended by CR LF.
    std::string Format() const;

private:
    void LoadRanges(const std::string& fileName);
    void DropDuplicateSections();

    std::unique_ptr<TSectionList> sections_;
};

} // namespace quorvane
