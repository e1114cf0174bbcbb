// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/CreateSet.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"
#include "core/setstore/SetOptions.h"

#include <optional>
#include <string_view>
#include <utility>

namespace quorvane {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Why a name typed into the wizard cannot name its file, or nothing. longest: the longest name
// the set's folder holds for a file written there.
std::optional<std::string> NameProblem(const std::string& name, size_t longest) {
    // The tests run in this order and the first that fails gives the reason. Each reason begins
    // with "it", because callers put it after "cannot be used: ".
    if (!IsBareName(name))
        return std::string("it must not contain \"\\\", \"/\" or \":\" and must not be \".\" or \"..\"");
    if (!IsStorableName(name))
        return std::string(
            "it must not begin or end with a blank, be enclosed in quotes or hold a NUL character");
    if (IsStoreName(name))
        return std::string("it is a name Quorvane keeps for its own files");
    // Counted in bytes, as the limit is, so a name with accented letters in UTF-8 can be too long
    // with fewer characters than the limit.
    if (name.size() > longest)
        return "it is " + std::to_string(name.size()) + " bytes long, and the file system holds at most " +
               std::to_string(longest) + " here";
    return std::nullopt;
}

// Checks one list file name of the new set. field and section are passed through to the problem so
// that the wizard can point at the input; section is -1 outside the section rows. what is worded
// to fit after "the", as in "Please enter the main lead filename."
std::optional<NewSetProblem> CheckFileName(const std::string& setsDir, const NewSetInput& input,
                                           const std::string& fileName, NewSetField field, int section,
                                           const std::string& what) {
    if (fileName.empty())
        return NewSetProblem{field, section, "Please enter the " + what + "."};
    // Tested before NameProblem, which would also refuse the name but whose message here ends with
    // advice about folders that does not fit this case.
    if (IsStoreName(fileName))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " is a name Quorvane keeps for its own files. Please choose another name."};
    if (auto problem = NameProblem(fileName, LongestWritableName(SetDirectory(setsDir, input.SetName))))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) + " cannot be used: " + *problem +
                                 ". Please enter a file name without any folder."};
    // A list with this name would collide with the definition. SameName also catches a name that
    // differs only in case.
    if (SameName(fileName, input.SetName + kSetFileExtension))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " is the name of the set's definition file. Please choose another name."};
    if (auto problem = Transaction::WriteProblem(SetDirectory(setsDir, input.SetName) + fileName))
        return NewSetProblem{
            field, section, "The " + what + " " + Quoted(fileName) + " cannot be used: it " + *problem + "."};
    return std::nullopt;
}

} // namespace

// Returns the message to show, or nothing when the name can be used. CheckNewSet calls it first,
// since the later checks build paths from the name.
std::optional<std::string> SetNameProblem(const std::string& setsDir,
                                          const std::vector<std::string>& indexNames,
                                          const std::string& name) {
    if (name.empty())
        return std::string("Please enter a set name.");
    // The set's folder bears the name, and its definition file the name and the extension.
    const size_t definitionSuffix = std::string_view(kSetFileExtension).size();
    // The definition file adds its extension to the name, so the name must leave room for it: a
    // limit of 255 and a 4-byte extension leave 251. The comparison below keeps the unsigned
    // subtraction from wrapping round when the limit is smaller than the extension.
    const size_t longest = LongestWritableName(setsDir);
    if (auto problem = NameProblem(name, longest > definitionSuffix ? longest - definitionSuffix : 0))
        return "The set name " + Quoted(name) + " cannot be used: " + *problem + ".";
    // Either sign is enough: a definition file that is on disk but missing from the index also
    // blocks the name, so it is not overwritten.
    if (FindSetName(indexNames, name) || FileExists(SetDefinitionPath(setsDir, name)))
        return "A set named " + Quoted(name) + " already exists. Please choose another name.";
    return std::nullopt;
}

// Takes the set's folder directly instead of a wizard input. setDir must end with a separator,
// because the file name is appended as it is. Unlike CheckFileName it does not compare the name
// with the definition file's.
std::optional<std::string> ListFileNameProblem(const std::string& setDir, const std::string& fileName) {
    if (fileName.empty())
        return std::string("Please enter a file name.");
    if (IsStoreName(fileName))
        return "The file name " + Quoted(fileName) + " is a name Quorvane keeps for its own files.";
    if (auto problem = NameProblem(fileName, LongestWritableName(setDir)))
        return "The file name " + Quoted(fileName) + " cannot be used: " + *problem + ".";
    if (auto problem = Transaction::WriteProblem(setDir + fileName))
        return "The file name " + Quoted(fileName) + " cannot be used: it " + *problem + ".";
    return std::nullopt;
}

