// SPDX-License-Identifier: GPL-3.0-or-later
// List files: read, write, read gives the same entries; the reading agrees with a plain
// byte-by-byte splitter, also when the text comes in pieces; a file already in the written form
// is written back unchanged.
#include "FuzzSupport.h"
#include "core/setstore/ListFile.h"

#include <algorithm>
#include <cstdint>

using namespace quorvane;

namespace {

std::vector<std::string> Reference(std::string_view text) {
    std::vector<std::string> out;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        out.push_back(line);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> entries = ParseListText(text);
    FUZZ_CHECK(entries == Reference(text));

    // The same text in pieces of one to eight bytes, their sizes taken from the text itself.
    std::vector<std::string> split;
    ListTextSplitter splitter;
    auto take = [&](std::string_view entry) { split.emplace_back(entry); };
    for (size_t pos = 0; pos < text.size();) {
        const size_t piece = std::min(text.size() - pos, size_t{1} + static_cast<uint8_t>(text[pos]) % 8);
        splitter.Feed(text.substr(pos, piece), take);
        pos += piece;
    }
    splitter.Finish(take);
    FUZZ_CHECK(split == entries);
    const std::string written = FormatListText(entries);
    FUZZ_CHECK(ParseListText(written) == entries);
    FUZZ_CHECK(FormatListText(ParseListText(written)) == written);

    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("list.txt", text);
    const std::string path = dir.Path() + "list.txt";
    fuzz::OnlyQuorvaneError([&] {
        FUZZ_CHECK(LoadListFile(path) == entries);
        SaveListFile(path, entries);
        FUZZ_CHECK(LoadListFile(path) == entries);
    });
    FUZZ_CHECK(dir.Entries() == std::vector<std::string>{"list.txt"});
    return 0;
}
