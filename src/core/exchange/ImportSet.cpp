// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ImportSet.h"

#include "core/exchange/SectionedIni.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetIndex.h"

namespace quorvane {

namespace {

// A name used as a file or folder name under the set folder must stay inside it.
void CheckBareName(const std::string& path, const std::string& what, const std::string& value) {
    if (!IsStorableName(value))
        throw QuorvaneError(
            "Cannot import \"" + path + "\": the " + what + " \"" + value +
            "\" is not a valid name. A name must not be empty, contain \"\\\", \"/\" or "
            "\":\", be \".\" or \"..\", begin or end with a blank, or be enclosed in quotes.");
}

// A list written over the set definition file would leave a set that cannot be loaded.
void CheckListFileName(const std::string& path, const std::string& what, const std::string& value,
                       const std::string& setName) {
    CheckBareName(path, what, value);
    if (EqualsIgnoreAsciiCase(value, setName + ".set"))
        throw QuorvaneError("Cannot import \"" + path + "\": the " + what + " \"" + value +
                            "\" is the name of the set's definition file.");
}

std::vector<std::string> ReadList(const TSectionedIniFile& ini, const std::string& section) {
    std::vector<std::string> lines;
    ini.ReadNumberedList(section, lines, "");
    return lines;
}

} // namespace

ImportResult ImportSet(const std::string& path, const Installation& installation,
                       const ConfirmReplace& confirmReplace) {
    ImportResult result;
    if (!FileExists(path))
        return result;

    const TSectionedIniFile ini(path);
    const std::string setName = ini.ReadString("Import File", "SetName", "");
    const int32_t last = ini.ReadInteger("Import File", "NumberOfSets", 0);
    const std::string detailNames[3] = {
        ini.ReadString("Import File", "MaleFilename", ""),
        ini.ReadString("Import File", "SexFilename", ""),
        ini.ReadString("Import File", "SituationFilename", ""),
    };

    // Everything is checked before the first write, so a refused file leaves no trace.
    CheckBareName(path, "set name", setName);
    if (last > kMaxSections - 1)
        throw QuorvaneError("Cannot import \"" + path + "\": its NumberOfSets is " + std::to_string(last) +
                            ", but a set holds at most " + std::to_string(kMaxSections) +
                            " sections (NumberOfSets at most " + std::to_string(kMaxSections - 1) + ").");
    CheckListFileName(path, "main lead file name", detailNames[0], setName);
    CheckListFileName(path, "sexual file name", detailNames[1], setName);
    CheckListFileName(path, "situations file name", detailNames[2], setName);
    std::vector<std::string> sectionFiles;
    std::vector<std::string> sectionNames;
    for (int32_t i = 0; i <= last; ++i) {
        const std::string n = std::to_string(i);
        sectionFiles.push_back(ini.ReadString("Filenames", "Filename" + n, ""));
        sectionNames.push_back(ini.ReadString("SectionNames", "Name" + n, ""));
        CheckListFileName(path, "file name of section " + n, sectionFiles.back(), setName);
    }
    // A file without [Options] imports a set without options.
    const SetOptions options = ParseSetOptions(
        [&](std::string_view key) { return ini.ReadString(kOptionsSection, key, ""); }, path, last);
    std::vector<std::string> index = ReadSetIndex(installation.SetsIndexFile());

    const std::string dir = SetDirectory(installation.SetsDir(), setName);
    const std::string definition = dir + setName + ".Set";
    if (FileExists(definition) && !(confirmReplace && confirmReplace(setName))) {
        result.Outcome = ImportResult::Status::Declined;
        result.SetName = setName;
        return result;
    }

    ForceDirectories(dir); // a failure shows at the first file written into it
    {
        // One rewrite of the definition file instead of one per key.
        std::vector<TIniFile::Write> keys = {
            {"Main", "SetName", setName},
            {"Main", "NumberOfSets", std::to_string(last)},
            {"Main", "MaleFilename", detailNames[0]},
            {"Main", "SexFilename", detailNames[1]},
            {"Main", "SituationFilename", detailNames[2]},
        };
        for (int32_t i = 0; i <= last; ++i) {
            const std::string n = std::to_string(i);
            keys.push_back({"Sections", "Item" + n, sectionNames[static_cast<size_t>(i)]});
            keys.push_back({"Sections", "Filename" + n, sectionFiles[static_cast<size_t>(i)]});
        }
        // Every key written, the empty ones too: a replaced set keeps none of its old options.
        for (const auto& [key, value] : SetOptionValues(options))
            keys.push_back({kOptionsSection, key, value});
        TIniFile(definition).WriteStrings(keys);
    }
    for (const std::string& file : sectionFiles)
        SaveListFile(dir + file, ReadList(ini, file));
    const char* detailSections[3] = {"Male", "Sex", "Situation"};
    for (int i = 0; i < 3; ++i)
        SaveListFile(dir + detailNames[i], ReadList(ini, detailSections[i]));

    result.AddedToIndex = AddSetName(index, setName);
    if (result.AddedToIndex)
        WriteSetIndex(installation.SetsIndexFile(), index);

    result.Outcome = ImportResult::Status::Imported;
    result.FileName = ExtractFileName(path);
    result.SetName = setName;
    result.SetIndexLines = std::move(index);
    return result;
}

std::string ImportSuccessMessage(const ImportResult& result) {
    return result.FileName + "\n\rFile Imported Sucessfully";
}

std::string ReplaceSetQuestion(const std::string& setName) {
    return "A set named \"" + setName + "\" already exists. Replace its lists with the imported ones?";
}

} // namespace quorvane
