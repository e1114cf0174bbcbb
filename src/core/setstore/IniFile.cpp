// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/IniFile.h"

#include "core/platform/Files.h"
#include "core/platform/IniNumber.h"
#include "core/platform/Text.h"

#include <utility>

namespace quorvane {

namespace {

// Keeps an INI file in memory as sections and entries in file order, so that a rewrite leaves them
// where they were. The constructor parses the file into sections_, and the readers search that
// list without going back to the disk. A write changes a copy through Apply, turns it into text
// with Format, replaces the file, and only then takes the parsed text as the new sections_.
// Look-ups ignore ASCII case and stop at the first match, so a later duplicate section or key is
// kept but not read.
bool IsBlank(char c) {
    // The cast keeps bytes from 128 up, such as those of UTF-8 letters, from counting as blanks
    // where char is signed.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Comment entries (key beginning with ";") and keyless lines can never be looked up.
bool IsFindableKey(std::string_view key) {
    return !key.empty() && key.front() != ';';
}

template <class Sections> auto FindSection(Sections& sections, std::string_view name) {
    for (auto it = sections.begin(); it != sections.end(); ++it)
        if (EqualsIgnoreAsciiCase(it->Name, name))
            return it;
    return sections.end();
}

template <class Entries> auto FindEntry(Entries& entries, std::string_view key) {
    if (IsFindableKey(key))
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (EqualsIgnoreAsciiCase(it->Key, key))
                return it;
    return entries.end();
}

} // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {
    // Only a missing file reads as empty; anything else that cannot be read is an error.
    if (PathExists(path_))
        sections_ = Parse(ReadFileBytes(path_));
}

std::vector<TIniFile::Section> TIniFile::Parse(std::string_view text) {
    std::vector<Section> sections;
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t end = pos;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::string_view line = Trim(text.substr(pos, end - pos));
        // CR LF is passed as one line end, as is a lone CR or LF. On a last line without one, pos
        // goes to n + 1, which ends the loop.
        pos = end + ((end + 1 < n && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
        if (line.empty())
            continue;
        if (line.front() == ';') {
            // A comment above the first section opens a block of its own, which later lines join
            // until a "[" header comes; elsewhere the comment is an entry whose Key is the entire
            // line.
            if (sections.empty())
                sections.push_back({std::string(line), true, {}});
            else
                sections.back().Entries.push_back({std::string(line), {}});
        } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), false, {}});
        } else if (!sections.empty()) {
            // The first "=" splits, so "a=b=c" gives key "a" and value "b=c". Such lines before
            // any section or comment block are not kept.
            size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                sections.back().Entries.push_back({{}, std::string(line)});
            else
                sections.back().Entries.push_back(
                    {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
        }
    }
    return sections;
}

std::string TIniFile::Format(const std::vector<Section>& sections) {
    std::string out;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        if (s.IsCommentBlock)
            out += s.Name;
        else
            out.append("[").append(s.Name).append("]");
        out += "\r\n";
        for (const Entry& e : s.Entries) {
            out += e.Key;
            if (e.Key.empty() || e.Key.front() != ';')
                out.append("=").append(e.Value);
            out += "\r\n";
        }
        if (i + 1 < sections.size() && !s.IsCommentBlock)
            out += "\r\n";
    }
    return out;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    auto s = FindSection(sections_, section);
    if (s == sections_.end())
        return std::string(def);
    auto e = FindEntry(s->Entries, key);
    // An empty value reads like a missing key, as an empty write removes the key.
    if (e == s->Entries.end() || e->Value.empty())
        return std::string(def);
    const std::string& v = e->Value;
    // One pair of matching quotes comes off, after the test for an empty value: a stored ""
    // therefore reads as an empty string, not as def.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    return ParseIniInteger(ReadString(section, key, ""), IniHexRule::DollarWithinRange).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    std::string v = ReadString(section, key, "");
    // Only the first character counts: "1" and "10" are true, "0" and "true" are false.
    return v.empty() ? def : v.front() == '1';
}

// An empty value removes the first matching entry but leaves its section, even one with no entries
// left; it creates nothing.
void TIniFile::Apply(std::vector<Section>& sections, std::string_view section, std::string_view key,
                     std::string_view value) {
    if (section.empty() || key.empty())
        return;
    auto s = FindSection(sections, section);
    if (!value.empty()) {
        if (s == sections.end())
            s = sections.insert(sections.end(), Section{std::string(section), false, {}});
        auto e = FindEntry(s->Entries, key);
        if (e != s->Entries.end())
            e->Value = value;
        else
            s->Entries.push_back({std::string(key), std::string(value)});
    } else if (s != sections.end()) {
        auto e = FindEntry(s->Entries, key);
        if (e != s->Entries.end())
            s->Entries.erase(e);
    }
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Changed on a copy so that a failed write leaves the object equal to the file.
    std::vector<Section> changed = sections_;
    Apply(changed, section, key, value);
    std::string text = Format(changed);
    WriteFileAtomic(path_, text);
    // Parsing the written text, rather than keeping changed, makes the object hold what a fresh
    // read would give: a value " x " is "x" from here on.
    sections_ = Parse(text);
}

std::string TIniFile::TextAfter(const std::vector<Write>& writes) const {
    std::vector<Section> changed = sections_;
    // Formatted before the loop so that an empty list of writes still gives the present content in
    // its rewritten form.
    std::string text = Format(changed);
    for (const Write& w : writes) {
        Apply(changed, w.Section, w.Key, w.Value);
        // Read back after each write, as the file would be between single writes.
        text = Format(changed);
        changed = Parse(text);
    }
    return text;
}

void TIniFile::WriteStrings(const std::vector<Write>& writes) {
    std::string text = TextAfter(writes);
    WriteFileAtomic(path_, text);
    sections_ = Parse(text);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace quorvane
