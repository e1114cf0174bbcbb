// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SceneGenerator.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/MappedFile.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/ContentHash.h"
#include "core/scene/SectionPictures.h"
#include "core/scene/TemplateExpander.h"
#include "core/setstore/EntryTags.h"
#include "core/setstore/EntryWeight.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/ListView.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace quorvane {

namespace {

uint32_t DeriveSeed(uint32_t seed, uint64_t n, uint64_t purpose) {
    return static_cast<uint32_t>(MixBits((uint64_t{seed} << 32) ^ MixBits(n ^ purpose)) >> 32);
}

// Lists never come near 2^32 entries; the draw works on 32-bit counts.
uint32_t Count(const std::vector<std::string>& list) {
    return static_cast<uint32_t>(list.size());
}

// A list as the draws see it: its entries found in its bytes, strings made only of those
// drawn. In a set that weighs its entries the texts lose their " ^N" and each has its weight;
// otherwise the texts are the entries as read and every one is drawn as it always was. In a
// set with tags the texts lose their tags as well, which come off first.
struct DrawList {
    std::string Path;
    ListView View;
    std::vector<uint32_t> Weights; // only when Weighted
    bool Weighted = false;
    bool Tagged = false;

    DrawList(std::string path, ListView view, bool weighted, bool tagged = false)
        : Path(std::move(path)), View(std::move(view)), Weighted(weighted), Tagged(tagged) {
        if (!weighted)
            return;
        Weights.reserve(View.Size());
        for (size_t k = 0; k < View.Size(); ++k)
            Weights.push_back(SplitEntry(View[k], true, tagged).Weight);
    }

    uint32_t Size() const { return static_cast<uint32_t>(View.Size()); }
    bool Empty() const { return View.Empty(); }
    // As read, with its " ^N".
    std::string_view Entry(uint32_t k) const { return View[k]; }
    // As drawn and shown.
    std::string_view Text(uint32_t k) const {
        if (Tagged)
            return SplitEntry(View[k], Weighted, true).Text;
        if (!Weighted)
            return View[k];
        const WeightedEntry e = SplitWeight(View[k]);
        return e.HasSuffix ? e.Text : View[k];
    }
    std::string Tags(uint32_t k) const { return std::string(TagsOf(k)); }
    std::string_view TagsOf(uint32_t k) const {
        return Tagged ? SplitTags(View[k]).Tags : std::string_view();
    }
};

// A drawn entry as shown, and its tags.
struct Drawn {
    std::string Text;
    std::string Tags;
};

// The Exclude rules of a set with tags: the tags of the rows a scene holds so far, and the rows
// for which no entry left could keep the rules.
class TagRules {
public:
    explicit TagRules(const SetOptions& options) : pairs_(options.Tags ? &options.Exclude : nullptr) {}

    bool Active() const { return pairs_ && !pairs_->empty(); }
    void Clear() { taken_.clear(); }
    void Take(std::string_view tags) {
        if (Active() && !tags.empty())
            taken_.emplace_back(tags);
    }
    // Whether an entry of these tags would make an excluded pair with a row taken.
    bool Breaks(std::string_view tags) const {
        if (!Active() || tags.empty())
            return false;
        for (const auto& [a, b] : *pairs_)
            for (const std::string& t : taken_)
                if ((HasTag(tags, a) && HasTag(t, b)) || (HasTag(tags, b) && HasTag(t, a)))
                    return true;
        return false;
    }
    void Unmet(const std::string& row) {
        const std::string note = "No entry left for " + row +
                                 " keeps the Exclude rules of the set, so it was drawn as without them.";
        if (std::find(Notes.begin(), Notes.end(), note) == Notes.end())
            Notes.push_back(note);
    }

    std::vector<std::string> Notes;

private:
    const std::vector<std::pair<std::string, std::string>>* pairs_;
    std::vector<std::string> taken_;
};

// One weighted draw among the entries that fit: exactly one output, nothing (and no output)
// when their weights add up to 0. Without replacement is the caller leaving drawn entries out.
template <typename Fits>
std::optional<uint32_t> WeightedPick(const DrawList& list, RandomSource& random, Fits fits) {
    uint64_t total = 0;
    for (uint32_t k = 0; k < list.Size(); ++k)
        if (fits(k))
            total += list.Weights[k];
    if (total == 0)
        return std::nullopt;
    uint64_t t = random.DrawWeighted(total);
    for (uint32_t k = 0;; ++k) {
        if (!fits(k))
            continue;
        if (t < list.Weights[k])
            return k;
        t -= list.Weights[k];
    }
}

// A draw among the entries that fit, of which one at least has a weight above 0 when weighted.
template <typename Fits> uint32_t PickWhere(const DrawList& list, RandomSource& random, Fits fits);

// k, drawn among the entries that fit; while its entry breaks an Exclude rule, drawn again from
// the same sequence among those that keep the rules too. When none does, k stands and the row
// is named in the notes: the draw never waits for an entry that cannot come.
template <typename Fits>
uint32_t KeepRules(const DrawList& list, RandomSource& random, TagRules& rules, const std::string& row,
                   uint32_t k, Fits fits) {
    if (!rules.Active() || !rules.Breaks(list.TagsOf(k)))
        return k;
    auto keeps = [&](uint32_t i) { return fits(i) && !rules.Breaks(list.TagsOf(i)); };
    bool any = false;
    for (uint32_t i = 0; i < list.Size() && !any; ++i)
        any = keeps(i) && (!list.Weighted || list.Weights[i] > 0);
    if (!any) {
        rules.Unmet(row);
        return k;
    }
    return PickWhere(list, random, keeps);
}

QuorvaneError NothingToDraw(const DrawList& list) {
    return QuorvaneError("No entry of \"" + list.Path + "\" can be drawn: every entry has the weight 0.");
}

// One draw from the whole list; an empty list gives the list's index error.
uint32_t DrawEntryIndex(const DrawList& list, RandomSource& random) {
    if (list.Weighted && !list.Empty()) {
        const std::optional<uint32_t> k = WeightedPick(list, random, [](uint32_t) { return true; });
        if (!k)
            throw NothingToDraw(list);
        return *k;
    }
    const uint32_t k = random.DrawIndex(list.Size());
    if (k >= list.Size())
        throw ListIndexError(k);
    return k;
}

template <typename Fits> uint32_t PickWhere(const DrawList& list, RandomSource& random, Fits fits) {
    if (list.Weighted)
        return *WeightedPick(list, random, fits);
    uint32_t k = DrawEntryIndex(list, random);
    while (!fits(k))
        k = DrawEntryIndex(list, random);
    return k;
}

// One draw from the whole list that keeps the rules where it can; the row's tags are taken.
Drawn DrawEntry(const DrawList& list, RandomSource& random, TagRules& rules, const std::string& row) {
    uint32_t k = DrawEntryIndex(list, random);
    k = KeepRules(list, random, rules, row, k, [](uint32_t) { return true; });
    rules.Take(list.TagsOf(k));
    return {std::string(list.Text(k)), list.Tags(k)};
}

// A re-drawn row takes another text whenever the list holds one, so that a re-roll shows a
// change; without one it keeps its text and draws nothing.
// Nothing when the row keeps its text.
std::optional<uint32_t> DrawOtherIndex(const DrawList& list, const std::string& current, RandomSource& random,
                                       TagRules& rules, const std::string& row, bool nonEmpty = false) {
    if (list.Empty())
        throw ListIndexError(0);
    auto fits = [&](uint32_t k) {
        const std::string_view e = list.Text(k);
        return e != current && !(nonEmpty && e.empty());
    };
    if (list.Weighted) {
        const std::optional<uint32_t> k = WeightedPick(list, random, fits);
        if (!k)
            return k;
        return KeepRules(list, random, rules, row, *k, fits);
    }
    bool any = false;
    for (uint32_t k = 0; k < list.Size() && !any; ++k)
        any = fits(k);
    if (!any)
        return std::nullopt;
    return KeepRules(list, random, rules, row, PickWhere(list, random, fits), fits);
}

// The text drawn again into text, its tags into tags; both kept when no other text is left.
void DrawOther(const DrawList& list, std::string& text, std::string& tags, RandomSource& random,
               TagRules& rules, const std::string& row) {
    if (const std::optional<uint32_t> k = DrawOtherIndex(list, text, random, rules, row)) {
        text = list.Text(*k);
        tags = list.Tags(*k);
    }
}

// The files of one generation, each read when first needed and then reused: re-reading
// would give the same entries, since nothing writes them meanwhile. Each list's bytes are
// hashed as read, so the scene's content hash costs no second read.
class GenerationFiles {
public:
    GenerationFiles(bool hashing, bool weighted, bool tagged)
        : hashing_(hashing), weighted_(weighted), tagged_(tagged) {}
    bool Hashing() const { return hashing_; }

