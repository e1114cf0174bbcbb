// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/CreateSet.h"

#include "core/platform/Files.h"
#include "core/platform/Text.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::optional<NewSetProblem> CheckFileName(const NewSetInput& input, const std::string& fileName,
                                           NewSetField field, int section, const std::string& what) {
    if (fileName.empty())
        return NewSetProblem{field, section, "Please enter the " + what + "."};
    if (!IsBareName(fileName))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " cannot be used: enter a file name without any folder (no \"\\\", \"/\" or "
                                 "\":\")."};
    if (EqualsIgnoreAsciiCase(fileName, input.SetName + ".set"))
        return NewSetProblem{field, section,
                             "The " + what + " " + Quoted(fileName) +
                                 " is the name of the set's definition file. Please choose another name."};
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
    if (auto p =
            CheckFileName(input, input.MaleFilename, NewSetField::MaleFilename, -1, "main lead filename"))
        return p;
    if (auto p = CheckFileName(input, input.SexFilename, NewSetField::SexFilename, -1, "sexual filename"))
        return p;
    if (auto p = CheckFileName(input, input.SituationFilename, NewSetField::SituationFilename, -1,
                               "situation filename"))
        return p;
    if (input.Sections.size() > static_cast<size_t>(kMaxSections))
        return NewSetProblem{NewSetField::Sections, -1,
                             "A set holds at most " + std::to_string(kMaxSections) + " sections."};
    for (size_t i = 0; i < input.Sections.size(); ++i) {
        const int row = static_cast<int>(i);
        if (auto p = CheckFileName(input, input.Sections[i].Filename, NewSetField::Sections, row,
                                   "filename of section " + std::to_string(i + 1)))
            return p;
    }
    return std::nullopt;
}

std::string CreateSet(const std::string& setsDir, const NewSetInput& input) {
    const std::string dir = SetDirectory(setsDir, input.SetName);
    ForceDirectories(dir); // a failure shows up as the first file that cannot be written
    const std::string definition = SetDefinitionPath(setsDir, input.SetName);
    TIniFile ini(definition);
    // The definition file first, in one rewrite; then one list file of one empty line each.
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
    ini.WriteStrings(keys);

    const std::vector<std::string> oneEmptyLine{std::string()};
    for (const std::string* file : {&input.MaleFilename, &input.SexFilename, &input.SituationFilename})
        SaveListFile(dir + *file, oneEmptyLine);
    for (const NewSetSection& section : input.Sections)
        SaveListFile(dir + section.Filename, oneEmptyLine);
    return definition;
}

} // namespace quorvane
