// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SearchHost.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetLoading.h"

#include <cstdint>
#include <cstdio>
#include <functional>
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
    CLI::Option* HaremOption = nullptr;
    CLI::Option* SeedOption = nullptr;
    CLI::Option* OutputOption = nullptr;
    CLI::Option* SearchHostOption = nullptr;
};

// Plain decimal digits only, so that "010" is ten and "0x10" is refused (the parser would
// otherwise read C-style octal and hexadecimal); as a transform it drops leading zeros
// before the conversion.
CLI::Validator DecimalInRange(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& input) -> std::string {
            const std::string given = input;
            if (input.empty() || input.find_first_not_of("0123456789") != std::string::npos)
                return "Value " + given + " is not a decimal number";
            input.erase(0, std::min(input.find_first_not_of('0'), input.size() - 1));
            const bool tooLong = input.size() > 20;
            uint64_t value = 0;
            for (const char c : input) {
                const auto digit = static_cast<uint64_t>(c - '0');
                if (tooLong || value > (UINT64_MAX - digit) / 10)
                    return "Value " + given + " not in range " + std::to_string(min) + " to " +
                           std::to_string(max);
                value = value * 10 + digit;
            }
            if (value < min || value > max)
                return "Value " + given + " not in range " + std::to_string(min) + " to " +
                       std::to_string(max);
            return {};
        },
        "", "DecimalInRange");
}

// "all", or comma-separated section indexes; checked against the set once it is loaded.
std::string CheckSectionsSyntax(std::string& input) {
    if (AsciiLowerCopy(input) == "all")
        return {};
    size_t start = 0;
    while (true) {
        const size_t comma = input.find(',', start);
        const std::string item =
            input.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty() || item.size() > 9 || item.find_first_not_of("0123456789") != std::string::npos)
            return "\"" + input + "\" is neither \"all\" nor a comma-separated list of section numbers";
        if (comma == std::string::npos)
            return {};
        start = comma + 1;
    }
}

std::vector<bool> TickedSections(const std::string& spec, size_t sectionCount) {
    std::vector<bool> ticked(sectionCount, false);
    if (spec.empty())
        return ticked;
    if (AsciiLowerCopy(spec) == "all")
        return std::vector<bool>(sectionCount, true);
    size_t start = 0;
    while (start <= spec.size()) {
        size_t comma = spec.find(',', start);
        if (comma == std::string::npos)
            comma = spec.size();
        const unsigned long index = std::stoul(spec.substr(start, comma - start));
        if (index >= sectionCount)
            throw CLI::ValidationError(
                "--sections", "section " + std::to_string(index) + " does not exist; the set has " +
                                  std::to_string(sectionCount) + " section" + (sectionCount == 1 ? "" : "s") +
                                  (sectionCount == 0 ? "" : ", numbered from 0"));
        ticked[index] = true;
        start = comma + 1;
    }
    return ticked;
}

void WriteToStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw QuorvaneError("Unable to write to standard output");
}

void RunGenerate(const GenerateArgs& args) {
    Installation installation{args.Dir.empty() ? ExecutableDirectory() : args.Dir};
    if (installation.Dir.back() != '/')
        installation.Dir += '/';
    const std::string setsDir = installation.SetsDir();

    // Loaded as the main window loads a set picked in its set list.
    const std::string definition = SetDefinitionPath(setsDir, args.Set);
    if (!FileExists(definition))
        throw OpenError(definition);
    TSetsRecord set;
    const LoadSetResult loaded = LoadSet(setsDir, definition, set);
    if (!loaded.HasMainLeads)
        throw OpenError(set.MaleFilename); // no earlier set's main leads to fall back on

    SceneOptions options;
    options.SetDirectory = SetDirectory(setsDir, args.Set);
    options.SectionChecked = TickedSections(args.Sections, loaded.SectionNames.size());
    options.Harem = args.HaremOption->count() > 0;
    options.HaremCount = options.Harem ? static_cast<int32_t>(args.Harem) : 1;
    options.InTotal = args.InTotal;
    options.RandomMainLead = args.RandomLead;
    options.MainLeadIndex = static_cast<int32_t>(args.Lead);
    options.GenerateSexual = !args.NoSexual;
    options.SexualForEach = args.SexualForEach;
    options.GenerateSetting = !args.NoSetting;
    options.UseTableColors = !args.NoTableColors;
    options.UseItemColors = !args.NoItemColors;
    options.SearchHost = args.SearchHostOption->count() > 0
                             ? args.SearchHost
                             : ReadSearchHost(installation.Dir + kWindowSettingsFileName);

    RandomSource random(args.SeedOption->count() > 0 ? static_cast<uint32_t>(args.Seed)
                                                     : MillisecondTickCount());
    const bool toFile = args.OutputOption->count() > 0;
    std::string file;
    for (uint64_t i = 0; i < args.Count; ++i) {
        // A report reaches the output only when it is whole.
        const std::string report = GenerateScene(options, set, loaded.MainLeads, random).Text();
        if (toFile)
            file += report;
        else
            WriteToStandardOutput(report);
    }
    // The file is replaced only when every report succeeded.
    if (toFile)
        WriteFileAtomic(args.Output, file);
}