    const DrawList& List(const std::string& path) {
        auto it = lists_.find(path);
        if (it == lists_.end()) {
            ListView view = Read(path);
            if (view.Cut()) // another program shortened it meanwhile: what it holds now
                view = Read(path, false);
            it = lists_.emplace(path, DrawList(path, std::move(view), weighted_, tagged_)).first;
        }
        return it->second;
    }

    // A list the draws never needed may be missing: that is content too, not a failure.
    uint64_t ListHash(const std::string& path) {
        if (!hashes_.contains(path)) {
            try {
                List(path);
            } catch (const QuorvaneError&) {
                return 0;
            }
        }
        return hashes_.at(path);
    }

    // Frees a list that no later step of the generation reads; its memory holds the next.
    void Release(const std::string& path) {
        const auto it = lists_.find(path);
        if (it == lists_.end())
            return;
        ListStorage storage = it->second.View.TakeStorage();
        if (storage.Bytes.size() > spare_.Bytes.size())
            std::swap(storage.Bytes, spare_.Bytes);
        if (storage.Starts.capacity() > spare_.Starts.capacity())
            std::swap(storage.Starts, spare_.Starts);
        lists_.erase(it);
    }

    const SectionPictureFile& Pictures(const std::string& listPath) {
        auto it = pictures_.find(listPath);
        if (it == pictures_.end())
            it = pictures_.emplace(listPath, SectionPictureFile(listPath)).first;
        return it->second;
    }

private:
    // A large list is indexed where it lies in the page cache; a small one, or one the system
    // cannot map, is read into the memory of the last list released, which is paged in
    // already, since mapping costs more than copying a few pages. Either is hashed piece by
    // piece as the index passes, while each piece is in the cache.
    ListView Read(const std::string& path, bool mapping = true) {
        const ReadOnlyFile file(path);
        ListStorage storage = std::move(spare_);
        ContentHasher hasher;
        auto hash = [&](std::string_view piece) {
            if (hashing_)
                hasher.AddBytes(piece);
        };
        std::optional<ListView> view;
        if (mapping && file.Status().st_size >= kMapFrom) {
            MappedFile mapped(file);
            if (mapped.Mapped()) {
                hasher.BeginBytes(mapped.Bytes().size());
                view.emplace(std::move(mapped), std::move(storage), hash);
            }
        }
        if (!view) {
            const size_t length = ReadFileInto(file, storage.Bytes);
            hasher.BeginBytes(length);
            view.emplace(std::move(storage), length, hash);
        }
        if (hashing_) {
            hasher.EndBytes();
            hashes_[path] = hasher.Value();
        }
        return std::move(*view);
    }

    static constexpr off_t kMapFrom = off_t{256} << 10;

    bool hashing_;
    bool weighted_;
    bool tagged_;
    std::map<std::string, DrawList> lists_;
    ListStorage spare_;
    std::map<std::string, uint64_t> hashes_;
    std::map<std::string, SectionPictureFile> pictures_;
};

// The no-repeat rule of one harem section: texts compare by CompareEntries, and a drawn
// empty entry reads "Unknown" for the rest of this section only (the list itself stays as
// read for other sections).
class HaremDraw {
public:
    explicit HaremDraw(const DrawList& list) : list_(list) {}

    std::string_view Text(uint32_t k) const {
        const std::string_view text = list_.Text(k);
        return text.empty() && madeUnknown_.contains(k) ? std::string_view(kUnknownParticipant) : text;
    }

    void Take(uint32_t k) {
        if (list_.Text(k).empty())
            madeUnknown_.insert(k);
        AddDrawn(Text(k));
    }

    // A participant already in the scene, as shown.
    void TakeShown(const SceneParticipant& p) {
        if (p.Entry < list_.Size() && list_.Text(p.Entry).empty() && p.Text == kUnknownParticipant)
            madeUnknown_.insert(p.Entry);
        AddDrawn(p.Text);
    }

    // Empty entries count as drawn until allowed again; firstOpen_ starts over either way.
    void AvoidEmpty(bool avoid) {
        avoidEmpty_ = avoid;
        firstOpen_ = 0;
    }

    // An entry whose text is not drawn yet; nothing, without a draw, once none is left.
    std::optional<uint32_t> Draw(RandomSource& random) {
        const uint32_t count = list_.Size();
        // Entries before firstOpen_ are all unacceptable; that never reverses within a
        // section, since texts are only added to the drawn ones.
        while (firstOpen_ < count && !Acceptable(firstOpen_))
            ++firstOpen_;
        if (firstOpen_ == count)
            return std::nullopt;
        // Weighted: one draw among the acceptable entries, that is without replacement.
        if (list_.Weighted)
            return WeightedPick(list_, random, [&](uint32_t i) { return i >= firstOpen_ && Acceptable(i); });
        uint32_t k = random.DrawIndex(count);
        while (!Acceptable(k))
            k = random.DrawIndex(count);
        return k;
    }

    // Whether the entry's text is not drawn yet (and not empty while those are avoided).
    bool Acceptable(uint32_t k) const {
        if (avoidEmpty_ && list_.Text(k).empty())
            return false;
        const std::string_view text = Text(k);
        // An empty entry may read "Unknown" by now; either text is short.
        if (list_.Text(k).empty())
            return !DrawnAlready(text, collation_.Hash(text), 0);
        // Any other entry's text stays, and the texts drawn only grow: what was found
        // drawn stays drawn, and a text is only compared with those drawn since its last try.
        auto [it, fresh] = tried_.try_emplace(k);
        Tried& tried = it->second;
        if (fresh)
            tried.Hash = collation_.Hash(text);
        if (!tried.Drawn) {
            tried.Drawn = DrawnAlready(text, tried.Hash, tried.Seen);
            tried.Seen = drawnCount_;
        }
        return !tried.Drawn;
    }

private:
    // Equal texts have equal hashes, so only a text of the same hash needs the collator:
    // whole collation keys would take a pass of the collator over every entry tried, most of
    // a second for an entry of megabytes.
    bool DrawnAlready(std::string_view text, uint64_t hash, size_t since) const {
        const auto [from, to] = drawn_.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (it->second.first >= since && collation_.Equal(text, it->second.second))
                return true;
        return false;
    }

    void AddDrawn(std::string_view text) {
        drawn_.emplace(collation_.Hash(text), std::make_pair(drawnCount_++, std::string(text)));
    }

    struct Tried {
        uint64_t Hash = 0;
        size_t Seen = 0; // the texts drawn before this many were compared with it
        bool Drawn = false;
    };

    const DrawList& list_;
    std::unordered_set<uint32_t> madeUnknown_;
    // By EntryCollation::Hash: the number of each text in the order drawn, and the text.
    std::unordered_multimap<uint64_t, std::pair<size_t, std::string>> drawn_;
    size_t drawnCount_ = 0;
    mutable std::unordered_map<uint32_t, Tried> tried_;
    mutable EntryCollation collation_;
    uint32_t firstOpen_ = 0;
    bool avoidEmpty_ = false;
};

constexpr uint64_t kDeckPurpose = 0xDEC4DEA1ull;

// The decks of a set with Decks= or DeckLists= in one draw: each deck's cards (an entry that
// is not empty as many times as its weight) and how far each deck has dealt. Round r of a deck
// deals its cards in an order of their own, a permutation keyed by the deck seed, the deck and
// r, computed card by card: a deck of a million entries of weight 1000 needs no list of its cards.
class DeckDealer {
public:
    DeckDealer(const TSetsRecord& set, const DeckStart* start)
        : set_(set), on_(start && set.Options.HasDecks()) {
        if (!on_)
            return;
        seed_ = start->Seed;
        for (const DeckPosition& d : start->Positions)
            positions_[d.Deck] = d.Position;
    }

