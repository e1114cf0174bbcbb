// SPDX-License-Identifier: GPL-3.0-or-later
// A scene drawn and rendered over fuzzed set files: it always ends, with a report or a QuorvaneError.
// The input is split at lines "%%": the options, then the set definition, then the list files
// "m.txt" (main leads), "x.txt", "y.txt", "0.txt", "1.txt", ..., and "0.txt.pic" last.
#include "FuzzSupport.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/setstore/SetLoading.h"

#include <charconv>
#include <cstdint>
#include <functional>

using namespace quorvane;

namespace {

// Options as text: flag letters, then optional numbers "count" and "lead".
SceneOptions ReadOptions(std::string_view text, size_t sections) {
    SceneOptions o;
    auto has = [&](char c) { return text.find(c) != std::string_view::npos; };
    o.Harem = has('h');
    o.InTotal = has('t');
    o.RandomMainLead = has('r');
    o.GenerateSexual = has('s');
    o.SexualForEach = has('e');
    o.UseTableColors = has('c');
    o.UseItemColors = has('i');
    auto number = [&](std::string_view name, int32_t def) {
        size_t p = text.find(name);
        int32_t v = def;
        if (p != std::string_view::npos) {
            const char* b = text.data() + p + name.size();
            std::from_chars(b, text.data() + text.size(), v);
        }
        return v;
    };
    o.HaremCount = number("count=", 3);
    o.MainLeadIndex = number("lead=", 0);
    o.SectionChecked.assign(sections, !has('n'));
    if (has('o'))
        for (size_t i = 0; i < sections; i += 2)
            o.SectionChecked[i] = false;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> pieces = fuzz::Split(text, "\n%%\n");
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    const std::string sets = dir.Path() + "Sets/";
    if (pieces.size() > 1)
        dir.Write("Sets/F/F.set", pieces[1]);
    static const char* const fixed[] = {"m.txt", "x.txt", "y.txt"};
    for (size_t i = 2; i < pieces.size(); ++i) {
        std::string name = i < 5 ? fixed[i - 2] : std::to_string(i - 5) + ".txt";
        if (i + 1 == pieces.size() && i >= 6)
            name = "0.txt.pic";
        dir.Write("Sets/F/" + name, pieces[i]);
    }

    fuzz::OnlyQuorvaneError([&] {
        TSetsRecord set;
        LoadSetResult loaded = LoadSet(sets, sets + "F/F.set", set);
        SceneOptions options = ReadOptions(pieces[0], loaded.SectionNames.size());
        options.SetDirectory = sets + "F/";
        RandomSource random(static_cast<uint32_t>(std::hash<std::string_view>{}(text)));
        SceneDocument doc = RenderReport(DrawSceneFrom(options, set, loaded.MainLeads, random));
        FUZZ_CHECK(doc.Lines.size() >= 4);
    });
    return 0;
}