// Returns the first problem found, in the order set name, detail files, sections, clashes between
// files, definition file. CreateSet runs it again before writing.
std::optional<NewSetProblem> CheckNewSet(const std::string& setsDir,
                                         const std::vector<std::string>& indexNames,
                                         const NewSetInput& input) {
    const std::string& name = input.SetName;
    if (auto problem = SetNameProblem(setsDir, indexNames, name))
        return NewSetProblem{NewSetField::SetName, -1, *problem};
    if (auto p = CheckFileName(setsDir, input, input.MaleFilename, NewSetField::MaleFilename, -1,
                               "main lead filename"))
        return p;
    if (auto p =
            CheckFileName(setsDir, input, input.SexFilename, NewSetField::SexFilename, -1, "sexual filename"))
        return p;
    if (auto p = CheckFileName(setsDir, input, input.SituationFilename, NewSetField::SituationFilename, -1,
                               "situation filename"))
        return p;
    if (input.Sections.size() > static_cast<size_t>(kMaxSections))
        return NewSetProblem{NewSetField::Sections, -1,
                             "A set holds at most " + std::to_string(kMaxSections) + " sections."};
    // row counts from 0 for the caller, the message from 1: row 0 is "section 1".
    for (size_t i = 0; i < input.Sections.size(); ++i) {
        const int row = static_cast<int>(i);
        if (auto p = CheckFileName(setsDir, input, input.Sections[i].Filename, NewSetField::Sections, row,
                                   "filename of section " + std::to_string(i + 1)))
            return p;
    }
    // One name used twice is one list; two names that differ only in case would be one file.
    struct Named {
        // Points into input, which outlives this local table.
        const std::string* Name;
        NewSetField Field;
        int Section;
        std::string What;
    };
    std::vector<Named> files = {
        {&input.MaleFilename, NewSetField::MaleFilename, -1, "main lead filename"},
        {&input.SexFilename, NewSetField::SexFilename, -1, "sexual filename"},
        {&input.SituationFilename, NewSetField::SituationFilename, -1, "situation filename"}};
    for (size_t i = 0; i < input.Sections.size(); ++i)
        files.push_back({&input.Sections[i].Filename, NewSetField::Sections, static_cast<int>(i),
                         "filename of section " + std::to_string(i + 1)});
    // Compares each pair once and blames the later field, the one to change. "cast.txt" with
    // "Cast.txt" is refused, while "cast.txt" used twice passes and gives one shared list.
    for (size_t b = 1; b < files.size(); ++b)
        for (size_t a = 0; a < b; ++a)
            if (*files[a].Name != *files[b].Name && SameName(*files[a].Name, *files[b].Name))
                return NewSetProblem{files[b].Field, files[b].Section,
                                     "The " + files[a].What + " " + Quoted(*files[a].Name) + " and the " +
                                         files[b].What + " " + Quoted(*files[b].Name) +
                                         " would name one file. Please choose another name."};
    if (auto problem = Transaction::WriteProblem(SetDefinitionPath(setsDir, name)))
        return NewSetProblem{NewSetField::SetName, -1,
                             "The set name " + Quoted(name) + " cannot be used: its definition file " +
                                 *problem + "."};
    return std::nullopt;
}

// Creates the set's folder, definition, list files and index line through one transaction and
// returns the definition's path. Throws QuorvaneError with the message of the first problem when
// the input does not pass.
std::string CreateSet(const std::string& setsDir, const NewSetInput& input) {
    const Installation installation = InstallationOfSetsDir(setsDir);
    // Must come before the index is read: reading first would let another program change the index
    // in between, and its new line would be lost when names is written back.
    Transaction transaction(installation.Dir);
    // Checked again under the lock: another program may have created the set meanwhile.
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    // Thrown before the folder is made or any file is handed to the transaction.
    if (auto problem = CheckNewSet(setsDir, names, input))
        throw QuorvaneError(problem->Message);

    const std::string dir = SetDirectory(setsDir, input.SetName);
    transaction.MakeDirectory(dir);
    const std::string definition = SetDefinitionPath(setsDir, input.SetName);
    // NumberOfSets stores the highest section index: three sections give 2, none gives -1. The
    // cast comes before the subtraction because an unsigned 0 minus 1 would wrap round.
    std::vector<TIniFile::Write> keys{
        {"Main", "SetName", input.SetName},
        {"Main", "NumberOfSets", std::to_string(static_cast<int>(input.Sections.size()) - 1)},
        {"Main", "MaleFilename", input.MaleFilename},
        {"Main", "SexFilename", input.SexFilename},
        {"Main", "SituationFilename", input.SituationFilename},
    };
    // Keys are numbered from 0, so the last pair carries the number stored in NumberOfSets.
    for (size_t i = 0; i < input.Sections.size(); ++i) {
        const std::string n = std::to_string(i);
        keys.push_back({"Sections", "Item" + n, input.Sections[i].Name});
        keys.push_back({"Sections", "Filename" + n, input.Sections[i].Filename});
    }
    // A new set has its options section from the start, empty: every option at its default.
    transaction.Write(definition, WithOptionsSection(TIniFile(definition).TextAfter(keys)));

    // Each list starts with a single empty entry. As all files get the same text, a name shared by
    // two fields is simply written twice with equal content.
    const std::string oneEmptyLine = FormatListText({std::string()});
    for (const std::string* file : {&input.MaleFilename, &input.SexFilename, &input.SituationFilename})
        transaction.Write(dir + *file, oneEmptyLine);
    for (const NewSetSection& section : input.Sections)
        transaction.Write(dir + section.Filename, oneEmptyLine);
    // Listed in the same step, so that a set never exists without its index line.
    if (AddSetName(names, input.SetName))
        transaction.WriteLast(installation.SetsIndexFile(), FormatListText(names));
    // Comes after the definition, the lists and the index have all been handed over, so that they
    // are committed together.
    transaction.Commit();
    return definition;
}

// Turns a section name into a file name to offer: "Who/What?" gives "Who_What_.txt". The result
// can be empty or too long, so it still has to pass ListFileNameProblem or CheckNewSet.
std::string SuggestListFileName(const std::string& sectionName) {
    std::string name;
    for (char c : sectionName)
        name += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos && c != '\0' ? c : '_';
    // Control characters count as blanks too. Without the cast, bytes above 127 would be negative
    // where char is signed and be trimmed, cutting UTF-8 letters at either end.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!name.empty() && blank(name.front()))
        name.erase(0, 1);
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    // Nothing usable is left, so no name is suggested; adding the extension would offer ".txt" for
    // an empty section name.
    if (name.empty() || name == "." || name == "..")
        return std::string();
    // Added whatever the name ends with: a section "a.txt" gives "a.txt.txt".
    return name + ".txt";
}

} // namespace quorvane
