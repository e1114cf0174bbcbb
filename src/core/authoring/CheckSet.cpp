// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/CheckSet.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/setstore/EntryTags.h"
#include "core/setstore/SetContentsLoad.h"
#include "core/setstore/SetOptions.h"
#include "core/setstore/Template.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace quorvane {

namespace {

// One list of the set as the checks see it, and a node of the graph that the loop search walks.
// Entries points into the SetContents it was built from, so that set must outlive it. Draws and
// FirstLineTo start empty and are filled by CheckSetContents.
struct CheckedList {
    std::string Name;
    // Null for a helper list that has no loaded entries; each loop over entries has to test for
    // it.
    const std::vector<std::string>* Entries = nullptr;
    bool Drawable = false;            // a section or helper list: {{Name}} draws from it
    std::vector<size_t> Draws;        // the lists its entries draw from
    // Parallel to Draws: both grow together, and a list drawn from several times is recorded once.
    std::vector<int32_t> FirstLineTo; // the first line drawing from each of Draws
};

// Builds the lists in the order in which problems are reported: three detail lists, then the
// sections, then the helper lists. CheckRulesAndDecks works out section numbers from these
// positions, so the order must not change. With NumberOfSets 1 the sections are at 3 and 4 and the
// helper lists start at 5.
std::vector<CheckedList> Lists(const SetContents& set) {
    std::vector<CheckedList> lists;
    for (size_t d = 0; d < 3; ++d)
        lists.push_back({kDetailListNames[d], &set.DetailLists[d], false, {}, {}});
    // NumberOfSets is the highest section index, not a count: 0 means one section and -1 none. The
    // upper bound keeps a larger number from reading past the section arrays.
    for (int32_t i = 0; i <= std::min(set.NumberOfSets, kMaxSections - 1); ++i)
        lists.push_back({set.SectionNames[static_cast<size_t>(i)],
                         &set.SectionLists[static_cast<size_t>(i)],
                         true,
                         {},
                         {}});
    for (size_t h = 0; h < set.HelperLists.size(); ++h)
        lists.push_back({set.HelperLists[h].Name,
                         h < set.HelperEntries.size() ? &set.HelperEntries[h] : nullptr,
                         true,
                         {},
                         {}});
    return lists;
}

// The first match wins, so a section hides a helper list of the same name. Detail lists are not
// Drawable and are passed over, which means no template can draw from one.
std::optional<size_t> FindList(const std::vector<CheckedList>& lists, std::string_view name) {
    for (size_t k = 0; k < lists.size(); ++k)
        if (lists[k].Drawable && SameName(lists[k].Name, name))
            return k;
    return std::nullopt;
}

// Whether some entry of a drawable list carries the tag.
bool AnyCarries(const std::vector<CheckedList>& lists, std::string_view tag) {
    for (const CheckedList& list : lists)
        if (list.Drawable && list.Entries)
            for (const std::string& e : *list.Entries)
                if (HasTag(SplitTags(e).Tags, tag))
                    return true;
    return false;
}

// Whether the entries of list can give a row its pronoun: one has a pronoun tag, or is a
// template whose draws may.
bool GivesPronoun(const SetContents& set, const std::vector<std::string>& list) {
    // Leans towards true: a template counts without its draws being followed. The caller can then
    // say "always reads as they" without being wrong about a row that gets its pronoun from
    // another list.
    for (const std::string& e : list) {
        const TaggedEntry t = SplitTags(e);
        if (PronounOfTags(set.Options.Pronouns, t.Tags) || HasTemplate(t.Text))
            return true;
    }
    return false;
}

// The list a row reference's row is drawn from.
const std::vector<std::string>* RowList(const SetContents& set, const TemplateRowRef& ref) {
    // The three fixed rows map straight to their detail lists. A participant leaves the switch and
    // is looked up by section name; null means that no section has that name.
    switch (ref.Row) {
    case TemplateRowRef::Kind::Lead:
        return &set.DetailLists[0];
    case TemplateRowRef::Kind::Situation:
        return &set.DetailLists[1];
    case TemplateRowRef::Kind::Scene:
        return &set.DetailLists[2];
    case TemplateRowRef::Kind::Participant:
        break;
    }
    for (int32_t i = 0; i <= std::min(set.NumberOfSets, kMaxSections - 1); ++i)
        if (SameName(set.SectionNames[static_cast<size_t>(i)], ref.Section))
            return &set.SectionLists[static_cast<size_t>(i)];
    return nullptr;
}

// Helper lists do not count here, unlike in FindList, because a participant reference names a
// section.
bool IsSection(const SetContents& set, std::string_view name) {
    for (int32_t i = 0; i <= std::min(set.NumberOfSets, kMaxSections - 1); ++i)
        if (SameName(set.SectionNames[static_cast<size_t>(i)], name))
            return true;
    return false;
}

// What stands in the way of the set's Exclude rules and decks: a tag no entry carries, a list
// of DeckLists that is not there, a deck with fewer entries than one scene takes from it.
void CheckRulesAndDecks(const SetContents& set, const std::vector<CheckedList>& lists,
                        std::vector<SetProblem>& problems) {
    // Runs for sets without templates too, since rules and decks do not depend on them. Problems
    // come in the order rules, deck names, deck sizes.
    const SetOptions& o = set.Options;
    // A tag named by several rules is reported once, with the first rule that names it.
    std::vector<std::string> reported;
    for (const auto& [a, b] : o.Exclude)
        for (const std::string& tag : {a, b}) {
            // Detail lists are searched as well, unlike in AnyCarries. Without the Tags option
            // carried stays false, so each tag is reported, with the message that blames the
            // option.
            bool carried = false;
            for (const CheckedList& list : lists)
                for (size_t n = 0; list.Entries && n < list.Entries->size() && !carried; ++n)
                    carried = o.Tags && HasTag(SplitTags((*list.Entries)[n]).Tags, tag);
            if (carried || std::find(reported.begin(), reported.end(), tag) != reported.end())
                continue;
            reported.push_back(tag);
            problems.push_back({kOptionsSection, 0,
                                "Exclude=" + a + ":" + b + " names the tag #" + tag +
                                    ", which no entry of the set " +
                                    (o.Tags ? "carries" : "can carry without Tags=1")});
        }
    // Only helper lists are looked at: a section's name in DeckLists is reported as unknown.
    for (const std::string& name : o.DeckLists)
        if (std::none_of(set.HelperLists.begin(), set.HelperLists.end(),
                         [&](const HelperList& h) { return SameName(h.Name, name); }))
            problems.push_back(
                {kOptionsSection, 0, "DeckLists names \"" + name + "\", which is no list of [Lists]"});
    for (const CheckedList& list : lists) {
        if (!list.Drawable || !list.Entries)
            continue;
        // The section number follows from the element's place in the vector, which is why the loop
        // takes list by reference. Detail lists were skipped above, so element 3 exists here. With
        // NumberOfSets 1, element 4 is section 1, while element 5 gives 2 and is a helper list.
        const auto section = static_cast<int32_t>(&list - &lists[3]);
        const bool isSection = section >= 0 && section <= set.NumberOfSets;
        const bool deck = isSection
                              ? o.Deck(section)
                              : std::any_of(o.DeckLists.begin(), o.DeckLists.end(),
                                            [&](const std::string& n) { return SameName(n, list.Name); });
        if (!deck)
            continue;
        // One scene takes one entry of a section, or as many as a template's {{Name:N}} asks for.
        size_t needs = 1;
        // Every list's templates are searched, as any of them may refer to this section. Only the
        // highest participant counts, not the sum: Participant is counted from 0, so references to
        // 0 and 2 make needs 3.
        if (isSection && o.Templates)
            for (const CheckedList& other : lists)
                for (size_t n = 0; other.Entries && n < other.Entries->size(); ++n) {
                    const std::string_view entry = SplitEntry((*other.Entries)[n], o.Weights, o.Tags).Text;
                    if (!HasTemplate(entry))
                        continue;
                    for (const TemplatePart& part : ParseTemplate(entry, o.Weights, o.Tags).Parts)
                        if (part.What == TemplatePart::Kind::Row &&
                            part.Ref.Row == TemplateRowRef::Kind::Participant &&
                            SameName(part.Ref.Section, list.Name))
                            needs = std::max(needs, static_cast<size_t>(part.Ref.Participant) + 1);
                }
        // The distinct texts the deck can deal. Empty entries, repeated texts and, with Weights
        // on, entries of weight 0 do not count: "a", "a" and an empty line give one text, too few
        // when needs is 2.
        std::vector<std::string_view> texts;
        for (const std::string& e : *list.Entries) {
            const WeightedEntry w = SplitEntry(e, o.Weights, o.Tags);
            if (!w.Text.empty() && (!o.Weights || w.Weight > 0) &&
                std::find(texts.begin(), texts.end(), w.Text) == texts.end())
                texts.push_back(w.Text);
        }
        if (texts.size() < needs)
            problems.push_back({list.Name, 0,
                                "its deck has " + std::to_string(texts.size()) + " entr" +
                                    (texts.size() == 1 ? "y" : "ies") + " to deal, fewer than the " +
                                    std::to_string(needs) + " one scene takes"});
    }
}

} // namespace

