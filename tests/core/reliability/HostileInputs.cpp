// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileInputs.h"

#include <functional>
#include <random>

namespace quorvane::test {

using namespace std::string_literals;

namespace {

// A set definition and an exchange file with the same fields, joined, in CR LF lines.
std::string BothFormats(const std::vector<std::string>& fields) {
    // The fields go in twice, once under each header, so a reader that looks up only its own
    // section still meets the hostile values.
    std::vector<std::string> lines{"[Main]"};
    lines.insert(lines.end(), fields.begin(), fields.end());
    lines.push_back("[Import File]");
    lines.insert(lines.end(), fields.begin(), fields.end());
    return CrLf(lines);
}

// Puts the same name wherever a format takes one: set name, list file name, item, section name and
// section header. The section called by the name holds an entry of its own, so following Filename0
// finds a list and the name goes on to be used. With "..", the text has "MaleFilename=..",
// "Filename0=.." and a section "[..]".
std::string Names(const std::string& name) {
    return BothFormats({"SetName=" + name, "NumberOfSets=0", "MaleFilename=" + name, "SexFilename=sexual.txt",
                        "SituationFilename=" + name})
           // The section of the set definition and the sections of the exchange file.
           + CrLf({"[Sections]", "Item0=" + name, "Filename0=" + name, "[Filenames]", "Filename0=" + name,
                   "[SectionNames]", "Name0=" + name, "[" + name + "]", "Count=1", "1=x", "[Male]", "Count=1",
                   "1=y", "[Sex]", "Count=1", "1=z", "[Situation]", "Count=1", "1=w"});
}

std::vector<HostileCase> Build() {
    const std::string set = BothFormats({"SetName=Fantasy", "NumberOfSets=1", "MaleFilename=leads.txt",
                                         "SexFilename=sexual.txt", "SituationFilename=places.txt"});
    std::vector<HostileCase> cases;
    cases.push_back({"ByteOrderMark", "\xEF\xBB\xBF" + set});
    // Without a single LF, a reader that splits at LF alone sees the whole text as one line.
    cases.push_back({"CrOnly", "[Main]\rSetName=Fantasy\rNumberOfSets=1\ra\rb\r"});
    cases.push_back({"LfOnly", "[Main]\nSetName=Fantasy\nNumberOfSets=1\na\nb\n"});
    // If CR, LF and CR LF each end a line, three empty lines follow "NumberOfSets=1", one stands
    // between "a" and "b", and "b" has no line end.
    cases.push_back({"MixedLineEnds", "[Main]\r\nSetName=Fantasy\nNumberOfSets=1\r\r\n\n\ra\n\rb"});
    cases.push_back({"NoFinalLineEnd", "[Main]\r\nSetName=Fantasy\r\nNumberOfSets=1"});
    cases.push_back({"Empty", ""});
    cases.push_back({"CommentsOnly", "; one\r\n;two\r\n   ; three\r\n"});
    cases.push_back({"UnclosedHeader", "[Main\r\nSetName=Fantasy\r\n[Import File\r\nNumberOfSets=3\r\n["});
    cases.push_back(
        {"KeyWithoutEquals", "[Main]\r\nSetName\r\nNumberOfSets\r\n[Import File]\r\nSetName\r\n"});
    cases.push_back({"EqualsWithoutKey", "[Main]\r\n=Fantasy\r\n=\r\n[Import File]\r\n=x\r\n==\r\n"});
    // The values differ (Fantasy, Other, Third), so the result shows which duplicate won and
    // whether case was ignored.
    cases.push_back(
        {"DuplicateSectionsAndKeys",
         set + set + CrLf({"[main]", "SetName=Other", "SETNAME=Third", "[IMPORT FILE]", "SetName=Other"})});
    // The s suffix keeps the NUL bytes; as a plain C string the text would stop after "Set". The
    // literal is split before "1" because "\01" would be read as one octal escape.
    cases.push_back({"NulBytes", "[Main]\r\nSet\0Name=Fan\0tasy\r\n\0\0\0\r\nNumberOfSets=\0"
                                 "1\r\n\0"s});
    // In order: a lead byte without its continuation, two bytes that UTF-8 never uses, an encoded
    // surrogate, and an overlong NUL.
    cases.push_back({"InvalidUtf8", "[Main]\r\nSetName=\xC3\x28\xFF\xFE\r\n\xED\xA0\x80\r\n\xC0\x80\r\n"});
    cases.push_back(
        {"Windows1252", "[Main]\r\nSetName=Caf\xE9 \x80\x9C\r\n[Import File]\r\nSetName=Caf\xE9\r\n"});
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 rng(1234);
        std::string garbage(64 * 1024, '\0');
        for (char& c : garbage)
            c = static_cast<char>(rng());
        cases.push_back({"BinaryGarbage", garbage});
    }
    {
        // The megabyte stands in turn as a value, a header, a line without equals sign and a file
        // name, about five megabytes in all.
        std::string mb(1 << 20, 'x');
        cases.push_back({"MegabyteLines", CrLf({"[Main]", "SetName=" + mb, "[" + mb + "]", mb, "Item0=" + mb,
                                                "[Import File]", "SetName=Fantasy", "MaleFilename=" + mb})});
    }
    {
        std::string many;
        // The valid set comes after all these sections, so a reader has to get past them to reach
        // "[Main]".
        for (int i = 0; i < 100000; ++i)
            many += "[S" + std::to_string(i) + "]\r\nCount=1\r\n1=x\r\n";
        cases.push_back({"HundredThousandSections", many + set});
    }
    // NumberOfSets is the highest section index, one less than the number of sections, so adding
    // one to this value overflows a 32-bit int.
    cases.push_back({"NumberOfSetsMax",
                     BothFormats({"SetName=Fantasy", "NumberOfSets=2147483647", "MaleFilename=leads.txt"})});
    cases.push_back({"NumberOfSetsMin",
                     BothFormats({"SetName=Fantasy", "NumberOfSets=-2147483648", "MaleFilename=leads.txt"})});
    {
        // The largest set the definition file holds: 256 sections, each with its list.
        std::vector<std::string> definition{"[Sections]"}, files{"[Filenames]"}, names{"[SectionNames]"},
            lists;
        // For i = 7 this yields "Item7=S7", "Filename7=s7.txt", "Name7=S7" and a section
        // "[s7.txt]" with the entry "x7". The indexes run from 0 to 255, hence NumberOfSets=255
        // below.
        for (int i = 0; i < 256; ++i) {
            const std::string n = std::to_string(i), file = "s" + n + ".txt";
            definition.insert(definition.end(), {"Item" + n + "=S" + n, "Filename" + n + "=" + file});
            files.push_back("Filename" + n + "=" + file);
            names.push_back("Name" + n + "=S" + n);
            lists.insert(lists.end(), {"[" + file + "]", "Count=1", "1=x" + n});
        }
        cases.push_back({"NumberOfSetsLargest",
                         BothFormats({"SetName=Fantasy", "NumberOfSets=255", "MaleFilename=leads.txt",
                                      "SexFilename=sexual.txt", "SituationFilename=places.txt"}) +
                             CrLf(definition) + CrLf(files) + CrLf(names) + CrLf(lists)});
    }
    // Twenty digits exceed even an unsigned 64-bit integer, so here the conversion itself
    // overflows.
    cases.push_back(
        {"NumberOfSetsOverflow", BothFormats({"SetName=Fantasy", "NumberOfSets=99999999999999999999"})});
    // The counts promise entries that never follow, which catches a reader that reserves memory or
    // loops by Count alone. Filename0 leads to "[s.txt]", so a section's list is covered as well
    // as the fixed ones.
    cases.push_back(
        {"CountMaxWithoutLines", BothFormats({"SetName=Fantasy", "NumberOfSets=0", "MaleFilename=leads.txt",
                                              "SexFilename=sexual.txt", "SituationFilename=places.txt"}) +
                                     CrLf({"[Male]", "Count=2147483647", "[Filenames]", "Filename0=s.txt",
                                           "[s.txt]", "Count=2147483647", "[Sex]", "Count=-2147483648"})});
    cases.push_back({"DotDotNames", Names("..")});
    // Taken from inst/Sets/, this path leads to the outside.txt that SmallInstallation puts beside
    // inst.
    cases.push_back({"DotDotPath", Names("../../outside.txt")});
    cases.push_back({"SlashNames", Names("a/b")});
    cases.push_back({"BackslashNames", Names("a\\b")});
    cases.push_back({"ColonNames", Names("c:x")});
    cases.push_back({"LeadingBlankNames", Names("  lead")});
    // The suffix keeps all four bytes; code that passes the name on as a C string would see only
    // "..".
    cases.push_back({"NulInNames", Names("..\0x"s)});
    // When case is ignored, the list's name equals Fantasy.set, the definition of the set itself.
    // NumberOfSets=-1 stands for no sections at all.
    cases.push_back(
        {"ListOverDefinition", BothFormats({"SetName=Fantasy", "NumberOfSets=-1", "MaleFilename=fantasy.SET",
                                            "SexFilename=s.txt", "SituationFilename=p.txt"})});
    return cases;
}

} // namespace

