// SPDX-License-Identifier: GPL-3.0-or-later
// TSectionedIniFile's numbered lists: a freshly loaded section is read in one pass when it is laid
// out plainly; on any input that must give what the key-by-key rules give (a key look-up first
// makes the object use them).
#include "FuzzSupport.h"
#include "core/exchange/SectionedIni.h"

#include <cstdint>

using namespace quorvane;

namespace {

std::vector<std::string> List(const TSectionedIniFile& ini, const std::string& section) {
    std::vector<std::string> out;
    ini.ReadNumberedList(
        section, "def", [&](std::string_view v) { out.emplace_back(v); }, [&] { out.clear(); });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("in.qimpf", text);
    const std::string in = dir.Path() + "in.qimpf";
    fuzz::OnlyQuorvaneError([&] {
        // The names of the sections that hold lines: the headers Format writes.
        std::vector<std::string> names = {"missing"};
        {
            const std::string formatted = TSectionedIniFile(in).Format();
            bool open = false;
            for (const std::string_view line : fuzz::Split(formatted, "\r\n")) {
                if (!open && line.size() >= 2)
                    names.emplace_back(line.substr(1, line.size() - 2));
                open = !line.empty();
            }
        }
        TSectionedIniFile fresh(in), byKeys(in);
        for (const std::string& name : names) {
            const std::vector<std::string> a = List(fresh, name);
            (void)byKeys.ReadString(name, "x", "");
            FUZZ_CHECK(a == List(byKeys, name));
        }
    });
    return 0;
}