// A check with a message of its own and nothing added to the help line.
CLI::Validator Check(std::function<std::string(std::string&)> check, const std::string& name) {
    return CLI::Validator(std::move(check), "", name);
}

} // namespace

void AddGenerateCommand(CLI::App& app) {
    auto args = std::make_shared<GenerateArgs>();
    CLI::App* cmd = app.add_subcommand("generate", "Draw scene reports from a set and print them as HTML.");
    // A script can append an option to override an earlier one.
    cmd->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    cmd->add_option("--set", args->Set, "the set to draw from (its folder Sets/NAME holds NAME.set)")
        ->required()
        ->type_name("NAME")
        ->check(Check(
            [](std::string& name) {
                return IsBareName(name) ? std::string() : "\"" + name + "\" is not a set name";
            },
            "SetName"));
    cmd->add_option("--dir", args->Dir, "installation folder (default: the folder of this program)")
        ->type_name("DIR")
        ->check(Check(
            [](std::string& dir) {
                return DirectoryExists(dir) ? std::string() : "no folder \"" + dir + "\"";
            },
            "Folder"));
    cmd->add_option("--sections", args->Sections,
                    "ticked sections: all, or numbers from 0 such as 0,2 (default: none)")
        ->type_name("LIST")
        ->check(Check(CheckSectionsSyntax, "SectionList"));
    args->HaremOption =
        cmd->add_option("--harem", args->Harem, "harem scene: up to N participants per section, 1-100")
            ->type_name("N")
            ->transform(DecimalInRange(1, 100));
    cmd->add_flag("--in-total", args->InTotal,
                  "with --harem: N participants in total, shared among the sections");
    cmd->add_option("--lead", args->Lead, "main lead: entry I of the main-lead list, from 0 (default 0)")
        ->type_name("I")
        ->transform(DecimalInRange(0, INT32_MAX));
    cmd->add_flag("--random-lead", args->RandomLead, "draw the main lead at random");
    cmd->add_flag("--no-sexual", args->NoSexual, "no sexual situation");
    cmd->add_flag("--sexual-for-each", args->SexualForEach,
                  "a sexual situation per harem participant instead of one row");
    cmd->add_flag("--no-setting", args->NoSetting, "clear Generate Setting (the Scene row is still written)");
    cmd->add_flag("--no-table-colors", args->NoTableColors, "white value cells");
    cmd->add_flag("--no-item-colors", args->NoItemColors, "black entry texts");
    args->SeedOption = cmd->add_option("--seed", args->Seed,
                                       "seed of the random draws, 0-4294967295 (default: the tick count)")
                           ->type_name("S")
                           ->transform(DecimalInRange(0, UINT32_MAX));
    cmd->add_option("--count", args->Count, "K reports in a row from one random sequence (default 1)")
        ->type_name("K")
        ->transform(DecimalInRange(1, UINT32_MAX));
    args->OutputOption = cmd->add_option("-o,--output", args->Output,
                                         "write to FILE, replaced only when every report succeeds")
                             ->type_name("FILE");
    args->SearchHostOption =
        cmd->add_option("--search-host", args->SearchHost,
                        "host of the search links (default: see below, else " +
                            std::string(kDefaultSearchHost) + ")")
            ->type_name("HOST")
            ->check(
                Check([](std::string& host) { return host.empty() ? "must not be empty" : std::string(); },
                      "Host"));

    cmd->footer("Output: each report's HTML lines, every line ended by CR LF, as the window's Save To\n"
                "File writes them; with --count the reports follow one another. A report is written\n"
                "only when it is complete: when one fails, those before it stay printed (with -o the\n"
                "file is left as it was), the error goes to standard error and the exit status is 1.\n"
                "Usage errors exit with status 2.\n"
                "\n"
                "A harem section never shows the same text twice (ignoring letter case); a list with\n"
                "fewer different texts than wanted shows each once. With --in-total, N is divided\n"
                "evenly among the ticked sections (the remainder dropped); with more sections than N,\n"
                "each section gets up to N as without --in-total. Search links go to\n"
                "http://HOST/search?q=..., HOST being the SearchHost key of section [Links] in the\n"
                "installation's quorvane.config unless --search-host is given. The same --seed, options\n"
                "and lists give the same reports.\n"
                "\n"
                "Examples:\n"
                "  quorvane-cli generate --set Fantasy --sections all\n"
                "  quorvane-cli generate --set Fantasy --sections 0,2 --harem 3 --seed 42 -o scene.html\n"
                "  quorvane-cli generate --set Fantasy --sections all --harem 5 --in-total \\\n"
                "      --random-lead --sexual-for-each --count 10 > scenes.html");

    cmd->callback([args] { RunGenerate(*args); });
}

} // namespace quorvane::cli