    bool On() const { return on_; }
    // The deck of section i or of helper list h; -1 for none.
    int32_t SectionDeck(int32_t i) const { return on_ && set_.Options.Deck(i) ? i : -1; }
    int32_t HelperDeck(size_t h) const {
        if (!on_)
            return -1;
        for (const std::string& name : set_.Options.DeckLists)
            if (SameName(name, set_.HelperLists[h].Name))
                return kDeckOfHelperList + static_cast<int32_t>(h);
        return -1;
    }

    // The next card of the deck whose entry is wanted; the cards passed over are dealt too, and
    // do not come again this round. Nothing when the deck has no cards, or none wanted in a
    // whole round of tries.
    template <class Want>
    std::optional<uint32_t> Deal(int32_t deck, const DrawList& list, const std::string& name, Want want) {
        const Cards& cards = CardsOf(deck, list);
        const uint64_t count = cards.Ends.empty() ? 0 : cards.Ends.back();
        if (count == 0)
            return std::nullopt;
        uint64_t& at = positions_[deck];
        for (uint64_t tries = 0; tries < count; ++tries) {
            if (at > 0 && at % count == 0)
                Shuffled(name);
            const uint32_t key =
                DeriveSeed(seed_, (uint64_t{static_cast<uint32_t>(deck)} << 40) ^ (at / count), kDeckPurpose);
            const uint64_t card = Permute(at % count, count, key);
            ++at;
            const auto entry =
                std::upper_bound(cards.Ends.begin(), cards.Ends.end(), card) - cards.Ends.begin();
            const uint32_t k = cards.Entries[static_cast<size_t>(entry)];
            if (want(k))
                return k;
        }
        return std::nullopt;
    }

    // Where the decks stand, rising by deck; those that dealt nothing left out.
    std::vector<DeckPosition> Ends() const {
        std::vector<DeckPosition> ends;
        for (const auto& [deck, at] : positions_)
            if (at > 0)
                ends.push_back({deck, at});
        return ends;
    }

    std::vector<std::string> Notes;

private:
    // The entries that are cards, and after each the number of cards up to and with it.
    struct Cards {
        std::vector<uint32_t> Entries;
        std::vector<uint64_t> Ends;
    };

    const Cards& CardsOf(int32_t deck, const DrawList& list) {
        auto it = cards_.find(deck);
        if (it != cards_.end())
            return it->second;
        Cards cards;
        uint64_t total = 0;
        for (uint32_t k = 0; k < list.Size(); ++k) {
            const uint64_t weight = list.Text(k).empty() ? 0 : list.Weighted ? list.Weights[k] : 1;
            if (weight == 0)
                continue;
            total += weight;
            cards.Entries.push_back(k);
            cards.Ends.push_back(total);
        }
        return cards_.emplace(deck, std::move(cards)).first->second;
    }

    // A permutation of 0 to count - 1 chosen by key: a four-round Feistel network on the
    // smallest even number of bits that holds count, walked on until it lands below count.
    static uint64_t Permute(uint64_t i, uint64_t count, uint32_t key) {
        int bits = 2;
        while (bits < 64 && (uint64_t{1} << bits) < count)
            bits += 2;
        const int half = bits / 2;
        const uint64_t mask = (uint64_t{1} << half) - 1;
        do {
            uint64_t left = i >> half, right = i & mask;
            for (uint64_t round = 0; round < 4; ++round) {
                const uint64_t f = MixBits((uint64_t{key} << 32) ^ (round << 28) ^ right) & mask;
                const uint64_t next = left ^ f;
                left = right;
                right = next;
            }
            i = (left << half) | right;
        } while (i >= count);
        return i;
    }

    void Shuffled(const std::string& name) {
        const std::string note = "The deck of " + name + " ran out and was shuffled again.";
        if (std::find(Notes.begin(), Notes.end(), note) == Notes.end())
            Notes.push_back(note);
    }

    const TSetsRecord& set_;
    bool on_;
    uint32_t seed_ = 0;
    std::map<int32_t, uint64_t> positions_;
    std::map<int32_t, Cards> cards_;
};

// The rows a draw keeps from an earlier scene, when their locks hold their tags: each stands
// where its row comes in the draw and draws nothing, so that neither the Exclude rules nor a
// pronoun reference ever see an entry that is not shown. Locks without tags are put in place
// after the draw, as they always were.
class LockedRows {
public:
    LockedRows() = default;
    explicit LockedRows(const std::vector<SceneLock>* locks) : locks_(locks) {}

    const std::vector<SceneLock>& All() const {
        static const std::vector<SceneLock> none;
        return locks_ ? *locks_ : none;
    }
    // The last lock of the row wins, as it always has.
    const SceneLock* Row(SceneRowId::Kind kind) const {
        const SceneLock* found = nullptr;
        for (const SceneLock& lock : All())
            if (lock.Row.Row == kind)
                found = &lock;
        return found;
    }
    const SceneLock* Participant(int32_t section, size_t j) const {
        const SceneLock* found = nullptr;
        for (const SceneLock& lock : All())
            if ((lock.Row.Row == SceneRowId::Kind::Section ||
                 lock.Row.Row == SceneRowId::Kind::Participant) &&
                lock.Row.Section == section && static_cast<size_t>(std::max(lock.Row.Participant, 0)) == j)
                found = &lock;
        return found;
    }

private:
    const std::vector<SceneLock>* locks_ = nullptr;
};

// What the notes call the rows.
constexpr char kLeadRow[] = "the main lead";
constexpr char kSettingRow[] = "the Scene row";
constexpr char kSituationRow[] = "the situation";

// Ticks past the last section a set can have are ignored.
size_t SectionsInPlay(const SceneOptions& options) {
    return std::min(options.SectionChecked.size(), size_t{kMaxSections});
}

// The rows of the ticked sections: one entry each, or a harem cell of participants.
class SectionRows {
public:
    SectionRows(const SceneOptions& options, const TSetsRecord& set, RandomSource& random,
                GenerationFiles& files, TagRules& rules, DeckDealer& dealer, const LockedRows& locked)
        : options_(options), set_(set), random_(random), files_(files), rules_(rules), dealer_(dealer),
          locked_(locked), sections_(SectionsInPlay(options)),
          ticked_(static_cast<int32_t>(std::count(options.SectionChecked.begin(),
                                                  options.SectionChecked.begin() + sections_, true))) {}

    // Every ticked section, in rising number.
    std::vector<SceneSection> Draw() {
        std::vector<SceneSection> rows;
        for (size_t i = 0; i < sections_; ++i) {
            if (!options_.SectionChecked[i] || !Appears(static_cast<int32_t>(i)))
                continue;
            rows.push_back(Section(i));
            // One large list at a time: a set's lists together may be far larger than any one.
            if (!ReadLater(set_.SectionFilenames[i], i))
                files_.Release(set_.SectionFilenames[i]);
        }
        return rows;
    }

    // A whole section or one of its participants drawn again; a single-entry section has
    // only its one row, whichever of the two was asked for.
    void ReDraw(std::vector<SceneSection>& rows, const SceneRowId& row) {
        SceneSection& section = *FindSection(rows, row.Section);
        if (!options_.Harem && !section.Participants.empty())
            ReDrawSingle(section);
        else if (row.Row == SceneRowId::Kind::Section)
            section = Section(static_cast<size_t>(row.Section));
        else
            ReDrawParticipant(section, static_cast<size_t>(row.Participant));
    }

private:
    static SceneSection* FindSection(std::vector<SceneSection>& rows, int32_t number) {
        for (SceneSection& s : rows)
            if (s.Number == number)
                return &s;
        return nullptr;
    }

    // A section with a chance below 100 takes one draw to decide; others none, as always.
    bool Appears(int32_t section) {
        const int32_t percent = set_.Options.ChanceOf(section);
        if (percent >= 100)
            return true;
        return percent > 0 && random_.DrawIndex(100) < static_cast<uint32_t>(percent);
    }

    bool ReadLater(const std::string& path, size_t section) const {
        // A template that draws from a released section reads it again: rarer than the memory
        // every section list would hold until the end.
        if (path == set_.SituationFilename || path == set_.SexFilename)
            return true;
        for (size_t j = section + 1; j < sections_; ++j)
            if (options_.SectionChecked[j] && set_.SectionFilenames[j] == path)
                return true;
        return false;
    }

