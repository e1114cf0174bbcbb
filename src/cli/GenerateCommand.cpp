// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/InstallationOption.h"
#include "cli/StandardStreams.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/scene/SearchHost.h"
#include "core/session/SceneSession.h"
#include "core/session/WindowSettings.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::cli {

namespace {

struct GenerateArgs {
    std::string Set;
    std::string Dir;
    std::string Sections;
    uint64_t Harem = 0;
    bool InTotal = false;
    uint64_t Lead = 0;
    bool RandomLead = false;
    bool NoSexual = false;
    bool SexualForEach = false;
    bool NoSetting = false;
    bool NoTableColors = false;
    bool NoItemColors = false;
    uint64_t Seed = 0;
    uint64_t Count = 1;
    std::string Output;
    std::string SearchHost;
    std::string Format = "html";
    bool Json = false;
    std::string Code;
    std::vector<std::string> ReRolls;
    std::vector<std::string> Keeps;
    // These tell whether an option was given, which its value cannot: --lead 0 and --seed 0 equal
    // the defaults above. The parser owns the options, and AddGenerateCommand sets the pointers
    // before the callback can run.
    CLI::Option* HaremOption = nullptr;
    CLI::Option* LeadOption = nullptr;
    CLI::Option* SeedOption = nullptr;
    CLI::Option* OutputOption = nullptr;
    CLI::Option* SearchHostOption = nullptr;
    CLI::Option* CodeOption = nullptr;
};

// Plain decimal digits only, so that "010" is ten and "0x10" is refused (the parser would
// otherwise read C-style octal and hexadecimal); as a transform it drops leading zeros
// before the conversion.
CLI::Validator DecimalInRange(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& input) -> std::string {
            // Kept for the messages, since input is edited in place and the user should see the
            // number as typed.
            const std::string given = input;
            if (input.empty() || input.find_first_not_of("0123456789") != std::string::npos)
                return "Value " + given + " is not a decimal number";
            // One digit must remain. For "000" the search finds nothing and the size limit gives
            // 2, which leaves "0"; for "010" one zero goes and "10" is left.
            input.erase(0, std::min(input.find_first_not_of('0'), input.size() - 1));
            // The largest 64-bit value has 20 digits, so with the leading zeros gone anything
            // longer is out of range.
            const bool tooLong = input.size() > 20;
            uint64_t value = 0;
            for (const char c : input) {
                const auto digit = static_cast<uint64_t>(c - '0');
                // Tested before multiplying, so value never wraps. For 18446744073709551615 the
                // last step compares 1844674407370955161 with (UINT64_MAX - 5) / 10, which is
                // equal, and passes; with a final 6 the limit is one lower and the number is
                // refused.
                if (tooLong || value > (UINT64_MAX - digit) / 10)
                    return "Value " + given + " not in range " + std::to_string(min) + " to " +
                           std::to_string(max);
                value = value * 10 + digit;
            }
            if (value < min || value > max)
                return "Value " + given + " not in range " + std::to_string(min) + " to " +
                       std::to_string(max);
            // An empty string tells the parser that the value is accepted; the edited input then
            // goes on to the conversion.
            return {};
        },
        "", "DecimalInRange");
}

// "all", or comma-separated section numbers and names; checked against the set once it is
// loaded.
std::string CheckSectionsSyntax(std::string& input) {
    // This runs during parsing, before the set is known, so it looks at the form alone.
    if (AsciiLowerCopy(input) == "all")
        return {};
    size_t start = 0;
    while (true) {
        const size_t comma = input.find(',', start);
        // Empty items are refused wherever they stand: "0,,2" fails at the second item, and "0,"
        // at the last, where start equals the length and substr gives an empty string. An empty
        // list fails the same way.
        if (input.substr(start, comma == std::string::npos ? std::string::npos : comma - start).empty())
            return "\"" + input +
                   "\" is neither \"all\" nor a comma-separated list of section numbers and names";
        if (comma == std::string::npos)
            return {};
        start = comma + 1;
    }
}

