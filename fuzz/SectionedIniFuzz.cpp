// SPDX-License-Identifier: GPL-3.0-or-later
// TSectionedIniFile: what a load holds, formatted and loaded again, formats to the same bytes and
// holds the same sections and lines; a numbered list written into a loaded file reads back
// unchanged, also once formatted and loaded again.
#include "FuzzSupport.h"
#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"

#include <cstdint>

using namespace quorvane;

namespace {

// The sections of Format's bytes, each its name and then its lines: every section it writes
// holds lines (none of them empty) and ends with an empty line.
std::vector<std::vector<std::string>> Content(const std::string& formatted) {
    std::vector<std::vector<std::string>> out;
    bool open = false;
    for (const std::string_view line : fuzz::Split(formatted, "\r\n")) {
        if (line.empty()) {
            open = false;
        } else if (!open) {
            FUZZ_CHECK(line.size() >= 2 && line.front() == '[' && line.back() == ']');
            out.push_back({std::string(line.substr(1, line.size() - 2))});
            open = true;
        } else {
            out.back().emplace_back(line);
        }
    }
    return out;
}

std::vector<std::string> List(const TSectionedIniFile& ini, const std::string& section) {
    std::vector<std::string> out;
    ini.ReadNumberedList(
        section, "", [&](std::string_view v) { out.emplace_back(v); }, [&] { out.clear(); });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("in.qimpf", text);
    const std::string in = dir.Path() + "in.qimpf", out = dir.Path() + "out.qimpf";
    fuzz::OnlyQuorvaneError([&] {
        std::string stored;
        {
            TSectionedIniFile ini(in);
            stored = ini.Format();
        }
        const std::vector<std::vector<std::string>> loaded = Content(stored);
        // An object that was only read never rewrites its file.
        FUZZ_CHECK(ReadFileBytes(in) == text);

        // A numbered list of the loaded lines, into the first section (or a new one).
        const std::string section = loaded.empty() ? "Male" : loaded.front().front();
        std::vector<std::string> list;
        for (const auto& lines : loaded)
            list.insert(list.end(), lines.begin() + 1, lines.end());
        if (list.size() > 300)
            list.resize(300);

        dir.Write("out.qimpf", stored);
        {
            TSectionedIniFile again(out);
            FUZZ_CHECK(again.Format() == stored);
            FUZZ_CHECK(Content(again.Format()) == loaded);
            again.WriteNumberedList(section, list);
            FUZZ_CHECK(List(again, section) == list);
            dir.Write("out.qimpf", again.Format());
        }
        TSectionedIniFile reread(out);
        FUZZ_CHECK(List(reread, section) == list);
    });
    return 0;
}