    SceneSection Section(size_t i) {
        // With a share of 0 (fewer wanted than sections ticked) the section is handled as
        // without the in-total rule.
        const int32_t share = options_.InTotal ? options_.HaremCount / ticked_ : 0;
        const bool inTotalRule = options_.InTotal && share >= 1;
        SceneSection section;
        section.Number = static_cast<int32_t>(i);
        section.Name = set_.SectionNames[i];
        section.InTotalForm = inTotalRule;
        const std::string& path = set_.SectionFilenames[i];
        const DrawList& entries = files_.List(path);
        const int32_t deck = dealer_.SectionDeck(section.Number);
        if (deck >= 0 && entries.Empty())
            throw ListIndexError(0);
        if (options_.Harem)
            HaremCell(section, path, entries, inTotalRule ? share : options_.HaremCount, deck);
        else if (const SceneLock* lock = locked_.Participant(section.Number, 0))
            section.Participants.push_back(Locked(path, *lock));
        else if (deck >= 0)
            DeckCell(section, path, entries, deck);
        else
            SingleCell(section, path, entries);
        return section;
    }

    // The next card of the section's deck that keeps the rules, or the next one at all when none
    // does; wanted is what the row takes besides.
    template <class Want>
    std::optional<uint32_t> DealKept(int32_t deck, const DrawList& list, const SceneSection& section,
                                     Want wanted) {
        std::optional<uint32_t> k = dealer_.Deal(deck, list, RowName(section), [&](uint32_t i) {
            return wanted(i) && !rules_.Breaks(list.TagsOf(i));
        });
        if (!k && rules_.Active()) {
            k = dealer_.Deal(deck, list, RowName(section), wanted);
            if (k)
                rules_.Unmet(RowName(section));
        }
        return k;
    }

    void DeckCell(SceneSection& section, const std::string& path, const DrawList& list, int32_t deck) {
        const std::optional<uint32_t> k = DealKept(deck, list, section, [](uint32_t) { return true; });
        if (!k)
            return;
        rules_.Take(list.TagsOf(*k));
        section.Participants.push_back(Participant(path, *k, list.Text(*k)));
    }

    SceneParticipant Participant(const std::string& path, uint32_t k, std::string_view text) {
        SceneParticipant p;
        p.Text = text;
        p.Picture = files_.Pictures(path).Find(p.Text);
        // A picture given to the entry with its weight still belongs to it.
        const DrawList& list = files_.List(path);
        if (p.Picture.empty() && list.Weighted && k < list.Size() && list.Entry(k) != text)
            p.Picture = files_.Pictures(path).Find(std::string(list.Entry(k)));
        p.Entry = k;
        p.Tags = list.Tags(k);
        return p;
    }

    // A locked row as it stands in the new scene: its text and tags, its picture found anew.
    SceneParticipant Locked(const std::string& path, const SceneLock& lock) {
        SceneParticipant p;
        p.Text = lock.Text;
        p.Picture = files_.Pictures(path).Find(p.Text);
        const DrawList& list = files_.List(path);
        p.Entry = 0;
        while (p.Entry < list.Size() && list.Text(p.Entry) != p.Text)
            ++p.Entry;
        p.Tags = lock.Tags.value_or("");
        return p;
    }

    // Up to wanted participants with pairwise different texts. Stops early, without a draw,
    // once no entry is left whose text has not been drawn for this section.
    void HaremCell(SceneSection& section, const std::string& path, const DrawList& entries, int32_t wanted,
                   int32_t deck) {
        HaremDraw draw(entries);
        const uint32_t placeable = std::min(static_cast<uint32_t>(std::max(wanted, 0)), entries.Size());
        // The drawn participants never repeat a locked one, wherever it stands.
        for (uint32_t j = 0; j < placeable; ++j)
            if (const SceneLock* lock = locked_.Participant(section.Number, j))
                draw.TakeShown(Locked(path, *lock));
        for (uint32_t placed = 0; placed < placeable; ++placed) {
            std::optional<uint32_t> k;
            if (const SceneLock* lock = locked_.Participant(section.Number, placed)) {
                section.Participants.push_back(Locked(path, *lock));
                DrawOwnSituation(section.Participants.back());
                continue;
            }
            if (deck >= 0) {
                k = DealKept(deck, entries, section, [&](uint32_t i) { return draw.Acceptable(i); });
                if (!k)
                    break;
            } else {
                k = draw.Draw(random_);
                if (!k)
                    break;
                k = KeepRules(entries, random_, rules_, RowName(section), *k,
                              [&](uint32_t i) { return draw.Acceptable(i); });
            }
            draw.Take(*k);
            rules_.Take(entries.TagsOf(*k));
            section.Participants.push_back(Participant(path, *k, draw.Text(*k)));
            DrawOwnSituation(section.Participants.back());
        }
    }

    void DrawOwnSituation(SceneParticipant& p) {
        if (options_.GenerateSexual && options_.SexualForEach) {
            Drawn situation = DrawEntry(files_.List(set_.SexFilename), random_, rules_, kSituationRow);
            p.Situation = std::move(situation.Text);
            p.SituationTags = std::move(situation.Tags);
        }
    }

    // One non-empty entry. A list with entries but none non-empty places nothing and draws
    // nothing; an empty list fails with the index error of its first draw.
    void SingleCell(SceneSection& section, const std::string& path, const DrawList& list) {
        if (list.Weighted && !list.Empty()) {
            // A weight of 0 is never drawn: a list of only such entries places nothing, like
            // a list of only empty ones.
            auto nonEmpty = [&](uint32_t i) { return !list.Text(i).empty(); };
            std::optional<uint32_t> k = WeightedPick(list, random_, nonEmpty);
            if (k) {
                k = KeepRules(list, random_, rules_, RowName(section), *k, nonEmpty);
                rules_.Take(list.TagsOf(*k));
                section.Participants.push_back(Participant(path, *k, list.Text(*k)));
            }
            return;
        }
        bool anyText = list.Empty();
        for (uint32_t i = 0; i < list.Size() && !anyText; ++i)
            anyText = !list.Text(i).empty();
        if (!anyText)
            return;
        uint32_t k = DrawEntryIndex(list, random_);
        while (list.Text(k).empty())
            k = DrawEntryIndex(list, random_);
        k = KeepRules(list, random_, rules_, RowName(section), k,
                      [&](uint32_t i) { return !list.Text(i).empty(); });
        rules_.Take(list.TagsOf(k));
        section.Participants.push_back(Participant(path, k, list.Text(k)));
    }

    static std::string RowName(const SceneSection& section) { return "section \"" + section.Name + "\""; }

    void ReDrawSingle(SceneSection& section) {
        const std::string& path = set_.SectionFilenames[static_cast<size_t>(section.Number)];
        const DrawList& list = files_.List(path);
        SceneParticipant& p = section.Participants.front();
        const int32_t deck = dealer_.SectionDeck(section.Number);
        const std::optional<uint32_t> k =
            deck >= 0 ? DealKept(deck, list, section, [&](uint32_t i) { return list.Text(i) != p.Text; })
                      : DrawOtherIndex(list, p.Text, random_, rules_, RowName(section), true);
        if (!k)
            return;
        // The first entry of the text, as this has always found it; in a set with tags the one drawn,
        // whose tags are its own.
        uint32_t first = 0;
        while (!list.Tagged && first < *k && list.Text(first) != list.Text(*k))
            ++first;
        p = Participant(path, list.Tagged ? *k : first, std::string(list.Text(*k)));
    }

    void ReDrawParticipant(SceneSection& section, size_t j) {
        const std::string& path = set_.SectionFilenames[static_cast<size_t>(section.Number)];
        HaremDraw draw(files_.List(path));
        for (const SceneParticipant& p : section.Participants)
            draw.TakeShown(p);
        SceneParticipant& p = section.Participants[j];
        // An "Unknown" becomes a named participant where one is left.
        draw.AvoidEmpty(p.Text == kUnknownParticipant);
        const int32_t deck = dealer_.SectionDeck(section.Number);
        std::optional<uint32_t> k;
        if (deck >= 0) {
            k = DealKept(deck, files_.List(path), section, [&](uint32_t i) { return draw.Acceptable(i); });
        } else {
            k = draw.Draw(random_);
            if (!k && p.Text == kUnknownParticipant) {
                draw.AvoidEmpty(false);
                k = draw.Draw(random_);
            }
            if (k)
                k = KeepRules(files_.List(path), random_, rules_, RowName(section), *k,
                              [&](uint32_t i) { return draw.Acceptable(i); });
        }
        if (k) {
            draw.Take(*k);
            std::optional<std::string> situation = p.Situation;
            std::string situationTags = p.SituationTags;
            p = Participant(path, *k, draw.Text(*k));
            p.Situation = situation;
            p.SituationTags = situationTags;
        }
        rules_.Take(p.Tags);
        if (options_.GenerateSexual && options_.SexualForEach) {
            std::string situation = p.Situation.value_or("");
            DrawOther(files_.List(set_.SexFilename), situation, p.SituationTags, random_, rules_,
                      kSituationRow);
            p.Situation = situation;
        }
    }

