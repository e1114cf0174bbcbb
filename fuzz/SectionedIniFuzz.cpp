// SPDX-License-Identifier: GPL-3.0-or-later
// TSectionedIniFile: load, store, load again gives the same sections and lines, and a second
// store writes the same bytes; a numbered list written into a loaded file reads back unchanged.
#include "FuzzSupport.h"
#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"

#include <cstdint>

using namespace quorvane;

namespace {

// Every section that holds lines, with its lines: what a store keeps.
std::vector<std::vector<std::string>> Content(const TSectionedIniFile& ini) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> names;
    ini.ReadSections(names);
    for (const std::string& name : names) {
        std::vector<std::string> lines{name};
        ini.ReadSectionValues(name, lines);
        if (lines.size() > 1)
            out.push_back(std::move(lines));
    }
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
        std::vector<std::vector<std::string>> loaded;
        std::string stored;
        {
            TSectionedIniFile ini(in);
            loaded = Content(ini);
            stored = ini.Format();
        }
        // Releasing an object that was only read never rewrites its file.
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
            FUZZ_CHECK(Content(again) == loaded);
            FUZZ_CHECK(again.Format() == stored);
            FUZZ_CHECK(!again.Modified());
            again.WriteNumberedList(section, list);
            again.UpdateFile();
        }
        TSectionedIniFile reread(out);
        std::vector<std::string> back;
        reread.ReadNumberedList(section, back, "");
        FUZZ_CHECK(back == list);
    });
    return 0;
}
