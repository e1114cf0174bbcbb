// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/ActiveContent.h"

#include <array>
#include <cstring>
#include <vector>

namespace quorvane {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A vertical tab or other control character is not a separator here, so ParseTag leaves it inside
// the name or value it stands in.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Changes ASCII letters only and keeps the length, so an offset found in a lowered copy is valid
// in the original; PastEndTag relies on that.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Elements whose content is code: removed with everything up to their end tag.
bool IsCodeElement(std::string_view name) {
    // The comparison is exact, so name must already be lower case, as ParseTag returns it.
    return name == "script" || name == "style";
}

// Tags that embed, submit, redirect or load by themselves: the tags go, their content stays.
bool IsActiveTag(std::string_view name) {
    static constexpr std::array<std::string_view, 10> kTags = {
        "iframe", "frame", "frameset", "object", "embed", "applet", "form", "base", "link", "meta"};
    for (std::string_view t : kTags)
        if (name == t)
            return true;
    return false;
}

// The value as a browser reads an address: character references decoded, blanks and control
// characters dropped, lower case.
std::string AddressForm(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // An ampersand that starts none of the references handled below falls through and is kept
        // as an ordinary character.
        if (c == '&') {
            size_t end = i + 1;
            if (end < value.size() && value[end] == '#') {
                ++end;
                const bool hex = end < value.size() && (value[end] == 'x' || value[end] == 'X');
                if (hex)
                    ++end;
                long code = 0;
                size_t digits = end;
                while (digits < value.size() && digits - end < 8 &&
                       (hex ? std::strchr("0123456789abcdefABCDEF", value[digits]) != nullptr
                            : (value[digits] >= '0' && value[digits] <= '9'))) {
                    const char d = Lower(value[digits]);
                    // Digits sort below letters, so one comparison tells them apart: "&#x6A;"
                    // gives 6 * 16 + 10 = 106, the letter j.
                    code = code * (hex ? 16 : 10) + (d <= '9' ? d - '0' : d - 'a' + 10);
                    ++digits;
                }
                if (digits > end) {
                    // Codes up to 32 are dropped just as raw blanks are, and codes from 128 up
                    // cannot be part of the ASCII words the callers look for.
                    if (code > 32 && code < 128)
                        out += Lower(static_cast<char>(code));
                    // Leaves i on the last character used, because the loop's own ++i steps past
                    // it. The semicolon is optional: in "&#106;" i ends on the semicolon, in
                    // "&#106a" on the 6.
                    i = (digits < value.size() && value[digits] == ';') ? digits : digits - 1;
                    continue;
                }
            } else {
                const std::string_view rest = value.substr(i + 1);
                // Nine characters are enough for the longest name tested, "newline;", which has
                // eight.
                const std::string lower = LowerCopy(rest.substr(0, 9));
                if (StartsWith(lower, "colon;")) {
                    out += ':';
                    i += 6;
                    continue;
                }
                if (StartsWith(lower, "tab;") || StartsWith(lower, "newline;")) {
                    i += StartsWith(lower, "tab;") ? 4 : 8;
                    continue;
                }
            }
        }
        // Without the cast, bytes from 128 up would be negative where char is signed and would be
        // dropped as control characters.
        if (static_cast<unsigned char>(c) > 32)
            out += Lower(c);
    }
    return out;
}

bool IsActiveAddress(std::string_view value) {
    // Blanks are already gone, so a test of the start is enough: " Java&#115;cript:x" becomes
    // "javascript:x".
    const std::string a = AddressForm(value);
    return StartsWith(a, "javascript:") || StartsWith(a, "data:") || StartsWith(a, "vbscript:");
}

bool IsActiveStyle(std::string_view value) {
    // A style can hold several declarations, so the words are looked for anywhere in it. With
    // blanks dropped, "width: expression (1)" is found as "width:expression(1)".
    const std::string a = AddressForm(value);
    return a.find("expression(") != std::string::npos || a.find("url(") != std::string::npos ||
           a.find("javascript:") != std::string::npos || a.find("behavior:") != std::string::npos;
}

struct Attribute {
    // Offsets into the whole text, End being one past the last byte, so a caller can cut the
    // attribute out.
    size_t Begin = 0, End = 0; // the raw bytes, name to end of value
    std::string Name;          // lower case
    // Without its quotes, and a view into the parsed text, which must outlive it.
    std::string_view Value;
};