    const SceneOptions& options_;
    const TSetsRecord& set_;
    RandomSource& random_;
    GenerationFiles& files_;
    TagRules& rules_;
    DeckDealer& dealer_;
    const LockedRows& locked_;
    const size_t sections_;
    const int32_t ticked_;
};

// A text of a scene that a template can expand: a row, a participant or its own situation.
struct TextSlot {
    uint64_t Key = 0;                  // what the slot's own random sequence is derived from
    std::string* Text = nullptr;       // in the scene
    std::string Row;                   // what a reference and an error call it
    std::string List;                  // the list it was drawn from, as the editor names it
    SceneRowId Owner;                  // the row whose re-roll draws it again
    const std::string* Tags = nullptr; // the drawn entry's, in the scene
};

constexpr uint64_t kExpansionPurpose = 0x7E3B1A7Eull;
const char* const kLeadList = kDetailListNames[0];
const char* const kSexualList = kDetailListNames[1];
const char* const kSettingList = kDetailListNames[2];

uint64_t SlotKey(uint64_t kind, int32_t section, int32_t participant) {
    return (kind << 48) | (uint64_t{static_cast<uint32_t>(section)} << 24) |
           static_cast<uint32_t>(participant);
}

std::vector<TextSlot> TextSlots(Scene& scene) {
    std::vector<TextSlot> slots;
    slots.push_back(
        {SlotKey(1, 0, 0), &scene.MainLead, "Lead", kLeadList, SceneRowId::Lead(), &scene.MainLeadTags});
    for (SceneSection& s : scene.Sections)
        for (size_t j = 0; j < s.Participants.size(); ++j) {
            SceneParticipant& p = s.Participants[j];
            const auto jj = static_cast<int32_t>(j);
            const SceneRowId owner = SceneRowId::OneParticipant(s.Number, jj);
            const std::string row = s.Name + ":" + std::to_string(j + 1);
            slots.push_back({SlotKey(4, s.Number, jj), &p.Text, row, s.Name, owner, &p.Tags});
            if (p.Situation)
                slots.push_back({SlotKey(5, s.Number, jj), &*p.Situation, row + " situation", kSexualList,
                                 owner, &p.SituationTags});
        }
    slots.push_back({SlotKey(2, 0, 0), &scene.Setting, "Scene", kSettingList, SceneRowId::SceneRow(),
                     &scene.SettingTags});
    if (scene.Situation)
        slots.push_back({SlotKey(3, 0, 0), &*scene.Situation, "Situation", kSexualList,
                         SceneRowId::Situation(), &scene.SituationTags});
    return slots;
}

// Whether a re-roll of row draws the slot again.
bool Redraws(const Scene& scene, const SceneRowId& row, const TextSlot& slot) {
    switch (row.Row) {
    case SceneRowId::Kind::Section:
        return slot.Owner.Row == SceneRowId::Kind::Participant && slot.Owner.Section == row.Section;
    case SceneRowId::Kind::Participant:
        // A single-entry section has only its one row.
        return slot.Owner.Row == SceneRowId::Kind::Participant && slot.Owner.Section == row.Section &&
               (!scene.Harem() || slot.Owner.Participant == row.Participant);
    default:
        return slot.Owner.Row == row.Row;
    }
}

// The expansion of a scene's template texts, each from its own random sequence, so that
// the draws of one do not move those of another: a re-roll redraws only its row's.
class SceneTemplates : public TemplateSource {
public:
    SceneTemplates(const TSetsRecord& set, GenerationFiles& files, DeckDealer& dealer, Scene& scene,
                   uint32_t seed)
        : set_(set), files_(files), dealer_(dealer), scene_(scene), seed_(seed), slots_(TextSlots(scene)),
          expander_(*this, set.Options.Weights, set.Options.Tags) {}

    // Expands the slots that pick selects; the others keep their texts.
    template <class Pick> void Expand(Pick pick) {
        for (size_t k = 0; k < slots_.size(); ++k)
            pending_.push_back(pick(slots_[k]));
        expanding_.assign(slots_.size(), false);
        for (size_t k = 0; k < slots_.size(); ++k)
            if (pending_[k])
                ExpandSlot(k, expander_);
    }

    bool DrawFrom(std::string_view name, RandomSource& random, std::string& entry,
                  std::string& listName) override {
        const std::string* path = nullptr;
        int32_t deck = -1;
        for (int32_t i = 0; i <= set_.NumberOfSets && !path; ++i)
            if (SameName(set_.SectionNames[static_cast<size_t>(i)], name)) {
                path = &set_.SectionFilenames[static_cast<size_t>(i)];
                listName = set_.SectionNames[static_cast<size_t>(i)];
                deck = dealer_.SectionDeck(i);
            }
        for (size_t h = 0; h < set_.HelperLists.size() && !path; ++h)
            if (SameName(set_.HelperLists[h].Name, name)) {
                path = &set_.HelperLists[h].Filename;
                listName = set_.HelperLists[h].Name;
                deck = dealer_.HelperDeck(h);
            }
        if (!path)
            return false;
        const DrawList& list = files_.List(*path);
        if (list.Empty())
            throw QuorvaneError("The list \"" + listName + "\" is empty, so \"{{" + std::string(name) +
                                "}}\" has nothing to draw.");
        std::optional<uint32_t> dealt;
        if (deck >= 0) {
            dealt = dealer_.Deal(deck, list, "the list \"" + listName + "\"", [](uint32_t) { return true; });
            if (!dealt)
                throw QuorvaneError("The deck of the list \"" + listName + "\" has no cards, so \"{{" +
                                    std::string(name) + "}}\" has nothing to draw.");
        }
        const uint32_t k = dealt ? *dealt : DrawEntryIndex(list, random);
        entry = list.Text(k);
        Drew(list.Tags(k));
        return true;
    }

    bool DrawTagged(std::string_view tag, RandomSource& random, std::string& entry,
                    std::string& listName) override {
        const std::vector<Carrier>& carriers = Carriers(tag);
        if (carriers.empty())
            return false;
        uint64_t total = 0;
        if (set_.Options.Weights)
            for (const Carrier& c : carriers)
                total += files_.List(*c.Path).Weights[c.Entry];
        size_t pick = 0;
        if (!set_.Options.Weights) {
            pick = random.DrawIndex(static_cast<uint32_t>(carriers.size()));
        } else {
            if (total == 0)
                throw QuorvaneError("No entry with the tag #" + std::string(tag) +
                                    " can be drawn: every one has the weight 0.");
            uint64_t t = random.DrawWeighted(total);
            for (;; ++pick) {
                const uint32_t w = files_.List(*carriers[pick].Path).Weights[carriers[pick].Entry];
                if (t < w)
                    break;
                t -= w;
            }
        }
        const Carrier& c = carriers[pick];
        const DrawList& list = files_.List(*c.Path);
        entry = list.Text(c.Entry);
        listName = *c.Name;
        Drew(list.Tags(c.Entry));
        return true;
    }

    std::optional<std::string> RowPronoun(const TemplateRowRef& ref, TemplateExpander& expander) override {
        const std::optional<size_t> k = Find(ref);
        if (!k)
            return std::nullopt;
        const Pronoun* pronoun = PronounOfTags(set_.Options.Pronouns, *slots_[*k].Tags);
        // An entry without a pronoun of its own takes the first one its expansion draws.
        if (!pronoun && pending_[*k])
            ExpandSlot(*k, expander);
        if (!pronoun)
            pronoun = drawnPronoun_[*k];
        if (!pronoun)
            pronoun = FindPronoun(set_.Options.Pronouns, set_.Options.DefaultPronoun);
        if (!pronoun)
            pronoun = FindPronoun({}, "they");
        return PronounText(*pronoun, static_cast<size_t>(ref.PronounForm), ref.Capital);
    }

