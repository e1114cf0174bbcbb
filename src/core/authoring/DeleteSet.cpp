// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/authoring/DeleteSet.h"

#include "core/platform/Files.h"
#include "core/platform/Text.h"
#include "core/platform/Transaction.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"

#include <set>
#include <string_view>
#include <vector>

namespace quorvane {

namespace {

// The indexes 0..highest that have a "Filename" key, found from the keys themselves so that
// a huge "NumberOfSets" costs nothing.
std::set<int> SectionFileIndexes(const TIniFile& ini, int highest) {
    std::set<int> indexes;
    for (const TIniFile::Section& section : ini.Sections()) {
        if (section.IsCommentBlock || !EqualsIgnoreAsciiCase(section.Name, "Sections"))
            continue;
        for (const TIniFile::Entry& entry : section.Entries) {
            const std::string_view key = entry.Key;
            constexpr std::string_view prefix = "filename";
            if (key.size() <= prefix.size() || key.size() > prefix.size() + 10 ||
                !EqualsIgnoreAsciiCase(key.substr(0, prefix.size()), prefix))
                continue;
            const std::string_view digits = key.substr(prefix.size());
            if (digits.find_first_not_of("0123456789") != std::string_view::npos ||
                (digits.size() > 1 && digits[0] == '0'))
                continue;
            const long long i = std::stoll(std::string(digits));
            if (i <= highest)
                indexes.insert(static_cast<int>(i));
        }
    }
    return indexes;
}

} // namespace

DeleteSetResult DeleteSet(const std::string& setsDir, const std::string& setsIndexFile,
                          const std::string& name) {
    if (!IsBareName(name))
        return DeleteSetResult::NotBareName;
    Transaction transaction(ParentFolder(setsIndexFile));
    const std::string dir = SetDirectory(setsDir, name);
    const std::string definition = SetDefinitionPath(setsDir, name);
    if (!FileExists(definition))
        return DeleteSetResult::NoDefinition;

    std::vector<std::string> listFiles;
    {
        TIniFile ini(definition);
        for (const char* key : {"MaleFilename", "SexFilename", "SituationFilename"})
            listFiles.push_back(ini.ReadString("Main", key, ""));
        const int highest = ini.ReadInteger("Main", "NumberOfSets", 0);
        for (int i : SectionFileIndexes(ini, highest))
            listFiles.push_back(ini.ReadString("Sections", "Filename" + std::to_string(i), ""));
        for (const TIniFile::Section& section : ini.Sections())
            if (!section.IsCommentBlock && EqualsIgnoreAsciiCase(section.Name, kListsSection))
                for (const TIniFile::Entry& e : section.Entries)
                    if (!e.Key.empty() && e.Key.front() != ';')
                        listFiles.push_back(ini.ReadString(kListsSection, e.Key, ""));
    }
    std::vector<std::string> names = ReadSetIndex(setsIndexFile);
    for (const std::string& file : listFiles) {
        if (IsBareName(file))
            transaction.Remove(dir + file);
    }
    transaction.Remove(definition);
    transaction.RemoveDirectory(dir);
    RemoveSetName(names, name);
    transaction.Write(setsIndexFile, FormatListText(names));
    transaction.Commit();
    return DeleteSetResult::Deleted;
}

} // namespace quorvane
