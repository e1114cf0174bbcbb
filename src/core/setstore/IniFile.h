// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The INI dialect of the set definition, window settings and section picture files.
// Bound to one path; every write rewrites the whole file at once and reads it back.
class TIniFile {
public:
    struct Entry {
        std::string Key;
        std::string Value;
    };
    struct Section {
        std::string Name; // a comment block: the comment line itself
        bool IsCommentBlock = false;
        std::vector<Entry> Entries;
    };

    // Reads the file when one exists; a missing file gives an empty object.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }
    const std::vector<Section>& Sections() const { return sections_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // WriteString calls applied in order with one rewrite of the file at the end: the same
    // content as the calls one by one, flushed to disk once instead of once per call.
    struct Write {
        std::string Section;
        std::string Key;
        std::string Value;
    };
    void WriteStrings(const std::vector<Write>& writes);
    // The file's text after those writes, without writing it: for a caller that writes it in
    // a transaction with other files.
    std::string TextAfter(const std::vector<Write>& writes) const;

    // The dialect's reading and rewrite format, exposed for tests and fuzzing.
    static std::vector<Section> Parse(std::string_view text);
    static std::string Format(const std::vector<Section>& sections);

private:
    static void Apply(std::vector<Section>& sections, std::string_view section, std::string_view key,
                      std::string_view value);

    std::string path_;
    std::vector<Section> sections_;
};

} // namespace quorvane
