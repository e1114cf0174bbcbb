// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneGenerator.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneReport.h"
#include "core/scene/SectionPictures.h"
#include "core/setstore/ListFile.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace quorvane {

namespace {

// Lists never come near 2^32 entries; the draw works on 32-bit counts.
uint32_t Count(const std::vector<std::string>& list) {
    return static_cast<uint32_t>(list.size());
}

// One draw from the whole list; an empty list gives the list's index error.
const std::string& DrawEntry(const std::vector<std::string>& list, RandomSource& random) {
    const uint32_t k = random.DrawIndex(Count(list));
    if (k >= list.size())
        throw ListIndexError(k);
    return list[k];
}

// The files of one generation, each read when first needed and then reused: re-reading
// would give the same entries, since nothing writes them meanwhile.
class GenerationFiles {
public:
    const std::vector<std::string>& List(const std::string& path) {
        auto it = lists_.find(path);
        if (it == lists_.end())
            it = lists_.emplace(path, LoadListFile(path)).first;
        return it->second;
    }

    // Frees a list that no later step of the generation reads.
    void Release(const std::string& path) { lists_.erase(path); }

    const SectionPictureFile& Pictures(const std::string& listPath) {
        auto it = pictures_.find(listPath);
        if (it == pictures_.end())
            it = pictures_.emplace(listPath, SectionPictureFile(listPath)).first;
        return it->second;
    }

private:
    std::map<std::string, std::vector<std::string>> lists_;
    std::map<std::string, SectionPictureFile> pictures_;
};

class SceneGeneration {
public:
    SceneGeneration(const SceneOptions& options, const TSetsRecord& set, RandomSource& random)
        : options_(options), set_(set), random_(random) {}

    SceneDocument Run(const std::vector<std::string>& mainLeads) {
        const size_t sections = std::min(options_.SectionChecked.size(), size_t{kMaxSections});
        const auto ticked = static_cast<int32_t>(
            std::count(options_.SectionChecked.begin(), options_.SectionChecked.begin() + sections, true));

        ReportHead(doc_);
        MainLeadRow(doc_, options_, MainLead(mainLeads));

        for (size_t i = 0; i < sections; ++i) {
            if (!options_.SectionChecked[i])
                continue;
            // With a share of 0 (fewer wanted than sections ticked) the section is handled as
            // without the in-total rule.
            const int32_t share = options_.InTotal ? options_.HaremCount / ticked : 0;
            const bool inTotalRule = options_.InTotal && share >= 1;
            const std::string& path = set_.SectionFilenames[i];
            const std::vector<std::string>& entries = files_.List(path);
            std::string row;
            SectionRowStart(row, options_, set_.SectionNames[i]);
            if (options_.Harem)
                HaremCell(row, path, entries, inTotalRule ? share : options_.HaremCount, inTotalRule);
            else
                SingleCell(row, path, entries);
            SectionRowEnd(doc_, row);
            // One large list at a time: a set's lists together may be far larger than any one.
            if (!ReadLater(path, i, sections))
                files_.Release(path);
        }

        CountRow(doc_, options_, participants_ + 1);
        // The Scene row is written in every report.
        SceneRow(doc_, options_, DrawEntry(files_.List(set_.SituationFilename), random_));
        if (options_.GenerateSexual && !options_.SexualForEach)
            SexualRow(doc_, options_, DrawEntry(files_.List(set_.SexFilename), random_));
        ReportTail(doc_);
        return std::move(doc_);
    }

private:
    bool ReadLater(const std::string& path, size_t section, size_t sections) const {
        if (path == set_.SituationFilename || path == set_.SexFilename)
            return true;
        for (size_t j = section + 1; j < sections; ++j)
            if (options_.SectionChecked[j] && set_.SectionFilenames[j] == path)
                return true;
        return false;
    }

    const std::string& MainLead(const std::vector<std::string>& mainLeads) {
        const long long index = options_.RandomMainLead
                                    ? static_cast<long long>(random_.DrawIndex(Count(mainLeads)))
                                    : options_.MainLeadIndex;
        if (index < 0 || static_cast<size_t>(index) >= mainLeads.size())
            throw ListIndexError(index);
        return mainLeads[static_cast<size_t>(index)];
    }

    void AddPicture(std::string& row, const std::string& listPath, const std::string& entry) {
        const std::string picture = files_.Pictures(listPath).Find(entry);
        if (!picture.empty())
            PictureLink(row, options_, picture);
    }

    // Up to wanted participants with pairwise different texts (CompareEntries). Stops early,
    // without a draw, once no entry is left whose text has not been drawn for this section.
    void HaremCell(std::string& row, const std::string& path, const std::vector<std::string>& entries,
                   int32_t wanted, bool inTotalRule) {
        // Drawn empty entries read as "Unknown" for the rest of this section only; the file's
        // list itself stays as read for other sections.
        std::unordered_set<uint32_t> madeUnknown;
        auto text = [&](uint32_t k) -> const std::string& {
            static const std::string unknown = kUnknownParticipant;
            return madeUnknown.contains(k) ? unknown : entries[k];
        };
        // Collation keys of the texts drawn so far: equal keys are equal entries.
        std::unordered_set<std::string> drawn;
        auto acceptable = [&](uint32_t k) { return !drawn.contains(CollationKey(text(k))); };
        // Entries before this one are all unacceptable; that never reverses within a section,
        // since texts are only added to the drawn ones and a changed entry is a drawn one.
        uint32_t firstOpen = 0;

        const uint32_t count = Count(entries);
        const uint32_t placeable = std::min(static_cast<uint32_t>(std::max(wanted, 0)), count);
        uint32_t placed = 0;
        for (; placed < placeable; ++placed) {
            while (firstOpen < count && !acceptable(firstOpen))
                ++firstOpen;
            if (firstOpen == count)
                break;
            uint32_t k = random_.DrawIndex(count);
            while (!acceptable(k))
                k = random_.DrawIndex(count);
            if (entries[k].empty())
                madeUnknown.insert(k);
            const std::string& entry = text(k);
            AddPicture(row, path, entry);
            ParticipantText(row, options_, static_cast<int>(placed), entry);
            drawn.insert(CollationKey(entry));
            ++participants_;
            if (options_.GenerateSexual && options_.SexualForEach)
                ParticipantSexual(row, options_, DrawEntry(files_.List(set_.SexFilename), random_));
            ParticipantBreak(row, inTotalRule);
        }
        if (placed > 0)
            row.resize(row.size() - 2); // the LF CR of the last break
    }

    // One non-empty entry. A list with entries but none non-empty places nothing and draws
    // nothing; an empty list fails with the index error of its first draw.
    void SingleCell(std::string& row, const std::string& path, const std::vector<std::string>& entries) {
        if (!entries.empty() &&
            std::all_of(entries.begin(), entries.end(), [](const std::string& e) { return e.empty(); }))
            return;
        const std::string* entry = &DrawEntry(entries, random_);
        while (entry->empty())
            entry = &DrawEntry(entries, random_);
        AddPicture(row, path, *entry);
        row += *entry;
        ++participants_;
    }

    const SceneOptions& options_;
    const TSetsRecord& set_;
    RandomSource& random_;
    GenerationFiles files_;
    SceneDocument doc_;
    long long participants_ = 0;
};

} // namespace

SceneDocument GenerateScene(const SceneOptions& options, const TSetsRecord& set,
                            const std::vector<std::string>& mainLeads, RandomSource& random) {
    return SceneGeneration(options, set, random).Run(mainLeads);
}

} // namespace quorvane
