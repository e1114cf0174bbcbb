// SPDX-License-Identifier: GPL-3.0-or-later
// TSectionedIniFile's numbered lists: a freshly loaded section is read in one pass when it is laid
// out plainly; on any input that must give what the key-by-key rules give (a key look-up first
// makes the object use them), both as a list and handed over value by value.
#include "FuzzSupport.h"
#include "core/exchange/SectionedIni.h"

#include <cstdint>

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("in.qimpf", text);
    const std::string in = dir.Path() + "in.qimpf";
    fuzz::OnlyQuorvaneError([&] {
        TSectionedIniFile fresh(in), byKeys(in), streamed(in);
        std::vector<std::string> names;
        fresh.ReadSections(names);
        names.emplace_back("missing");
        for (const std::string& name : names) {
            std::vector<std::string> a{"kept"}, b{"kept"}, c{"kept"};
            fresh.ReadNumberedList(name, a, "def");
            (void)byKeys.ReadString(name, "x", "");
            byKeys.ReadNumberedList(name, b, "def");
            streamed.ReadNumberedList(
                name, "def", [&](std::string_view v) { c.emplace_back(v); }, [&] { c = {"kept"}; });
            FUZZ_CHECK(a == b);
            FUZZ_CHECK(c == b);
        }
        FUZZ_CHECK(!fresh.Modified() && !byKeys.Modified() && !streamed.Modified());
    });
    return 0;
}
