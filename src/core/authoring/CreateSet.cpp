// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/CreateSet.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<NewSetProblem> CheckFileName(const std::string& setsDir, const NewSetInput& input,
                                           const std::string& fileName, NewSetField field, int section,
                                           const std::string& what) {
    if (fileName.empty())
        return NewSetProblem{field, section, "Please enter the " + what + "."};
    if (!IsBareName(fileName))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " cannot be used: enter a file name without any folder (no \"\\\", \"/\" or "
                                 "\":\")."};
    if (SameName(fileName, input.SetName + ".set"))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " is the name of the set's definition file. Please choose another name."};
    if (auto problem = Transaction::WriteProblem(SetDirectory(setsDir, input.SetName) + fileName))
        return NewSetProblem{
            field, section, "The " + what + " " + Quoted(fileName) + " cannot be used: it " + *problem + "."};
    return std::nullopt;
}

} // namespace

std::optional<NewSetProblem> CheckNewSet(const std::string& setsDir,
                                         const std::vector<std::string>& indexNames,
                                         const NewSetInput& input) {
    const std::string& name = input.SetName;
    if (name.empty())
        return NewSetProblem{NewSetField::SetName, -1, "Please enter a set name."};
    if (!IsBareName(name))
        return NewSetProblem{
            NewSetField::SetName, -1,
            "The set name " + Quoted(name) +
                " cannot be used: it must not contain \"\\\", \"/\" or \":\" and must not be "
                "\".\" or \"..\"."};
    if (FindSetName(indexNames, name) || FileExists(SetDefinitionPath(setsDir, name)))
        return NewSetProblem{NewSetField::SetName, -1,
                             "A set named " + Quoted(name) + " already exists. Please choose another name."};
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
    for (size_t i = 0; i < input.Sections.size(); ++i) {
        const int row = static_cast<int>(i);
        if (auto p = CheckFileName(setsDir, input, input.Sections[i].Filename, NewSetField::Sections, row,
                                   "filename of section " + std::to_string(i + 1)))
            return p;
    }
    // One name used twice is one list; two names that differ only in case would be one file.
    struct Named {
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

std::string CreateSet(const std::string& setsDir, const NewSetInput& input) {
    const Installation installation = InstallationOfSetsDir(setsDir);
    Transaction transaction(installation.Dir);
    // Checked again under the lock: another program may have created the set meanwhile.
    std::vector<std::string> names = ReadSetIndex(installation.SetsIndexFile());
    if (auto problem = CheckNewSet(setsDir, names, input))
        throw QuorvaneError(problem->Message);

    const std::string dir = SetDirectory(setsDir, input.SetName);
    transaction.MakeDirectory(dir);
    const std::string definition = SetDefinitionPath(setsDir, input.SetName);
    std::vector<TIniFile::Write> keys{
        {"Main", "SetName", input.SetName},
        {"Main", "NumberOfSets", std::to_string(static_cast<int>(input.Sections.size()) - 1)},
        {"Main", "MaleFilename", input.MaleFilename},
        {"Main", "SexFilename", input.SexFilename},
        {"Main", "SituationFilename", input.SituationFilename},
    };
    for (size_t i = 0; i < input.Sections.size(); ++i) {
        const std::string n = std::to_string(i);
        keys.push_back({"Sections", "Item" + n, input.Sections[i].Name});
        keys.push_back({"Sections", "Filename" + n, input.Sections[i].Filename});
    }
    transaction.Write(definition, TIniFile(definition).TextAfter(keys));

    const std::string oneEmptyLine = FormatListText({std::string()});
    for (const std::string* file : {&input.MaleFilename, &input.SexFilename, &input.SituationFilename})
        transaction.Write(dir + *file, oneEmptyLine);
    for (const NewSetSection& section : input.Sections)
        transaction.Write(dir + section.Filename, oneEmptyLine);
    // Listed in the same step, so that a set never exists without its index line.
    if (AddSetName(names, input.SetName))
        transaction.Write(installation.SetsIndexFile(), FormatListText(names));
    transaction.Commit();
    return definition;
}

} // namespace quorvane
