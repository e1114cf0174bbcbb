// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/setstore/ListFile.h"

#include "core/platform/Files.h"

#include <algorithm>
#include <cstring>

namespace quorvane {

namespace {

// Position of the next c at or after from, or size; memchr keeps the scan fast on big lists.
size_t NextOf(std::string_view text, char c, size_t from) {
    if (from >= text.size())
        return text.size();
    const void* p = std::memchr(text.data() + from, c, text.size() - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - text.data()) : text.size();
}

} // namespace

std::vector<std::string> ParseListText(std::string_view text) {
    std::vector<std::string> entries;
    const size_t n = text.size();
    entries.reserve(static_cast<size_t>(
        std::max(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) +
        1));
    // The next CR and LF are remembered, so each is searched for once per occurrence.
    size_t cr = NextOf(text, '\r', 0);
    size_t lf = NextOf(text, '\n', 0);
    size_t pos = 0;
    while (pos < n) {
        if (cr < pos)
            cr = NextOf(text, '\r', pos);
        if (lf < pos)
            lf = NextOf(text, '\n', pos);
        const size_t end = std::min(cr, lf);
        entries.emplace_back(text.substr(pos, end - pos));
        pos = (end == cr && end + 1 == lf) ? end + 2 : end + 1;
    }
    return entries;
}

std::string FormatListText(const std::vector<std::string>& entries) {
    size_t size = 0;
    for (const std::string& e : entries)
        size += e.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& e : entries)
        out.append(e).append("\r\n");
    return out;
}

std::vector<std::string> LoadListFile(const std::string& path) {
    return ParseListText(ReadFileBytes(path));
}

void SaveListFile(const std::string& path, const std::vector<std::string>& entries) {
    SaveListFile(path, entries.size(), [&](size_t i) { return std::string_view(entries[i]); });
}

void ReadListFileEntries(const std::string& path, const std::function<void(std::string_view)>& take) {
    ListTextSplitter splitter;
    ReadFilePieces(path, [&](std::string_view piece) { splitter.Feed(piece, take); });
    splitter.Finish(take);
}

void SaveListFile(const std::string& path, size_t count,
                  const std::function<std::string_view(size_t)>& entry) {
    // Written as it is formed: no copy of the whole file is held.
    AtomicFileWriter file(path);
    for (size_t i = 0; i < count; ++i) {
        const std::string_view e = entry(i);
        if (!e.empty())
            file.Write(e);
        file.Write("\r\n");
    }
    file.Commit();
}

} // namespace quorvane