// Works in two passes. The first parses the entries, reports problems line by line and records
// which list draws from which; the second walks those records for loops and depth. The second
// therefore depends on the first having gone through all lists.
std::vector<SetProblem> CheckSetContents(const SetContents& set) {
    std::vector<SetProblem> problems;
    std::vector<CheckedList> lists = Lists(set);
    // Braces are plain text in such a set, so only the rules and decks are left to check.
    if (!set.Options.Templates) {
        CheckRulesAndDecks(set, lists, problems);
        return problems;
    }
    // Taken by non-const reference because Draws and FirstLineTo are filled in on the way.
    for (CheckedList& list : lists) {
        if (!list.Entries)
            continue;
        for (size_t n = 0; n < list.Entries->size(); ++n) {
            const std::string& raw = (*list.Entries)[n];
            // Weight and tags are split off first, so that only the text is parsed as a template.
            const std::string_view entry = SplitEntry(raw, set.Options.Weights, set.Options.Tags).Text;
            if (!HasTemplate(entry))
                continue;
            const auto line = static_cast<int32_t>(n + 1);
            auto report = [&](std::string message) {
                problems.push_back({list.Name, line, std::move(message)});
            };
            // A parse problem does not end the work on the entry: the parts that were returned are
            // still checked, so one line can give several problems.
            const ParsedTemplate parsed = ParseTemplate(entry, set.Options.Weights, set.Options.Tags);
            if (!parsed.Problem.empty())
                report(parsed.Problem);
            for (const TemplatePart& part : parsed.Parts) {
                if (part.What == TemplatePart::Kind::Draw) {
                    // A name that is found becomes an edge of the graph. Later draws from the same
                    // list add nothing, so a loop is reported at the first line that causes it.
                    const std::optional<size_t> to = FindList(lists, part.Text);
                    if (!to)
                        report("unknown list \"" + part.Text + "\"");
                    else if (std::find(list.Draws.begin(), list.Draws.end(), *to) == list.Draws.end()) {
                        list.Draws.push_back(*to);
                        list.FirstLineTo.push_back(line);
                    }
                } else if (part.What == TemplatePart::Kind::Choice && set.Options.Weights &&
                           std::all_of(part.Options.begin(), part.Options.end(),
                                       [](const TemplatePart::Option& o) { return o.Weight == 0; })) {
                    report("every choice of \"{{" + part.Text + "}}\" has the weight 0");
                } else if (part.What == TemplatePart::Kind::TagDraw) {
                    if (!AnyCarries(lists, part.Text))
                        report("no entry of the set has the tag #" + part.Text + " that \"{{#" + part.Text +
                               "}}\" draws from");
                } else if (part.What == TemplatePart::Kind::Row && part.Ref.PronounForm >= 0) {
                    // Null means an unknown section. A DefaultPronoun silences the other report,
                    // since the row then has a pronoun to fall back on.
                    const std::vector<std::string>* rows = RowList(set, part.Ref);
                    if (!rows)
                        report("unknown section \"" + part.Ref.Section + "\" in \"{{" + part.Text + "}}\"");
                    else if (set.Options.DefaultPronoun.empty() && !GivesPronoun(set, *rows))
                        report("\"{{" + part.Text +
                               "}}\" always reads as \"they\": no entry of its row has a "
                               "pronoun tag and the set has no DefaultPronoun");
                } else if (part.What == TemplatePart::Kind::Row) {
                    // Lead and Scene references pass without a report. A participant is reported
                    // even when its section exists, because a scene may lack the section or have
                    // too few participants.
                    if (part.Ref.Row == TemplateRowRef::Kind::Situation)
                        report("{{Situation}} reads as empty text in a scene without a sexual situation row");
                    else if (part.Ref.Row == TemplateRowRef::Kind::Participant &&
                             !IsSection(set, part.Ref.Section))
                        report("unknown section \"" + part.Ref.Section + "\" in \"{{" + part.Text + "}}\"");
                    else if (part.Ref.Row == TemplateRowRef::Kind::Participant)
                        report("\"{{" + part.Text + "}}\" reads as empty text in a scene without section \"" +
                               part.Ref.Section + "\" or with fewer than " +
                               std::to_string(part.Ref.Participant + 1) + " of its participants");
                }
            }
        }
    }
    // Loops and nesting: the longest way from each list, through the lists it draws from.
    std::vector<int> state(lists.size(), 0); // 0 not seen, 1 on the way, 2 done
    // The number of lists on the longest way down, the list itself included. If A draws from B and
    // B from C, then C has 1, B 2 and A 3.
    std::vector<int> depth(lists.size(), 1);
    std::vector<size_t> way;
    // Marks the list a loop closes on, so that a second way back to it gives no second report.
    std::vector<bool> looped(lists.size(), false);
    // Depth-first search; a std::function because the lambda calls itself. way holds the lists
    // from the starting one to the current one, the same lists whose state is 1.
    std::function<void(size_t)> visit = [&](size_t k) {
        state[k] = 1;
        way.push_back(k);
        for (size_t d = 0; d < lists[k].Draws.size(); ++d) {
            const size_t to = lists[k].Draws[d];
            // The target is still on the way, so this draw closes a loop. If A draws from B and B
            // from A, the search from A reports "loop: A -> B -> A" at B's line that draws from A.
            if (state[to] == 1) {
                const auto from = std::find(way.begin(), way.end(), to);
                if (!looped[to]) {
                    std::string names;
                    for (auto it = from; it != way.end(); ++it)
                        names += lists[*it].Name + " -> ";
                    problems.push_back(
                        {lists[k].Name, lists[k].FirstLineTo[d], "loop: " + names + lists[to].Name});
                    looped[to] = true;
                }
                // The target's depth is not final yet, so a draw that closes a loop adds nothing
                // to this list's depth.
                continue;
            }
            if (state[to] == 0)
                visit(to);
            // The target is done by now, either earlier or through the call just above, so its
            // depth can be used.
            depth[k] = std::max(depth[k], depth[to] + 1);
        }
        way.pop_back();
        state[k] = 2;
    };
    // Started from each list not yet seen, so that lists nobody draws from, such as the detail
    // lists, are covered too.
    for (size_t k = 0; k < lists.size(); ++k)
        if (state[k] == 0)
            visit(k);
    // A detail list is where drawing starts and is not itself drawn from, so it may be one deeper
    // than a drawable list. The line given is the list's first draw, which need not be the one
    // that leads too deep.
    for (size_t k = 0; k < lists.size(); ++k)
        if (depth[k] > kTemplateDepthLimit + (lists[k].Drawable ? 0 : 1))
            problems.push_back(
                {lists[k].Name, lists[k].FirstLineTo.empty() ? 0 : lists[k].FirstLineTo.front(),
                 "its templates nest deeper than " + std::to_string(kTemplateDepthLimit) + " lists"});
    CheckRulesAndDecks(set, lists, problems);
    return problems;
}