    std::optional<std::string> RowText(const TemplateRowRef& ref, TemplateExpander& expander) override {
        const std::optional<size_t> k = Find(ref);
        if (!k)
            return std::nullopt;
        if (pending_[*k] || expanding_[*k])
            ExpandSlot(*k, expander); // on the way already: the expander names the loop
        return *slots_[*k].Text;
    }

private:
    // An entry of the set that carries a tag.
    struct Carrier {
        const std::string* Path;
        const std::string* Name;
        uint32_t Entry;
    };

    // Every section's and helper list's entries that carry tag, in the set's order.
    const std::vector<Carrier>& Carriers(std::string_view tag) {
        std::string key(tag);
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        auto it = carriers_.find(key);
        if (it != carriers_.end())
            return it->second;
        std::vector<Carrier> found;
        auto scan = [&](const std::string& path, const std::string& name) {
            const DrawList& list = files_.List(path);
            for (uint32_t e = 0; e < list.Size(); ++e)
                if (HasTag(SplitTags(list.Entry(e)).Tags, key))
                    found.push_back({&path, &name, e});
        };
        for (int32_t i = 0; i <= std::min(set_.NumberOfSets, kMaxSections - 1); ++i)
            scan(set_.SectionFilenames[static_cast<size_t>(i)], set_.SectionNames[static_cast<size_t>(i)]);
        for (const HelperList& h : set_.HelperLists)
            scan(h.Filename, h.Name);
        return carriers_.emplace(key, std::move(found)).first->second;
    }

    // The tags of an entry the expansion on the way drew: the first pronoun among them is the
    // row's, when its own entry has none.
    void Drew(const std::string& tags) {
        if (current_.empty() || drawnPronoun_[current_.back()])
            return;
        drawnPronoun_[current_.back()] = PronounOfTags(set_.Options.Pronouns, tags);
    }

    std::optional<size_t> Find(const TemplateRowRef& ref) const {
        for (size_t k = 0; k < slots_.size(); ++k) {
            const SceneRowId& owner = slots_[k].Owner;
            switch (ref.Row) {
            case TemplateRowRef::Kind::Lead:
                if (owner.Row == SceneRowId::Kind::Lead)
                    return k;
                break;
            case TemplateRowRef::Kind::Scene:
                if (owner.Row == SceneRowId::Kind::Scene)
                    return k;
                break;
            case TemplateRowRef::Kind::Situation:
                if (owner.Row == SceneRowId::Kind::Situation)
                    return k;
                break;
            case TemplateRowRef::Kind::Participant:
                if (owner.Row == SceneRowId::Kind::Participant && owner.Participant == ref.Participant &&
                    slots_[k].Text == &ParticipantText(owner) && SameName(slots_[k].List, ref.Section))
                    return k;
                break;
            }
        }
        return std::nullopt;
    }

    std::string& ParticipantText(const SceneRowId& owner) const {
        for (SceneSection& s : scene_.Sections)
            if (s.Number == owner.Section)
                return s.Participants[static_cast<size_t>(owner.Participant)].Text;
        throw QuorvaneError("The scene has no such row.");
    }

    void ExpandSlot(size_t k, TemplateExpander& expander) {
        pending_[k] = false;
        TextSlot& slot = slots_[k];
        scene_.DrawnPronouns.erase(slot.Key);
        if (!HasTemplate(*slot.Text))
            return;
        RandomSource random(DeriveSeed(seed_, slot.Key, kExpansionPurpose));
        const std::string entry = *slot.Text;
        expanding_[k] = true;
        current_.push_back(k);
        std::string text;
        try {
            text = expander.ExpandRow(entry, slot.Row, slot.List, random);
        } catch (...) {
            current_.pop_back();
            throw;
        }
        current_.pop_back();
        expanding_[k] = false;
        scene_.TemplateEntries[slot.Key] = entry;
        *slot.Text = std::move(text);
        if (drawnPronoun_[k] && !PronounOfTags(set_.Options.Pronouns, *slot.Tags))
            scene_.DrawnPronouns[slot.Key] = drawnPronoun_[k]->Name;
    }

    const TSetsRecord& set_;
    GenerationFiles& files_;
    DeckDealer& dealer_;
    Scene& scene_;
    uint32_t seed_;
    std::vector<TextSlot> slots_;
    std::vector<bool> pending_;
    std::vector<bool> expanding_;
    std::vector<const Pronoun*> drawnPronoun_ = std::vector<const Pronoun*>(slots_.size(), nullptr);
    std::vector<size_t> current_; // the slots being expanded, innermost last
    std::map<std::string, std::vector<Carrier>> carriers_;
    TemplateExpander expander_;
};

// One scene, drawn row by row in the order the report shows them. The order of the steps is
// the order of the draws, which every stored scene code relies on.
class SceneDrawing {
public:
    // expansionSeed: what the scene's template texts are expanded from; without one, a set
    // with templates takes it from random after every other draw.
    SceneDrawing(const SceneOptions& options, const TSetsRecord& set, RandomSource& random, bool hashing,
                 std::optional<uint32_t> expansionSeed, const DeckStart* decks = nullptr,
                 LockedRows locked = {})
        : options_(options), set_(set), random_(random),
          files_(hashing, set.Options.Weights, set.Options.Tags), rules_(set.Options), dealer_(set, decks),
          locked_(locked), sections_(options, set, random, files_, rules_, dealer_, locked_),
          expansionSeed_(expansionSeed) {}

    Scene Draw(const std::vector<std::string>& mainLeads) {
        // A locked row is in the scene before any other is drawn: every draw keeps the rules with it.
        for (const SceneLock& lock : locked_.All())
            rules_.Take(lock.Tags.value_or(""));
        Scene scene;
        scene.Recipe.Options = options_;
        scene.Tagged = set_.Options.Tags;
        scene.Labels = Labels();
        Drawn lead = LeadRow(mainLeads);
        scene.MainLead = std::move(lead.Text);
        scene.MainLeadTags = std::move(lead.Tags);
        scene.Sections = sections_.Draw();
        Drawn setting = SceneRow();
        scene.Setting = std::move(setting.Text);
        scene.SettingTags = std::move(setting.Tags);
        if (std::optional<Drawn> situation = SituationRow()) {
            scene.Situation = std::move(situation->Text);
            scene.SituationTags = std::move(situation->Tags);
        }
        scene.Count = CountRow(scene);
        if (set_.Options.Templates)
            SceneTemplates(set_, files_, dealer_, scene, ExpansionSeed()).Expand([](const TextSlot&) {
                return true;
            });
        Told(scene);
        if (files_.Hashing())
            scene.Recipe.ContentHash = ContentHash(mainLeads);
        return scene;
    }

    // Draws the row again in scene, keeping every other row.
    void ReDraw(Scene& scene, const SceneRowId& row, const std::vector<std::string>& mainLeads) {
        ReDrawTexts(scene, row, mainLeads);
        Told(scene);
    }

private:
    void ReDrawTexts(Scene& scene, const SceneRowId& row, const std::vector<std::string>& mainLeads) {
        if (!set_.Options.Templates) {
            ReDrawEntries(scene, row, mainLeads);
            return;
        }
        // The row is drawn again from the entries as drawn; every other text keeps its expansion.
        std::map<uint64_t, std::string> shown;
        for (const TextSlot& slot : TextSlots(scene))
            if (auto it = scene.TemplateEntries.find(slot.Key); it != scene.TemplateEntries.end()) {
                shown[slot.Key] = *slot.Text;
                *slot.Text = it->second;
            }
        // The re-rolled row's texts get new entries, and may be fewer or more than before.
        for (const TextSlot& slot : TextSlots(scene))
            if (Redraws(scene, row, slot))
                scene.TemplateEntries.erase(slot.Key);
        ReDrawEntries(scene, row, mainLeads);
        for (const TextSlot& slot : TextSlots(scene))
            if (Redraws(scene, row, slot))
                scene.TemplateEntries.erase(slot.Key);
            else if (auto it = shown.find(slot.Key); it != shown.end())
                *slot.Text = it->second;
        SceneTemplates(set_, files_, dealer_, scene, ExpansionSeed()).Expand([&](const TextSlot& slot) {
            return Redraws(scene, row, slot);
        });
    }

