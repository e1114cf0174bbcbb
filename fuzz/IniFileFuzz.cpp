// SPDX-License-Identifier: GPL-3.0-or-later
// TIniFile: parse, rewrite, read back. The rewrite of what was read reads back as the same
// content, a second rewrite is byte-identical, and after a write the object holds exactly
// what the file holds.
#include "FuzzSupport.h"
#include "core/platform/Files.h"
#include "core/setstore/IniFile.h"

#include <cstdint>

using namespace quorvane;

namespace {

bool Same(const std::vector<TIniFile::Section>& a, const std::vector<TIniFile::Section>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || a[i].IsCommentBlock != b[i].IsCommentBlock ||
            a[i].Entries.size() != b[i].Entries.size())
            return false;
        for (size_t j = 0; j < a[i].Entries.size(); ++j)
            if (a[i].Entries[j].Key != b[i].Entries[j].Key || a[i].Entries[j].Value != b[i].Entries[j].Value)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto held = TIniFile::Parse(text);
    const std::string rewritten = TIniFile::Format(held);
    FUZZ_CHECK(Same(TIniFile::Parse(rewritten), held));
    FUZZ_CHECK(TIniFile::Format(TIniFile::Parse(rewritten)) == rewritten);

    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("f.ini", text);
    const std::string path = dir.Path() + "f.ini";
    fuzz::OnlyQuorvaneError([&] {
        TIniFile ini(path);
        FUZZ_CHECK(Same(ini.Sections(), held));
        // Every lookup the readers make, on names taken from the input itself.
        for (const auto& s : held)
            for (const auto& e : s.Entries) {
                (void)ini.ReadString(s.Name, e.Key, "");
                (void)ini.ReadInteger(s.Name, e.Key, -7);
                (void)ini.ReadBool(s.Name, e.Key, true);
            }
        std::string section = held.empty() ? "Main" : held.back().Name;
        std::string key =
            held.empty() || held.back().Entries.empty() ? "SetName" : held.back().Entries.back().Key;
        ini.WriteString(section, key, "v42");
        FUZZ_CHECK(Same(ini.Sections(), TIniFile::Parse(ReadFileBytes(path))));
        if (!section.empty() && !key.empty() && key.front() != ';')
            FUZZ_CHECK(ini.ReadString(section, key, "") == "v42");
        ini.WriteInteger("Main", "NumberOfSets", -2147483647 - 1);
        FUZZ_CHECK(ini.ReadInteger("Main", "NumberOfSets", 0) == -2147483647 - 1);
        FUZZ_CHECK(Same(ini.Sections(), TIniFile::Parse(ReadFileBytes(path))));
    });
    return 0;
}