// File problems come first, sections before helper lists, followed by the problems of the
// contents. An unreadable list does not stop the check of the rest.
std::vector<SetProblem> CheckSavedSet(const std::string& setsDir, const std::string& definitionPath) {
    std::vector<int> unread;
    const SetContents set = LoadSetContents(setsDir, definitionPath, &unread);
    std::vector<SetProblem> problems;
    for (const int i : unread)
        problems.push_back({set.SectionNames[static_cast<size_t>(i)], 0,
                            "cannot read \"" + set.SectionFilenames[static_cast<size_t>(i)] + "\""});
    // Loading reports unread sections by index; helper lists are instead tested here by whether
    // their file exists.
    for (const HelperList& h : set.HelperLists)
        if (!FileExists(h.Filename))
            problems.push_back({h.Name, 0, "cannot read \"" + h.Filename + "\""});
    std::vector<SetProblem> templates = CheckSetContents(set);
    problems.insert(problems.end(), templates.begin(), templates.end());
    return problems;
}

// Parses the tag as if it were a whole entry and returns the first problem. It looks at names and
// syntax only: loops, depth, pronouns and references that may read as empty are left to
// CheckSetContents.
std::string TagProblem(const SetContents& set, std::string_view tag) {
    const ParsedTemplate parsed = ParseTemplate(tag, set.Options.Weights, set.Options.Tags);
    if (!parsed.Problem.empty())
        return parsed.Problem;
    const std::vector<CheckedList> lists = Lists(set);
    for (const TemplatePart& part : parsed.Parts) {
        if (part.What == TemplatePart::Kind::TagDraw && !AnyCarries(lists, part.Text))
            return "no entry of this set has the tag #" + part.Text;
        if (part.What == TemplatePart::Kind::Draw && !FindList(lists, part.Text))
            return "no list named \"" + part.Text + "\" in this set";
        // PronounForm is not looked at, so a participant's pronoun reference gets the same section
        // check.
        if (part.What == TemplatePart::Kind::Row && part.Ref.Row == TemplateRowRef::Kind::Participant &&
            !IsSection(set, part.Ref.Section))
            return "no section named \"" + part.Ref.Section + "\" in this set";
    }
    return {};
}

std::string FormatSetProblem(const SetProblem& problem) {
    return problem.List + ":" + std::to_string(problem.Line) + ": " + problem.Message;
}

} // namespace quorvane
