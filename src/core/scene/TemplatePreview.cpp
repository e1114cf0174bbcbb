// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/TemplatePreview.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/TemplateExpander.h"
#include "core/setstore/EntryTags.h"

#include <algorithm>

namespace quorvane {

namespace {

// Expands an entry several times for a preview, with the lists of the set being edited standing in
// for a real scene. PreviewTemplate gives each sample its own expander and random sequence, and
// the expander calls back into this source for list and tag draws, which both end in Pick. Row
// references give bracketed labels, as no scene exists to read them from. The source keeps only a
// reference to the set, so the set must outlive it.
class EditorLists : public TemplateSource {
public:
    explicit EditorLists(const SetContents& set) : set_(set) {}

    bool DrawFrom(std::string_view name, RandomSource& random, std::string& entry,
                  std::string& listName) override {
        const std::vector<std::string>* list = nullptr;
        // Section lists are searched before helper lists, and !list ends both searches at the
        // first match, so a section wins over a helper list of the same name. NumberOfSets is
        // itself a valid index here, capped at kMaxSections - 1.
        for (int32_t i = 0; i <= std::min(set_.NumberOfSets, kMaxSections - 1) && !list; ++i)
            if (SameName(set_.SectionNames[static_cast<size_t>(i)], name)) {
                list = &set_.SectionLists[static_cast<size_t>(i)];
                listName = set_.SectionNames[static_cast<size_t>(i)];
            }
        // Names and entries of helper lists are held in two parallel vectors; a name without a
        // matching entries element is passed over.
        for (size_t h = 0; h < set_.HelperLists.size() && !list; ++h)
            if (SameName(set_.HelperLists[h].Name, name) && h < set_.HelperEntries.size()) {
                list = &set_.HelperEntries[h];
                listName = set_.HelperLists[h].Name;
            }
        if (!list)
            return false;
        // An empty list is an error of its own, because returning false would be reported as an
        // unknown name. It also keeps Pick from being handed an empty list.
        if (list->empty())
            throw QuorvaneError("The list \"" + listName + "\" is empty.");
        std::vector<const std::string*> entries;
        for (const std::string& e : *list)
            entries.push_back(&e);
        entry = Pick(entries, random);
        return true;
    }

    bool DrawTagged(std::string_view tag, RandomSource& random, std::string& entry,
                    std::string& listName) override {
        // Carriers from all sections and helper lists form one pool, so a list with three tagged
        // entries offers three candidates, not one.
        std::vector<const std::string*> carriers;
        auto scan = [&](const std::vector<std::string>& list, const std::string& name) {
            for (const std::string& e : list)
                if (HasTag(SplitTags(e).Tags, tag)) {
                    if (carriers.empty())
                        listName = name;
                    carriers.push_back(&e);
                }
        };
        for (int32_t i = 0; i <= std::min(set_.NumberOfSets, kMaxSections - 1); ++i)
            scan(set_.SectionLists[static_cast<size_t>(i)], set_.SectionNames[static_cast<size_t>(i)]);
        for (size_t h = 0; h < set_.HelperLists.size() && h < set_.HelperEntries.size(); ++h)
            scan(set_.HelperEntries[h], set_.HelperLists[h].Name);
        if (carriers.empty())
            return false;
        entry = Pick(carriers, random);
        return true;
    }

    std::optional<std::string> RowText(const TemplateRowRef& ref, TemplateExpander&) override {
        return "[" + TemplateExpander::RowLabel(ref) + "]";
    }

    std::optional<std::string> RowPronoun(const TemplateRowRef& ref, TemplateExpander&) override {
        // PronounForm is used as an index without a check; the expander calls this only when it is
        // 0 or more.
        std::string form = kPronounForms[ref.PronounForm];
        // Shifts a lower-case ASCII letter to its capital, so "he" would become "He".
        if (ref.Capital)
            form.front() = static_cast<char>(form.front() - 'a' + 'A');
        return "[" + TemplateExpander::RowLabel(ref) + "." + form + "]";
    }

private:
    // As drawn and shown: without its weight and tags.
    std::string Pick(const std::vector<const std::string*>& list, RandomSource& random) const {
        // The list must not be empty, which both callers ensure. Weights and tags are split off
        // according to the set's options, so with an option off its marks remain ordinary text.
        const bool weighted = set_.Options.Weights;
        const bool tagged = set_.Options.Tags;
        if (!weighted)
            return std::string(
                SplitEntry(*list[random.DrawIndex(static_cast<uint32_t>(list.size()))], false, tagged).Text);
        uint64_t total = 0;
        for (const std::string* e : list)
            total += SplitEntry(*e, true, tagged).Weight;
        // Refused before drawing, as an entry of weight 0 can never be chosen.
        if (total == 0)
            throw QuorvaneError("Every entry of a list it draws from has the weight 0.");
        uint64_t t = random.DrawWeighted(total);
        // Walks the entries in the order they were summed, taking each weight off t until t falls
        // inside one. With weights 1 and 4, t = 0 gives the first entry and 1 to 4 the second.
        for (const std::string* e : list) {
            const WeightedEntry w = SplitEntry(*e, true, tagged);
            // An entry without a weight suffix in a set without tags is returned exactly as it
            // stands in the list.
            if (t < w.Weight)
                return std::string(w.HasSuffix || tagged ? w.Text : std::string_view(*e));
            t -= w.Weight;
        }
        return *list.back();
    }

    const SetContents& set_;
};

} // namespace

TemplatePreview PreviewTemplate(const SetContents& set, std::string_view entry, const std::string& list,
                                uint32_t seed, int count) {
    TemplatePreview preview;
    // The previewed entry loses its weight and tags first, as a drawn one does. This is a view
    // into entry, not a copy.
    const std::string_view text = SplitEntry(entry, set.Options.Weights, set.Options.Tags).Text;
    EditorLists lists(set);
    try {
        for (int k = 0; k < count; ++k) {
            TemplateExpander expander(lists, set.Options.Weights, set.Options.Tags);
            // Sample 0 uses seed itself and each later one a seed moved on by a fixed step, with
            // unsigned wrap-around. The same seed therefore repeats the same previews, and since
            // the step is odd, different k never share a seed.
            RandomSource random(seed + static_cast<uint32_t>(k) * 0x9E3779B9u);
            preview.Samples.push_back(expander.Expand(text, list, random));
        }
    } catch (const QuorvaneError& e) {
        // Samples finished before the failure are dropped too, so a caller sees either samples or
        // an error.
        preview.Samples.clear();
        preview.Error = e.what();
    }
    return preview;
}

} // namespace quorvane
