// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/TemplatePreview.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/TemplateExpander.h"
#include "core/setstore/EntryWeight.h"

#include <algorithm>

namespace quorvane {

namespace {

class EditorLists : public TemplateSource {
public:
    explicit EditorLists(const SetContents& set) : set_(set) {}

    bool DrawFrom(std::string_view name, RandomSource& random, std::string& entry,
                  std::string& listName) override {
        const std::vector<std::string>* list = nullptr;
        for (int32_t i = 0; i <= std::min(set_.NumberOfSets, kMaxSections - 1) && !list; ++i)
            if (SameName(set_.SectionNames[static_cast<size_t>(i)], name)) {
                list = &set_.SectionLists[static_cast<size_t>(i)];
                listName = set_.SectionNames[static_cast<size_t>(i)];
            }
        for (size_t h = 0; h < set_.HelperLists.size() && !list; ++h)
            if (SameName(set_.HelperLists[h].Name, name) && h < set_.HelperEntries.size()) {
                list = &set_.HelperEntries[h];
                listName = set_.HelperLists[h].Name;
            }
        if (!list)
            return false;
        if (list->empty())
            throw QuorvaneError("The list \"" + listName + "\" is empty.");
        entry = Pick(*list, random);
        return true;
    }

    std::optional<std::string> RowText(const TemplateRowRef& ref, TemplateExpander&) override {
        return "[" + TemplateExpander::RowLabel(ref) + "]";
    }

private:
    std::string Pick(const std::vector<std::string>& list, RandomSource& random) const {
        if (!set_.Options.Weights)
            return list[random.DrawIndex(static_cast<uint32_t>(list.size()))];
        uint64_t total = 0;
        for (const std::string& e : list)
            total += SplitWeight(e).Weight;
        if (total == 0)
            throw QuorvaneError("Every entry of a list it draws from has the weight 0.");
        uint64_t t = random.DrawWeighted(total);
        for (const std::string& e : list) {
            const WeightedEntry w = SplitWeight(e);
            if (t < w.Weight)
                return std::string(w.HasSuffix ? w.Text : std::string_view(e));
            t -= w.Weight;
        }
        return list.back();
    }

    const SetContents& set_;
};

} // namespace

TemplatePreview PreviewTemplate(const SetContents& set, std::string_view entry, const std::string& list,
                                uint32_t seed, int count) {
    TemplatePreview preview;
    const std::string_view text = set.Options.Weights ? SplitWeight(entry).Text : entry;
    EditorLists lists(set);
    try {
        for (int k = 0; k < count; ++k) {
            TemplateExpander expander(lists, set.Options.Weights);
            RandomSource random(seed + static_cast<uint32_t>(k) * 0x9E3779B9u);
            preview.Samples.push_back(expander.Expand(text, list, random));
        }
    } catch (const QuorvaneError& e) {
        preview.Samples.clear();
        preview.Error = e.what();
    }
    return preview;
}

} // namespace quorvane