    // The notes of this draw, and where the decks stand after it.
    void Told(Scene& scene) {
        scene.Notes = rules_.Notes;
        scene.Notes.insert(scene.Notes.end(), dealer_.Notes.begin(), dealer_.Notes.end());
        if (dealer_.On())
            scene.DeckEnds = dealer_.Ends();
    }

private:
    uint32_t ExpansionSeed() {
        if (!expansionSeed_)
            expansionSeed_ = random_.Next();
        return *expansionSeed_;
    }

    // The rules hold the tags of every row the re-roll of row keeps.
    void TakeKeptRows(const Scene& scene, const SceneRowId& row) {
        rules_.Clear();
        if (!rules_.Active())
            return;
        auto redrawn = [&](SceneRowId::Kind kind) { return row.Row == kind; };
        if (!redrawn(SceneRowId::Kind::Lead))
            rules_.Take(scene.MainLeadTags);
        for (const SceneSection& s : scene.Sections)
            for (size_t j = 0; j < s.Participants.size(); ++j) {
                const bool mine =
                    (row.Row == SceneRowId::Kind::Section || row.Row == SceneRowId::Kind::Participant) &&
                    row.Section == s.Number &&
                    (row.Row == SceneRowId::Kind::Section || !scene.Harem() ||
                     static_cast<int32_t>(j) == row.Participant);
                if (mine)
                    continue;
                rules_.Take(s.Participants[j].Tags);
                rules_.Take(s.Participants[j].SituationTags);
            }
        if (!redrawn(SceneRowId::Kind::Scene))
            rules_.Take(scene.SettingTags);
        if (!redrawn(SceneRowId::Kind::Situation))
            rules_.Take(scene.SituationTags);
    }

    void ReDrawEntries(Scene& scene, const SceneRowId& row, const std::vector<std::string>& mainLeads) {
        TakeKeptRows(scene, row);
        switch (row.Row) {
        case SceneRowId::Kind::Lead:
            DrawOther(MainLeadList(mainLeads), scene.MainLead, scene.MainLeadTags, random_, rules_, kLeadRow);
            break;
        case SceneRowId::Kind::Scene:
            DrawOther(files_.List(set_.SituationFilename), scene.Setting, scene.SettingTags, random_, rules_,
                      kSettingRow);
            break;
        case SceneRowId::Kind::Situation: {
            std::string situation = scene.Situation.value_or("");
            DrawOther(files_.List(set_.SexFilename), situation, scene.SituationTags, random_, rules_,
                      kSituationRow);
            scene.Situation = situation;
            break;
        }
        case SceneRowId::Kind::Section:
        case SceneRowId::Kind::Participant:
            sections_.ReDraw(scene.Sections, row);
            break;
        }
        scene.Count = CountRow(scene);
    }

    SceneLabels Labels() const {
        SceneLabels labels;
        Own(labels.MainLead, set_.Options.LeadLabel);
        Own(labels.Situation, set_.Options.SituationLabel);
        Own(labels.Scene, set_.Options.SceneLabel);
        Own(labels.Count, set_.Options.CountLabel);
        return labels;
    }

    static void Own(std::string& label, const std::string& own) {
        if (!own.empty())
            label = own;
    }

    Drawn LeadRow(const std::vector<std::string>& mainLeads) {
        if (const SceneLock* lock = locked_.Row(SceneRowId::Kind::Lead))
            return {lock->Text, lock->Tags.value_or("")};
        if (set_.Options.Weights || set_.Options.Tags) {
            const DrawList leads = MainLeadList(mainLeads);
            if (options_.RandomMainLead)
                return DrawEntry(leads, random_, rules_, kLeadRow);
            if (options_.MainLeadIndex < 0 || static_cast<size_t>(options_.MainLeadIndex) >= mainLeads.size())
                throw ListIndexError(options_.MainLeadIndex);
            const auto k = static_cast<uint32_t>(options_.MainLeadIndex);
            rules_.Take(leads.TagsOf(k));
            return {std::string(leads.Text(k)), leads.Tags(k)};
        }
        const long long index = options_.RandomMainLead
                                    ? static_cast<long long>(random_.DrawIndex(Count(mainLeads)))
                                    : options_.MainLeadIndex;
        if (index < 0 || static_cast<size_t>(index) >= mainLeads.size())
            throw ListIndexError(index);
        return {mainLeads[static_cast<size_t>(index)], {}};
    }

    DrawList MainLeadList(const std::vector<std::string>& mainLeads) const {
        return DrawList(set_.MaleFilename, ListView(FormatListText(mainLeads)), set_.Options.Weights,
                        set_.Options.Tags);
    }

    // Written in every report.
    Drawn SceneRow() {
        if (const SceneLock* lock = locked_.Row(SceneRowId::Kind::Scene))
            return {lock->Text, lock->Tags.value_or("")};
        return DrawEntry(files_.List(set_.SituationFilename), random_, rules_, kSettingRow);
    }

    // One situation for the whole scene, unless there is none or each participant has its own.
    std::optional<Drawn> SituationRow() {
        if (!options_.GenerateSexual || options_.SexualForEach)
            return std::nullopt;
        if (const SceneLock* lock = locked_.Row(SceneRowId::Kind::Situation))
            return Drawn{lock->Text, lock->Tags.value_or("")};
        return DrawEntry(files_.List(set_.SexFilename), random_, rules_, kSituationRow);
    }

    // Sections of things, not people, leave the head count alone.
    long long CountRow(const Scene& scene) const {
        long long participants = 0;
        for (const SceneSection& s : scene.Sections)
            if (!set_.Options.NotPerson(s.Number))
                participants += static_cast<long long>(s.Participants.size());
        return participants + 1;
    }

    // What the scene was drawn from, in a fixed order whatever the draws: the main leads, each
    // ticked section's name, list and picture file, the situation list and the sexual list.
    uint32_t ContentHash(const std::vector<std::string>& mainLeads) {
        ContentHasher hasher;
        hasher.Add(static_cast<uint64_t>(mainLeads.size()));
        for (const std::string& lead : mainLeads)
            hasher.Add(lead);
        for (size_t i = 0; i < SectionsInPlay(options_); ++i) {
            if (!options_.SectionChecked[i])
                continue;
            hasher.Add(set_.SectionNames[i]);
            hasher.Add(files_.ListHash(set_.SectionFilenames[i]));
            const std::string pictures = set_.SectionFilenames[i] + kPictureFileExtension;
            if (FileExists(pictures))
                hasher.Add(ReadFileBytes(pictures));
            else
                hasher.Add(uint64_t{0});
        }
        hasher.Add(files_.ListHash(set_.SituationFilename));
        if (options_.GenerateSexual)
            hasher.Add(files_.ListHash(set_.SexFilename));
        // Only a set with options hashes them, so codes of sets without keep their hash.
        if (!set_.Options.IsDefault())
            for (const auto& [key, value] : HashedSetOptionValues(set_.Options)) {
                hasher.Add(key);
                hasher.Add(value);
            }
        // Templates may draw from any section and helper list: they are content too.
        if (set_.Options.Templates)
            for (size_t i = 0; static_cast<int32_t>(i) <= std::min(set_.NumberOfSets, kMaxSections - 1); ++i)
                if (i >= SectionsInPlay(options_) || !options_.SectionChecked[i]) {
                    hasher.Add(set_.SectionNames[i]);
                    hasher.Add(files_.ListHash(set_.SectionFilenames[i]));
                }
        if (!set_.HelperLists.empty()) {
            hasher.Add(std::string_view(kListsSection));
            for (const HelperList& h : set_.HelperLists) {
                hasher.Add(h.Name);
                hasher.Add(ExtractFileName(h.Filename));
                hasher.Add(files_.ListHash(h.Filename));
            }
        }
        return hasher.Short();
    }

    const SceneOptions& options_;
    const TSetsRecord& set_;
    RandomSource& random_;
    GenerationFiles files_;
    TagRules rules_;
    DeckDealer dealer_;
    LockedRows locked_;
    SectionRows sections_; // after files_, rules_, dealer_ and locked_, which it draws from
    std::optional<uint32_t> expansionSeed_;
};

} // namespace