bool IsNumber(std::string_view text) {
    // Nine digits at most fit an unsigned long and an int32_t on every platform, so the std::stoul
    // calls on such text cannot overflow. A longer run of digits is treated as a name.
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Returns a view into the caller's text, so that text must outlive the result. Only spaces are
// cut, not tabs.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The sections whose name equals item ignoring letter case; blanks around item count only
// when no name has them.
std::vector<size_t> SectionsNamed(std::string_view item, const std::vector<std::string>& names) {
    // The second round runs only if the first found nothing. In "0, Rivals" the item " Rivals"
    // matches a section "Rivals" unless some section's name really begins with the blank. All
    // matches are returned, because names may repeat: TickedSections ticks each of them, while
    // ParseRow refuses more than one.
    for (const std::string_view wanted : {item, TrimBlanks(item)}) {
        std::vector<size_t> found;
        for (size_t i = 0; i < names.size(); ++i)
            if (CompareEntries(names[i], std::string(wanted)) == 0)
                found.push_back(i);
        if (!found.empty())
            return found;
    }
    return {};
}

std::string SectionCount(size_t count) {
    return "the set has " + std::to_string(count) + " section" + (count == 1 ? "" : "s") +
           (count == 0 ? "" : ", numbered from 0");
}

std::vector<bool> TickedSections(const std::string& spec, const std::vector<std::string>& names) {
    std::vector<bool> ticked(names.size(), false);
    // Without --sections the text is empty and no section is ticked; an empty list typed by the
    // user was already refused by CheckSectionsSyntax.
    if (spec.empty())
        return ticked;
    if (AsciiLowerCopy(spec) == "all")
        return std::vector<bool>(names.size(), true);
    size_t start = 0;
    // The last item ends at the text's size, which moves start one past it and ends the loop.
    // "0,Rivals" gives the items at 0 and 2, then start is 9 with a size of 8.
    while (start <= spec.size()) {
        size_t comma = spec.find(',', start);
        if (comma == std::string::npos)
            comma = spec.size();
        const std::string item = spec.substr(start, comma - start);
        // Numbers go before names, so a section whose name is a short number such as "7" is ticked
        // by its position, not by that name.
        if (IsNumber(item)) {
            const unsigned long index = std::stoul(item);
            // Positions count from 0: with three sections, 2 is the last one and 3 is refused. The
            // parser's own error type is used because this is still a mistake in the options,
            // though it shows only once the set is loaded.
            if (index >= names.size())
                throw CLI::ValidationError("--sections", "section " + item + " does not exist; " +
                                                             SectionCount(names.size()));
            ticked[index] = true;
        } else {
            const std::vector<size_t> found = SectionsNamed(item, names);
            if (found.empty())
                throw CLI::ValidationError("--sections", "the set has no section named \"" + item +
                                                             "\" (see quorvane-cli sections --set NAME)");
            for (const size_t i : found)
                ticked[i] = true;
        }
        start = comma + 1;
    }
    return ticked;
}

// lead, scene, situation, a section's name or number, or SECTION:K for its participant K (from 1).
// The set's own labels of those rows (a set that calls its lead "Protagonist") name them too.
SceneRowId ParseRow(const std::string& text, const Scene& scene, const std::string& option = "--reroll") {
    const std::string lower = AsciiLowerCopy(text);
    // A label may hold markup, so its plain text is compared, ignoring letter case and blanks
    // around the typed text.
    auto labelled = [&](const std::string& label) {
        return CompareEntries(MarkupToText(label), std::string(TrimBlanks(text))) == 0;
    };
    // The fixed words and the set's labels are tried before section names. A section that is
    // itself called "Scene" can therefore be reached by its number only.
    if (lower == "lead" || labelled(scene.Labels.MainLead))
        return SceneRowId::Lead();
    if (lower == "scene" || labelled(scene.Labels.Scene))
        return SceneRowId::SceneRow();
    if (lower == "situation" || labelled(scene.Labels.Situation)) {
        if (!scene.Situation)
            throw CLI::ValidationError(option, "the scene has no situation row to draw again");
        return SceneRowId::Situation();
    }
    std::string section = text;
    // Stays -1 when the text names a whole section.
    int32_t participant = -1;
    const size_t colon = text.rfind(':');
    // Only a number after the last colon counts as a participant, so a section name may hold
    // colons: "Team: A" stays whole, and "Team: A:2" means participant 2 of "Team: A".
    if (colon != std::string::npos && IsNumber(text.substr(colon + 1))) {
        section = text.substr(0, colon);
        // Users count participants from 1 and the scene from 0, so "Suspects:2" gives 1.
        participant = static_cast<int32_t>(std::stoul(text.substr(colon + 1))) - 1;
    }
    const SceneSection* found = nullptr;
    if (IsNumber(section)) {
        // Compared with the section's own Number, not its place in this list, because the scene
        // need not hold every section of the set.
        for (const SceneSection& s : scene.Sections)
            if (static_cast<unsigned long>(s.Number) == std::stoul(section))
                found = &s;
    } else {
        std::vector<std::string> names;
        for (const SceneSection& s : scene.Sections)
            names.push_back(s.Name);
        const std::vector<size_t> named = SectionsNamed(section, names);
        // A row must be a single one, so a repeated name is refused here instead of picking the
        // first match.
        if (named.size() > 1)
            throw CLI::ValidationError(option, "more than one section of the scene is named \"" + section +
                                                   "\"; give its number instead");
        if (!named.empty())
            found = &scene.Sections[named.front()];
    }
    if (!found)
        throw CLI::ValidationError(
            option, "\"" + text +
                        "\" is no row of this scene: give lead, scene, situation (or the set's own "
                        "labels of these rows), the name or number of a section in the "
                        "scene, or SECTION:K");
    if (participant < 0)
        return SceneRowId::WholeSection(found->Number);
    // With three participants the highest index is 2, so "Suspects:4", which gives 3, is refused.
    if (static_cast<size_t>(participant) >= found->Participants.size())
        throw CLI::ValidationError(option, "section \"" + found->Name + "\" has " +
                                               std::to_string(found->Participants.size()) +
                                               " participant(s) in this scene, numbered from 1");
    return SceneRowId::OneParticipant(found->Number, participant);
}

SceneFormat FormatOf(const std::string& name) {
    if (name == "text")
        return SceneFormat::Text;
    if (name == "markdown")
        return SceneFormat::Markdown;
    // Html is left over for "html" alone, since the check on --format lets no other word through
    // and the default is "html".
    return SceneFormat::Html;
}

// Writes to standard output as each scene is drawn, or collects for the output file.
class Output {
public:
    Output(bool toFile, SceneFormat format) : toFile_(toFile), format_(format) {}

    // Takes the lines gathered so far and empties them, so that the next call writes only what was
    // rendered since. The same document can thus be filled piece by piece while long runs do not
    // pile up in it.
    void Add(SceneDocument& doc) {
        const std::string text = DocumentText(format_, doc);
        doc.Lines.clear();
        AddText(text);
    }
    void AddText(const std::string& text) {
        // For a file nothing is written yet: RunGenerate stores the collected text at the very
        // end, so a failure on the way leaves the old file as it was.
        if (toFile_)
            file_ += text;
        else
            Print(text);
    }
    const std::string& File() const { return file_; }

private:
    bool toFile_;
    SceneFormat format_;
    std::string file_;
};

std::string SearchHostFor(const GenerateArgs& args) {
    // A host given on the command line wins, and the settings file is then not read at all.
    return args.SearchHostOption->count() > 0 ? args.SearchHost : ReadSearchHost(SettingsFileFor(args.Dir));
}

SceneOptions OptionsFrom(const GenerateArgs& args, const SceneSet& set, const std::string& setsDir) {
    // NumberOfSets is the index of the last section, not a count: 2 means three names, and -1
    // means none. The maximum with 0 keeps the end of the range from falling before its beginning.
    std::vector<std::string> names(set.Record.SectionNames.begin(),
                                   set.Record.SectionNames.begin() +
                                       std::max(set.Record.NumberOfSets + 1, 0));
    // The flags set the window's option controls; one not given leaves the window's default.
    TWindowSettings s;
    s.ChkHarem = args.HaremOption->count() > 0;
    // The narrowing loses nothing, as the option's transform admits only 1 to 100. The same holds
    // for Lead below, which is limited to INT32_MAX.
    s.seHarem = s.ChkHarem ? static_cast<int32_t>(args.Harem) : 1;
    s.chkInTotal = args.InTotal;
    // Without a chosen lead each scene draws its own, so a batch does not repeat one lead.
    s.chkRandomMale = args.RandomLead || args.LeadOption->count() == 0;
    // -1 stands for no chosen entry; the line above has then turned on the random lead.
    s.cboMaleLead = args.LeadOption->count() > 0 ? static_cast<int32_t>(args.Lead) : -1;
    s.GenerateSexual = !args.NoSexual;
    s.ForEach = args.SexualForEach;
    s.GenerateSetting = !args.NoSetting;
    s.UseTableColors = !args.NoTableColors;
    s.UseItemColors = !args.NoItemColors;
    // Going through the window's own settings lets both programs share one translation into scene
    // options.
    SceneOptions options = SceneOptionsOf(s);
    options.SetDirectory = SetDirectory(setsDir, args.Set);
    // Names and numbers can be resolved only now, with the loaded set's section names at hand; a
    // wrong one throws before any scene is drawn.
    options.SectionChecked = TickedSections(args.Sections, names);
    return options;
}

// The scene's notes on standard error, each naming the scene in a run of several.
const Scene& Told(const Scene& scene, uint64_t n, uint64_t count) {
    // Standard error keeps the notes out of a document or JSON stream on standard output. In a run
    // of several, n = 1 is announced as "Scene 2: "; a single scene gets no prefix.
    for (const std::string& note : scene.Notes)
        std::cerr << (count > 1 ? "Scene " + std::to_string(n + 1) + ": " : std::string()) << note << '\n';
    // Handing back the same scene lets the call wrap a freshly drawn one inside a render call. The
    // reference must not be kept longer, since a temporary scene ends with that statement.
    return scene;
}

void RunGenerate(const GenerateArgs& args) {
    // The parser cannot simply require --set, because --code excludes it; one of the two must be
    // there.
    if (args.CodeOption->count() == 0 && args.Set.empty())
        throw CLI::RequiredError("--set");
    const Installation installation = InstallationFor(args.Dir);
    // The cast keeps the value, since --seed is limited to 32 bits.
    const uint32_t runSeed =
        args.SeedOption->count() > 0 ? static_cast<uint32_t>(args.Seed) : MillisecondTickCount();
    // One session serves the whole run. Making a new one for each scene would start again from the
    // same seed and from full decks.
    SceneSession session(installation, runSeed);
    const SceneFormat format = FormatOf(args.Format);
    const bool toFile = args.OutputOption->count() > 0 && args.Output != kStandardStream;
    Output out(toFile, format);
    // Pictures of Markdown written to a file are found from its folder; on standard output, by
    // their absolute paths.
    const std::string outputFolder = toFile ? ExtractFilePath(args.Output) : std::string();
    // A bare file name has no folder part, but an empty string already stands for standard output,
    // so "-o session.md" passes "./" instead.
    const std::string pictureFolder = !toFile ? std::string() : outputFolder.empty() ? "./" : outputFolder;
    SceneDocument doc;

    if (args.CodeOption->count() > 0) {
        SceneFromCode made = session.SceneOfCode(args.Code, SearchHostFor(args));
        // Kept rows come before the rows to draw again, so with both options --reroll works on the
        // new scene.
        if (!args.Keeps.empty()) {
            // The kept rows' texts stay; everything else is drawn again.
            std::vector<SceneRowId> rows;
            // All rows are looked up in the scene of the code, before DrawNext replaces it; a
            // wrong row therefore throws before anything is drawn.
            for (const std::string& row : args.Keeps)
                rows.push_back(ParseRow(row, made.Scene, "--keep"));
            // The new scene uses the options recorded in the code, and LocksOf carries over the
            // chosen rows.
            SceneOptions options = made.Scene.Recipe.Options;
            made.Scene = session.DrawNext(made.Set, options, LocksOf(made.Scene, rows));
        }
        // Applied in the order given, each row being looked up in the scene the previous draw
        // left, so a participant's number refers to that newer scene.
        for (const std::string& row : args.ReRolls)
            made.Scene = session.ReRoll(made.Set, made.Scene, ParseRow(row, made.Scene));
        // Only a warning: the scene is still written.
        if (made.SetChanged)
            std::cerr << kSetChangedWarning << '\n';
        // Told once, after every redraw, so only the notes of the final scene are shown.
        Told(made.Scene, 0, 1);
        if (args.Json) {
            out.AddText(RenderSceneJson(made.Scene) + "\n");
        } else {
            doc = RenderScenes(format, {made.Scene}, pictureFolder);
            out.Add(doc);
        }
    } else {
        // Loaded once and used for every scene, so all scenes of a run come from the same lists.
        const SceneSet set = session.LoadSet(args.Set);
        SceneOptions options = OptionsFrom(args, set, installation.SetsDir());
        options.SearchHost = SearchHostFor(args);
        if (args.Json) {
            // Each line is complete and handed on before the next scene is drawn, so an exception
            // at the third scene leaves two whole lines on standard output.
            for (uint64_t n = 0; n < args.Count; ++n)
                out.AddText(RenderSceneJson(Told(session.DrawNext(set, options), n, args.Count)) + "\n");
        } else {
            // The head stays in doc and goes out together with the first scene. If that scene
            // fails, nothing has been printed, not even the start of a document.
            RenderScenesHead(doc, format, args.Count);
            for (uint64_t n = 0; n < args.Count; ++n) {
                // A scene reaches the output only when it is whole.
                RenderScenesItem(doc, format, Told(session.DrawNext(set, options), n, args.Count), n + 1,
                                 args.Count, pictureFolder);
                out.Add(doc);
            }
            // Added after the loop, so a run that fails midway does not get the closing part.
            RenderScenesTail(doc, format, args.Count);
            out.Add(doc);
        }
    }
    // The file is replaced only when every scene succeeded.
    if (toFile)
        WriteFileAtomic(args.Output, out.File());
}

// A check with a message of its own and nothing added to the help line.
CLI::Validator Check(std::function<std::string(std::string&)> check, const std::string& name) {
    // The empty description is what keeps the help line unchanged; name only identifies the check.
    // As with any validator, an empty result accepts the value and other text is the error
    // message.
    return CLI::Validator(std::move(check), "", name);
}

} // namespace