const std::vector<HostileCase>& HostileCases() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // the entries.
    static const std::vector<HostileCase> cases = Build();
    return cases;
}

std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& rel : dir.Files()) {
        std::string bytes = dir.Read(rel);
        // std::hash promises equal results only within one run of a program, so compare snapshots
        // taken in the same process and don't store them.
        files[rel] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Each path is built from the one before it, so the members must stay declared in this order. The
// trailing slashes matter, since names are simply appended.
SmallInstallation::SmallInstallation(const TempDir& root)
    : Dir(root / "inst/"), SetsDir(Dir + "Sets/"), SetDir(SetsDir + "Fantasy/") {
    root.Write("outside.txt", "not ours\r\n");
    root.Write("inst/sets_info.sets", CrLf({"Fantasy"}));
    // The five list names here must match the files written below; Item0 and Item1 go with
    // NumberOfSets=1.
    root.Write("inst/Sets/Fantasy/Fantasy.set",
               CrLf({"[Main]", "SetName=Fantasy", "NumberOfSets=1", "MaleFilename=leads.txt",
                     "SexFilename=sexual.txt", "SituationFilename=places.txt", "", "[Sections]",
                     "Item0=Elves", "Filename0=elves.txt", "Item1=Dwarves", "Filename1=dwarves.txt"}));
    root.Write("inst/Sets/Fantasy/leads.txt", CrLf({"Anna", "Ben", "Carla"}));
    root.Write("inst/Sets/Fantasy/sexual.txt", CrLf({"kiss", "hug", "-"}));
    root.Write("inst/Sets/Fantasy/places.txt", CrLf({"tavern", "forest", "-"}));
    root.Write("inst/Sets/Fantasy/elves.txt", CrLf({"Aerin", "Belaith", "-"}));
    root.Write("inst/Sets/Fantasy/dwarves.txt", CrLf({"Dorin", "Gimra", "-"}));
}

} // namespace quorvane::test