SceneSet LoadSceneSet(const std::string& setsDir, const std::string& name) {
    const std::string definition = SetDefinitionPath(setsDir, name);
    if (!FileExists(definition))
        throw OpenError(definition);
    SceneSet set;
    set.Name = name;
    LoadSetResult loaded = LoadSet(setsDir, definition, set.Record);
    if (!loaded.HasMainLeads)
        throw OpenError(set.Record.MaleFilename); // no earlier set's main leads to fall back on
    set.MainLeads = std::move(loaded.MainLeads);
    return set;
}

Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed) {
    return DrawScene(set, options, seed, {}, DeckStart{seed, {}});
}

Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed,
                const std::vector<SceneLock>& locks) {
    return DrawScene(set, options, seed, locks, DeckStart{seed, {}});
}

Scene DrawScene(const SceneSet& set, const SceneOptions& options, uint32_t seed,
                const std::vector<SceneLock>& givenLocks, const DeckStart& decks) {
    // Only a set with tags has tags to keep; its locks then all hold theirs, so that the code
    // tells the scene's way of drawing by its layout. Other sets draw and code as they always did.
    std::vector<SceneLock> locks = givenLocks;
    const bool tagged =
        set.Record.Options.Tags &&
        std::any_of(locks.begin(), locks.end(), [](const SceneLock& l) { return l.Tags.has_value(); });
    for (SceneLock& lock : locks)
        lock.Tags = tagged ? std::optional<std::string>(lock.Tags.value_or("")) : std::nullopt;
    RandomSource random(seed);
    Scene scene = SceneDrawing(options, set.Record, random, true, seed, &decks,
                               tagged ? LockedRows(&locks) : LockedRows())
                      .Draw(set.MainLeads);
    scene.Recipe.SetName = set.Name;
    scene.Recipe.Seed = seed;
    if (set.Record.Options.HasDecks()) {
        scene.Recipe.Dealt = true;
        scene.Recipe.DeckSeed = decks.Seed;
        for (const DeckPosition& d : decks.Positions)
            if (d.Position > 0)
                scene.Recipe.Decks.push_back(d);
        std::sort(scene.Recipe.Decks.begin(), scene.Recipe.Decks.end(),
                  [](const DeckPosition& a, const DeckPosition& b) { return a.Deck < b.Deck; });
    }
    if (locks.empty())
        return scene;
    scene.Recipe.Locks = locks;
    if (tagged)
        return scene;
    for (const SceneLock& lock : locks) {
        if (!HasRow(scene, lock.Row))
            continue;
        switch (lock.Row.Row) {
        case SceneRowId::Kind::Lead:
            scene.MainLead = lock.Text;
            break;
        case SceneRowId::Kind::Scene:
            scene.Setting = lock.Text;
            break;
        case SceneRowId::Kind::Situation:
            scene.Situation = lock.Text;
            break;
        case SceneRowId::Kind::Section:
        case SceneRowId::Kind::Participant:
            for (SceneSection& s : scene.Sections) {
                const auto j = static_cast<size_t>(std::max(lock.Row.Participant, 0));
                if (s.Number != lock.Row.Section || j >= s.Participants.size())
                    continue;
                SceneParticipant& p = s.Participants[j];
                p.Text = lock.Text;
                p.Picture =
                    FindSectionPicture(set.Record.SectionFilenames[static_cast<size_t>(s.Number)], lock.Text);
            }
            break;
        }
    }
    return scene;
}

std::vector<SceneLock> LocksOf(const Scene& scene, const std::vector<SceneRowId>& rows) {
    std::vector<SceneLock> locks;
    // A row whose pronoun came from its expansion keeps it as a tag of its own.
    auto tags = [&](const std::string& t, uint64_t key) -> std::optional<std::string> {
        if (!scene.Tagged)
            return std::nullopt;
        const auto drawn = scene.DrawnPronouns.find(key);
        if (drawn == scene.DrawnPronouns.end())
            return t;
        return (t.empty() ? "#" : t + " #") + drawn->second;
    };
    for (const SceneRowId& row : rows) {
        switch (row.Row) {
        case SceneRowId::Kind::Lead:
            locks.push_back({row, scene.MainLead, tags(scene.MainLeadTags, SlotKey(1, 0, 0))});
            break;
        case SceneRowId::Kind::Scene:
            locks.push_back({row, scene.Setting, tags(scene.SettingTags, SlotKey(2, 0, 0))});
            break;
        case SceneRowId::Kind::Situation:
            if (scene.Situation)
                locks.push_back({row, *scene.Situation, tags(scene.SituationTags, SlotKey(3, 0, 0))});
            break;
        case SceneRowId::Kind::Section:
        case SceneRowId::Kind::Participant:
            for (const SceneSection& s : scene.Sections) {
                if (s.Number != row.Section)
                    continue;
                for (size_t j = 0; j < s.Participants.size(); ++j)
                    if (row.Row == SceneRowId::Kind::Section || static_cast<int32_t>(j) == row.Participant)
                        locks.push_back(
                            {SceneRowId::OneParticipant(s.Number, static_cast<int32_t>(j)),
                             s.Participants[j].Text,
                             tags(s.Participants[j].Tags, SlotKey(4, s.Number, static_cast<int32_t>(j)))});
            }
            break;
        }
    }
    return locks;
}

Scene DrawSceneFrom(const SceneOptions& options, const TSetsRecord& set,
                    const std::vector<std::string>& mainLeads, RandomSource& random) {
    // Only a scene with a code needs the hash of its content.
    return SceneDrawing(options, set, random, false, std::nullopt).Draw(mainLeads);
}

uint32_t SceneSeed(uint32_t runSeed, uint64_t n) {
    return n == 0 ? runSeed : DeriveSeed(runSeed, n, 0x5CE4E5EEDull);
}

uint32_t DeckSeed(uint32_t runSeed, uint64_t shuffle) {
    return DeriveSeed(runSeed, shuffle, kDeckPurpose);
}

uint32_t ReRollSeed(uint32_t sceneSeed, uint64_t r) {
    return DeriveSeed(sceneSeed, r, 0x4E4011ull);
}

std::vector<SceneRowId> SceneRows(const Scene& scene) {
    std::vector<SceneRowId> rows = {SceneRowId::Lead()};
    for (const SceneSection& s : scene.Sections) {
        rows.push_back(SceneRowId::WholeSection(s.Number));
        for (size_t j = 0; j < s.Participants.size(); ++j)
            rows.push_back(SceneRowId::OneParticipant(s.Number, static_cast<int32_t>(j)));
    }
    rows.push_back(SceneRowId::SceneRow());
    if (scene.Situation)
        rows.push_back(SceneRowId::Situation());
    return rows;
}

bool HasRow(const Scene& scene, const SceneRowId& row) {
    const std::vector<SceneRowId> rows = SceneRows(scene);
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

Scene ReRollScene(const SceneSet& set, const Scene& scene, const SceneRowId& row) {
    if (!HasRow(scene, row))
        throw QuorvaneError("The scene has no such row to draw again.");
    Scene result = scene;
    result.Recipe.ReRolls.push_back(row);
    const uint32_t seed = ReRollSeed(scene.Recipe.Seed, result.Recipe.ReRolls.size());
    RandomSource random(seed);
    // A deck row dealt again takes the next card from where the scene left its decks.
    const DeckStart decks{scene.Recipe.DeckSeed, scene.DeckEnds};
    SceneDrawing(result.Recipe.Options, set.Record, random, false, seed,
                 scene.Recipe.Dealt ? &decks : nullptr)
        .ReDraw(result, row, set.MainLeads);
    return result;
}

Scene ReplayScene(const SceneSet& set, const SceneRecipe& recipe) {
    SceneOptions options = recipe.Options;
    const auto sections = static_cast<size_t>(std::max(set.Record.NumberOfSets + 1, 0));
    if (options.SectionChecked.size() > sections)
        options.SectionChecked.resize(sections);
    const DeckStart decks =
        recipe.Dealt ? DeckStart{recipe.DeckSeed, recipe.Decks} : DeckStart{recipe.Seed, {}};
    Scene scene = DrawScene(set, options, recipe.Seed, recipe.Locks, decks);
    for (const SceneRowId& row : recipe.ReRolls) {
        if (HasRow(scene, row))
            scene = ReRollScene(set, scene, row);
        else
            scene.Recipe.ReRolls.push_back(row);
    }
    return scene;
}

} // namespace quorvane