void AddGenerateCommand(CLI::App& app) {
    // The callback holds a share of this object, so the values and option pointers last until the
    // command runs.
    auto args = std::make_shared<GenerateArgs>();
    CLI::App* cmd =
        app.add_subcommand("generate", "Draw scenes from a set, or make one again from its code.");
    // A script can append an option to override an earlier one.
    cmd->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    CLI::Option* set =
        cmd->add_option("--set", args->Set, "the set to draw from (its folder Sets/NAME holds NAME.set)")
            ->type_name("NAME")
            ->check(Check(
                [](std::string& name) {
                    return IsBareName(name) ? std::string() : "\"" + name + "\" is not a set name";
                },
                "SetName"));
    AddDirOption(*cmd, args->Dir);
    // The list of words is taken out of the help line, as the option's own text already names
    // them; the check itself still applies.
    CLI::Option* formatOption = cmd->add_option("--format", args->Format, "html (default), text or markdown")
                                    ->type_name("F")
                                    ->check(CLI::IsMember({"html", "text", "markdown"}).description(""));
    cmd->add_flag("--json", args->Json, "one line of JSON per scene instead of a document (see below)")
        ->excludes(formatOption);
    CLI::Option* sections =
        cmd->add_option("--sections", args->Sections,
                        "ticked sections: all, or numbers from 0 and names such as 0,Rivals (default: none)")
            ->type_name("LIST")
            ->check(Check(CheckSectionsSyntax, "SectionList"));
    // A transform, not a plain check, so that the text without its leading zeros is what gets
    // converted to a number.
    args->HaremOption =
        cmd->add_option("--harem", args->Harem, "harem scene: up to N participants per section, 1-100")
            ->type_name("N")
            ->transform(DecimalInRange(1, 100));
    CLI::Option* inTotal = cmd->add_flag("--in-total", args->InTotal,
                                         "with --harem: N participants in total, shared among the sections");
    args->LeadOption = cmd->add_option("--lead", args->Lead,
                                       "main lead: entry I of the main-lead list, from 0 (default: drawn)")
                           ->type_name("I")
                           ->transform(DecimalInRange(0, INT32_MAX));
    CLI::Option* randomLead = cmd->add_flag("--random-lead", args->RandomLead,
                                            "draw the main lead at random (also without --lead)");
    CLI::Option* noSexual = cmd->add_flag("--no-sexual", args->NoSexual, "no sexual situation");
    CLI::Option* forEach = cmd->add_flag("--sexual-for-each", args->SexualForEach,
                                         "a sexual situation per harem participant instead of one row");
    CLI::Option* noSetting = cmd->add_flag("--no-setting", args->NoSetting,
                                           "clear Generate Setting (the Scene row is still written)");
    CLI::Option* noTable = cmd->add_flag("--no-table-colors", args->NoTableColors, "white value cells");
    CLI::Option* noItem = cmd->add_flag("--no-item-colors", args->NoItemColors, "black entry texts");
    // Kept in a member, like the other options whose presence matters later: without it the run
    // takes the tick count as its seed, and --seed 0 must not be mistaken for that.
    args->SeedOption =
        cmd->add_option("--seed", args->Seed, "seed of the run, 0-4294967295 (default: the tick count)")
            ->type_name("S")
            ->transform(DecimalInRange(0, UINT32_MAX));
    CLI::Option* count =
        cmd->add_option("--count", args->Count, "K scenes, each with its own seed (default 1)")
            ->type_name("K")
            ->transform(DecimalInRange(1, UINT32_MAX));
    // Has to be created before --reroll and --keep, which name it as the option they need.
    args->CodeOption =
        cmd->add_option("--code", args->Code, "make the scene of a scene code again")->type_name("CODE");
    // Taking all values overrides the TakeLast default, under which only the last ROW would
    // remain.
    cmd->add_option("--reroll", args->ReRolls,
                    "with --code: draw one row again: lead, scene, situation (or the set's own labels of "
                    "these rows), a section's name or number, or SECTION:K for its participant K (from "
                    "1); may be repeated")
        ->type_name("ROW")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(args->CodeOption);
    cmd->add_option("--keep", args->Keeps,
                    "with --code: a new scene that keeps this row's text and draws the rest (rows as for "
                    "--reroll); may be repeated")
        ->type_name("ROW")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(args->CodeOption);
    // The code holds the set, every option and the seed.
    for (CLI::Option* held : {set, sections, args->HaremOption, inTotal, args->LeadOption, randomLead,
                              noSexual, forEach, noSetting, noTable, noItem, args->SeedOption, count})
        args->CodeOption->excludes(held);
    // This one, like --format, --json, --dir and --search-host, stays out of the exclusions above:
    // it concerns where and how a scene is written, so it can go with --code.
    args->OutputOption =
        cmd->add_option("-o,--output", args->Output,
                        "write to FILE, replaced only when every scene succeeds; - for standard output")
            ->type_name("FILE");
    args->SearchHostOption =
        cmd->add_option("--search-host", args->SearchHost,
                        "host of the search links (default: see below, else " +
                            std::string(kDefaultSearchHost) + ")")
            ->type_name("HOST")
            ->check(
                Check([](std::string& host) { return host.empty() ? "must not be empty" : std::string(); },
                      "Host"));

    // FooterExamples reads the commands after "Examples:" out of this text. Each example therefore
    // starts with two spaces, a command that goes on ends its line with a backslash, and an
    // unindented line of text there would end the list.
    cmd->footer(
        "Output: with --count 1 (the default), html is the scene report exactly as the window's\n"
        "Save To File writes it, every line ended by CR LF. With --count K above 1, html is one\n"
        "document: a heading \"Scene N\" with the scene's code before each table. text gives a line\n"
        "\"Label: value\" per row and the scene's code, an empty line between scenes; markdown a\n"
        "heading \"## SET \xE2\x80\x94 CODE\" and a table per scene, pictures as images (with -o, relative\n"
        "to the file's folder). text and markdown end lines with LF. Each scene is written when it is\n"
        "complete: when one fails, those before it stay printed (with -o the file is left as it\n"
        "was), the error goes to standard error and the exit status is 1. Usage errors exit with 2.\n"
        "-o - is standard output, as without -o.\n"
        "\n"
        "With --json (not with --format): one line of JSON per scene, UTF-8, written as each scene\n"
        "is complete:\n"
        "  {\"set\": NAME, \"code\": CODE,\n"
        "   \"rows\": [{\"label\": LABEL, \"text\": TEXT}, ...],\n"
        "   \"pictures\": [{\"section\": NAME, \"text\": ENTRY, \"file\": NAME, \"path\": PATH}, ...]}\n"
        "\"rows\" are the report's rows in order, as text gives them without picture names; \"pictures\"\n"
        "lists each drawn entry that has a picture, the file's name in the set's folder and its path.\n"
        "Entries that are not valid UTF-8 are read as Windows-1252, as the window shows them.\n"
        "\n"
        "Each scene has its own seed, derived from the run's --seed (the first scene uses --seed\n"
        "itself), and its own code: the set's name, every option, the seed, the rows drawn again\n"
        "and a short hash of the set's lists. --code makes that scene again, byte for byte while\n"
        "the set is unchanged; on a changed set it warns on standard error and still draws.\n"
        "--code takes none of the options the code holds (--set, --sections, --harem, --in-total,\n"
        "--lead, --random-lead, --no-sexual, --sexual-for-each, --no-setting, --no-table-colors,\n"
        "--no-item-colors, --seed, --count). Without --lead each scene draws its main lead.\n"
        "\n"
        "A set with decks (Decks= in its options) deals them across the scenes of one run: each\n"
        "run starts from full decks, and a scene's code records where they stood. When a deck runs\n"
        "out, or an Exclude rule of the set cannot be kept, standard error says so.\n"
        "\n"
        "A harem section never shows the same text twice (ignoring letter case); a list with\n"
        "fewer different texts than wanted shows each once. With --in-total, N is divided\n"
        "evenly among the ticked sections (the remainder dropped); with more sections than N,\n"
        "each section gets up to N as without --in-total. Search links go to\n"
        "http://HOST/search?q=..., HOST being the SearchHost key of section [Links] in the\n"
        "settings file unless --search-host is given: quorvane.config in the --dir folder, else\n"
        "the one `quorvane-cli where` shows.\n"
        "\n"
        "Examples:\n"
        "  quorvane-cli generate --set Fantasy --sections all\n"
        "  quorvane-cli generate --set Fantasy --sections Companions,rivals,4 --harem 3 --seed 42 -o "
        "scene.html\n"
        "  quorvane-cli generate --set Noir --sections all --harem 5 --in-total --lead 2 \\\n"
        "      --sexual-for-each --count 10 > scenes.html\n"
        "  quorvane-cli generate --set Noir --sections all --count 20 --format markdown -o session.md\n"
        "  quorvane-cli generate --set Noir --sections all --count 5 --json | jq -r .code\n"
        "  quorvane-cli generate --code 07PG-8085-15G3-XRH6-CVH8-R12E-DXMQ-400J-TR --format text\n"
        "  quorvane-cli generate --code \"07pg 8085 15g3 xrh6 cvh8 r12e dxmq 400j tr\" \\\n"
        "      --reroll Suspects:2 --reroll scene --format markdown\n"
        "  quorvane-cli generate --code 07PG-8085-15G3-XRH6-CVH8-R12E-DXMQ-400J-TR --keep lead --keep "
        "Suspects:1\n"
        "  quorvane-cli --dir ~/Quorvane generate --set Noir --sections Clues --format text\n"
        "  quorvane-cli sets\n"
        "  quorvane-cli sections --set Noir");

    // Runs once the parser has checked the values, exclusions and needs declared above, so
    // RunGenerate relies on their ranges.
    cmd->callback([args] { RunGenerate(*args); });
}

} // namespace quorvane::cli