// Reads a tag from text[pos] == '<'. The tag ends at the first '>' outside quotes; npos when
// it never ends.
size_t ParseTag(std::string_view text, size_t pos, std::string& name, std::vector<Attribute>& attributes) {
    size_t i = pos + 1;
    // An end tag gets the same name as its start tag: "</b>" gives "b".
    if (i < text.size() && text[i] == '/')
        ++i;
    const size_t nameBegin = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '/' && text[i] != '>')
        ++i;
    name = LowerCopy(text.substr(nameBegin, i - nameBegin));
    attributes.clear();
    while (i < text.size()) {
        while (i < text.size() && (IsSpace(text[i]) || text[i] == '/'))
            ++i;
        if (i >= text.size())
            break;
        if (text[i] == '>')
            return i;
        Attribute a;
        a.Begin = i;
        // An equals sign in first place counts as part of the name. Otherwise the name could be
        // empty and the outer loop would never move on.
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '/' && text[i] != '>' &&
               (text[i] != '=' || i == a.Begin))
            ++i;
        a.Name = LowerCopy(text.substr(a.Begin, i - a.Begin));
        // Looks ahead with j while i stays at the end of the name, so an attribute without a value
        // does not take the blanks after it.
        size_t j = i;
        while (j < text.size() && IsSpace(text[j]))
            ++j;
        if (j < text.size() && text[j] == '=') {
            ++j;
            while (j < text.size() && IsSpace(text[j]))
                ++j;
            if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
                // A ">" inside quotes belongs to the value. If the quote is never closed, the
                // whole tag counts as unfinished.
                const size_t close = text.find(text[j], j + 1);
                if (close == std::string_view::npos)
                    return std::string_view::npos;
                a.Value = text.substr(j + 1, close - j - 1);
                i = close + 1;
            } else {
                const size_t v = j;
                while (j < text.size() && !IsSpace(text[j]) && text[j] != '>')
                    ++j;
                a.Value = text.substr(v, j - v);
                i = j;
            }
        }
        a.End = i;
        attributes.push_back(std::move(a));
    }
    return std::string_view::npos;
}

bool IsActiveAttribute(const Attribute& a) {
    if (StartsWith(a.Name, "on"))
        return true;
    // A style is judged by what it contains; every other attribute, whatever its name, is judged
    // by the scheme its value starts with.
    if (a.Name == "style")
        return IsActiveStyle(a.Value);
    return IsActiveAddress(a.Value);
}

// Position just past the end tag of a code element, or the end of the text.
size_t PastEndTag(std::string_view text, size_t from, std::string_view name) {
    const std::string lower = LowerCopy(text);
    const std::string wanted = "</" + std::string(name);
    for (size_t at = lower.find(wanted, from); at != std::string::npos; at = lower.find(wanted, at + 1)) {
        const size_t after = at + wanted.size();
        // A longer name such as "</scripts>" does not end a script element, so the search goes on.
        if (after < lower.size() && !IsSpace(lower[after]) && lower[after] != '>' && lower[after] != '/')
            continue;
        const size_t close = lower.find('>', after);
        return close == std::string::npos ? text.size() : close + 1;
    }
    return text.size();
}

} // namespace

std::string WithoutActiveContent(std::string_view text) {
    if (text.find('<') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::string name;
    std::vector<Attribute> attributes;
    size_t pos = 0;
    while (pos < text.size()) {
        // Text up to the next "<" is copied as it is, then the branches below decide about that
        // "<". Each of them moves pos past it, so the loop ends.
        const size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, lt - pos));
        // A "<" as the last character gets '\0' here and is written out as plain text.
        const char next = lt + 1 < text.size() ? text[lt + 1] : '\0';
        const bool endTag = next == '/' && lt + 2 < text.size() && IsAsciiLetter(text[lt + 2]);
        if (next == '!' || next == '?') {
            // A comment or declaration runs nothing, unless it is left open.
            const bool comment = text.substr(lt, 4) == "<!--";
            const size_t close = comment ? text.find("-->", lt + 4) : text.find('>', lt);
            if (close == std::string_view::npos) {
                // Only the "<" is replaced and scanning resumes right after it, so tags further on
                // are still examined.
                out += "&lt;";
                pos = lt + 1;
            } else {
                const size_t end = close + (comment ? 3 : 1);
                out.append(text.substr(lt, end - lt));
                pos = end;
            }
            continue;
        }
        if (!IsAsciiLetter(next) && !endTag) {
            out += '<'; // "a < b" is text
            pos = lt + 1;
            continue;
        }
        const size_t gt = ParseTag(text, lt, name, attributes);
        if (gt == std::string_view::npos) {
            out += "&lt;";
            pos = lt + 1;
            continue;
        }
        pos = gt + 1;
        if (IsCodeElement(name)) {
            // A stray end tag loses only itself; content is skipped only after a start tag.
            if (!endTag)
                pos = PastEndTag(text, pos, name);
            continue;
        }
        if (IsActiveTag(name))
            continue;
        bool changed = false;
        for (const Attribute& a : attributes)
            changed = changed || IsActiveAttribute(a);
        if (!changed) {
            out.append(text.substr(lt, pos - lt));
            continue;
        }
        // Copies the stretches between the dropped attributes, which ParseTag lists in text order.
        // From <a href="x" onclick="y"> it takes <a href="x" and the blank, then the closing
        // bracket, giving <a href="x" >.
        size_t copied = lt;
        for (const Attribute& a : attributes) {
            if (!IsActiveAttribute(a))
                continue;
            out.append(text.substr(copied, a.Begin - copied));
            copied = a.End;
        }
        out.append(text.substr(copied, pos - copied));
    }
    return out;
}

std::string PictureNameForReport(std::string_view name) {
    // Quotes are replaced only after this call, since ParseTag needs them to find where values
    // end. A name like a"b.png then becomes a%22b.png.
    std::string safe = WithoutActiveContent(name);
    if (safe.find('"') == std::string::npos)
        return safe;
    std::string out;
    for (const char c : safe) {
        if (c == '"')
            out += "%22";
        else
            out += c;
    }
    return out;
}

} // namespace quorvane
