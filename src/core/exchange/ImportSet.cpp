// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/exchange/ImportSet.h"

#include "core/exchange/SectionedIni.h"
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/platform/Transaction.h"
#include "core/setstore/HelperLists.h"
#include "core/setstore/IniFile.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/SetFiles.h"
#include "core/setstore/SetIndex.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace quorvane {

namespace {

// A name used as a file or folder name under the set folder must stay inside it.
void CheckBareName(const std::string& path, const std::string& what, const std::string& value) {
    if (IsStoreName(value))
        throw QuorvaneError("Cannot import \"" + path + "\": the " + what + " \"" + value +
                            "\" is a name Quorvane keeps for its own files.");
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
    // Compared with SameName rather than ==, because two names that differ only in case would be
    // one file here.
    if (SameName(value, setName + kSetFileExtension))
        throw QuorvaneError("Cannot import \"" + path + "\": the " + what + " \"" + value +
                            "\" is the name of the set's definition file.");
}

// The list file of a numbered list, straight from the exchange file's text into the staged
// file: no entry is held on its own.
std::function<void(Transaction::Output&)> ListText(const TSectionedIniFile& ini, const std::string& section) {
    // The returned function keeps references to ini and section, not copies. Both must outlive the
    // transaction's use of it, so pass strings that live until Commit, never a temporary.
    return [&ini, &section](Transaction::Output& out) {
        ini.ReadNumberedList(
            section, "",
            [&](std::string_view entry) {
                // Each entry gets its own line end, the last one too: "a" and "b" become "a", CR
                // LF, "b", CR LF. An empty list gives an empty file.
                out.Append(entry);
                out.Append("\r\n");
            },
            [&] { out.Restart(); });
    };
}

// A plain prefix test, so both paths must end in a slash: without it "/q/inst2/" would count as
// inside "/q/inst".
bool Inside(const std::string& realPath, const std::string& realRoot) {
    return realPath.compare(0, realRoot.size(), realRoot) == 0;
}

// A symbolic link on the way from the sets folder to path that leads outside the installation:
// the link's path, or nothing. Writing through it would write a stranger's file.
std::optional<std::string> LinkLeadingOutside(const std::string& setsDir, const std::string& path,
                                              const std::string& realRoot) {
    // Walks path one part at a time below setsDir, which path must begin with. The sets folder
    // itself is not tested, only what follows it.
    std::string walked = setsDir;
    std::string_view rest = std::string_view(path).substr(setsDir.size());
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        // Each part is resolved before it is tested, so that lstat looks at the entry as it is
        // named on disk. The last part has no slash after it, which leaves rest empty and ends the
        // loop.
        walked = ResolvePath(walked + std::string(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        struct stat st;
        // lstat looks at the link itself, so a link whose target does not exist is still seen as a
        // link; stat would report it as missing and end the walk as if nothing were there.
        if (::lstat(walked.c_str(), &st) != 0)
            return std::nullopt; // nothing more exists: the rest is created inside
        if (S_ISLNK(st.st_mode)) {
            // The folder of the link's target is tested first, as this also works when the target
            // file does not exist yet. A folder that cannot be resolved counts as outside.
            const std::string target = WriteTargetPath(walked);
            std::string folder = RealFolder(ExtractFilePath(target));
            if (folder.empty() || !Inside(folder, realRoot))
                return walked;
            // realpath follows the whole chain to its end and returns null when that end does not
            // exist; then the folder test above has decided alone. The slash added to its result
            // lets a link to the installation folder itself compare equal to the root. The buffer
            // is allocated by realpath and must be freed.
            char* real = ::realpath(walked.c_str(), nullptr);
            const bool outside = real && !Inside(std::string(real) + "/", realRoot);
            std::free(real);
            if (outside)
                return walked;
        }
        if (!rest.empty())
            walked += '/';
    }
    return std::nullopt;
}

} // namespace

// Works in four stages: read and check the exchange file, settle which set is being written and
// ask before replacing it, check every target path, then stage all files and commit them together.
// Refusals are thrown as QuorvaneError; a missing exchange file or a declined replacement comes
// back in the result instead. Keep new checks ahead of MakeDirectory.
ImportResult ImportSet(const std::string& path, const Installation& installation,
                       const ConfirmReplace& confirmReplace) {
    ImportResult result;
    if (!FileExists(path))
        return result;

    // A missing key reads as an empty string, so a file without a SetName or a list file name is
    // refused by the name checks below and needs no test of its own.
    const TSectionedIniFile ini(path);
    std::string setName = ini.ReadString("Import File", "SetName", "");
    // This is the index of the last section, not a count: 2 means sections 0, 1 and 2. A missing
    // key gives 0, thus one section, and with a negative number the loops over 0..last do not run.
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
    const std::string detailWhat[3] = {"main lead file name", "sexual file name", "situations file name"};
    // Gathers every list file name with the words that describe it. The clash check uses both for
    // its message, and the names later become the target paths.
    std::vector<std::pair<std::string, std::string>> listNames; // name, what
    for (int i = 0; i < 3; ++i) {
        CheckListFileName(path, detailWhat[i], detailNames[i], setName);
        listNames.emplace_back(detailNames[i], detailWhat[i]);
    }
    std::vector<std::string> sectionFiles;
    std::vector<std::string> sectionNames;
    // A gap in the numbering stops the import: when Filename1 is missing, section 1 gets an empty
    // file name and is refused. The section name is only a title and is not checked as a file
    // name.
    for (int32_t i = 0; i <= last; ++i) {
        const std::string n = std::to_string(i);
        sectionFiles.push_back(ini.ReadString("Filenames", "Filename" + n, ""));
        sectionNames.push_back(ini.ReadString("SectionNames", "Name" + n, ""));
        CheckListFileName(path, "file name of section " + n, sectionFiles.back(), setName);
        listNames.emplace_back(sectionFiles.back(), "file name of section " + n);
    }
    // A file without [Options] imports a set without options.
    const SetOptions options =
        ParseSetOptions([&](std::string_view key) { return ini.ReadString(kOptionsSection, key, ""); },
                        ini.Keys(kOptionsSection), path, last,
                        [&] {
                            std::vector<std::pair<std::string, std::string>> pronouns;
                            for (const std::string& name : ini.Keys(kPronounsSection))
                                pronouns.emplace_back(name, ini.ReadString(kPronounsSection, name, ""));
                            return pronouns;
                        }());
    std::vector<HelperList> helpers;
    for (const std::string& name : ini.Keys(kListsSection))
        helpers.push_back({name, ini.ReadString(kListsSection, name, "")});
    CheckHelperLists(helpers, sectionNames, path);
    for (const HelperList& h : helpers) {
        CheckListFileName(path, "file name of the list " + h.Name, h.Filename, setName);
        listNames.emplace_back(h.Filename, "file name of the list " + h.Name);
    }
    // One name used twice is one list; two names that differ only in case would be one file.
    for (size_t a = 0; a < listNames.size(); ++a)
        for (size_t b = a + 1; b < listNames.size(); ++b)
            if (listNames[a].first != listNames[b].first && SameName(listNames[a].first, listNames[b].first))
                throw QuorvaneError("Cannot import \"" + path + "\": the " + listNames[a].second + " \"" +
                                    listNames[a].first + "\" and the " + listNames[b].second + " \"" +
                                    listNames[b].first + "\" would name one file.");

    // Opened before the index and the set folders are looked at, so that what is decided from them
    // and what is written belong to one transaction.
    Transaction transaction(installation.Dir);
    std::vector<std::string> index = ReadSetIndex(installation.SetsIndexFile());

    // An existing set is found by its index line or its folder, with the index's case rules;
    // replacing it writes into its folder under its own name.
    const std::string setsDir = installation.SetsDir();
    // The index's own spelling of the name, or empty when the set is not listed.
    const std::string listed = [&] {
        const auto i = FindSetName(index, setName);
        return i ? index[*i] : std::string();
    }();
    const std::string existingFolder = ResolvePath(setsDir + setName);
    const bool folderExists = DirectoryExists(existingFolder);
    // From here on setName may be the existing set's spelling, and the paths, the definition, the
    // index and the result all use it. The folder's spelling wins over the index line's, and an
    // index line that is not a bare name is not taken over, as it would be used in a path.
    if (folderExists)
        setName = ExtractFileName(existingFolder);
    else if (!listed.empty() && IsBareName(listed))
        setName = listed;
    // Either a folder or an index line is enough to ask. An empty confirmReplace counts as a
    // refusal, so a caller without one can import new sets only. Nothing has been staged at this
    // point.
    if ((folderExists || !listed.empty()) && !(confirmReplace && confirmReplace(setName))) {
        result.Outcome = ImportResult::Status::Declined;
        result.SetName = setName;
        return result;
    }

    const std::string dir = SetDirectory(setsDir, setName);
    const std::string definition = dir + setName + kImportedSetFileExtension;
    if (PathExists(setsDir + setName) && !folderExists)
        throw QuorvaneError("Cannot import \"" + path + "\": \"" + ResolvePath(setsDir + setName) +
                            "\" is in the way of the set's folder and is not a folder.");
    // The definition and every list are tested before the folder is made, so one bad target
    // refuses the import as a whole. These are the same paths that are staged below.
    std::vector<std::string> targets = {definition};
    for (const auto& [name, what] : listNames)
        targets.push_back(dir + name);
    const std::string realRoot = RealFolder(installation.Dir);
    for (const std::string& target : targets) {
        if (auto problem = Transaction::WriteProblem(target))
            throw QuorvaneError("Cannot import \"" + path + "\": the file \"" + target + "\" " + *problem +
                                ".");
        if (auto link = LinkLeadingOutside(setsDir, target, realRoot))
            throw QuorvaneError("Cannot import \"" + path + "\": \"" + *link +
                                "\" is a symbolic link that leads outside the installation.");
    }

    transaction.MakeDirectory(dir);
    {
        std::vector<TIniFile::Write> keys = {
            {"Main", "SetName", setName},
            {"Main", "NumberOfSets", std::to_string(last)},
            {"Main", "MaleFilename", detailNames[0]},
            {"Main", "SexFilename", detailNames[1]},
            {"Main", "SituationFilename", detailNames[2]},
        };
        // With last 1 this adds Item0, Filename0, Item1 and Filename1.
        for (int32_t i = 0; i <= last; ++i) {
            const std::string n = std::to_string(i);
            keys.push_back({"Sections", "Item" + n, sectionNames[static_cast<size_t>(i)]});
            keys.push_back({"Sections", "Filename" + n, sectionFiles[static_cast<size_t>(i)]});
        }
        // Every key written, the empty ones too: a replaced set keeps none of its old options.
        for (const auto& [key, value] : SetOptionValues(options))
            keys.push_back({kOptionsSection, key, value});
        // The new keys are laid over the old definition's text, so whatever is to disappear from
        // it must be named explicitly with an empty value.
        const TIniFile old(definition);
        // Nor any of its old helper lists.
        for (const TIniFile::Section& section : old.Sections())
            if (!section.IsCommentBlock && EqualsIgnoreAsciiCase(section.Name, kListsSection))
                for (const TIniFile::Entry& e : section.Entries)
                    if (!e.Key.empty() && e.Key.front() != ';')
                        keys.push_back({kListsSection, e.Key, ""});
        // Must follow the clearing keys above: a helper list in both the old and the new set is
        // first emptied and then given its new file name. The other way round it would be lost.
        for (const HelperList& h : helpers)
            keys.push_back({kListsSection, h.Name, h.Filename});
        // Nor its old pronouns.
        for (const TIniFile::Section& section : old.Sections())
            if (!section.IsCommentBlock && EqualsIgnoreAsciiCase(section.Name, kPronounsSection))
                for (const TIniFile::Entry& e : section.Entries)
                    if (!e.Key.empty() && e.Key.front() != ';')
                        keys.push_back({kPronounsSection, e.Key, ""});
        // After the clearing keys for the same reason as the helper lists.
        for (const auto& [name, forms] : PronounValues(options))
            keys.push_back({kPronounsSection, name, forms});
        // The definition is staged as text like the lists, so it changes only together with them.
        transaction.Write(definition, old.TextAfter(keys));
    }
    // In the exchange file a section's list stands under its file name, so one string serves as
    // both target and source. Two sections that share a file name stage the same text twice.
    for (const std::string& file : sectionFiles)
        transaction.Write(dir + file, ListText(ini, file));
    for (const HelperList& h : helpers)
        transaction.Write(dir + h.Filename, ListText(ini, h.Filename));
    // The detail lists stand under these fixed names instead of their file names, in the order of
    // detailNames. The array must stay in scope until Commit, since ListText refers to its
    // strings.
    const std::string detailSections[3] = {"Male", "Sex", "Situation"};
    for (int i = 0; i < 3; ++i)
        transaction.Write(dir + detailNames[i], ListText(ini, detailSections[i]));

    // The index file is rewritten only when the name was added; replacing a set that is already
    // listed leaves it alone.
    result.AddedToIndex = AddSetName(index, setName);
    if (result.AddedToIndex)
        transaction.WriteLast(installation.SetsIndexFile(), FormatListText(index));
    transaction.Commit();

    // Set only after Commit has returned: when it throws, no result reporting an import reaches
    // the caller.
    result.Outcome = ImportResult::Status::Imported;
    result.FileName = ExtractFileName(path);
    result.SetName = setName;
    result.SetIndexLines = std::move(index);
    return result;
}

// Meant for a result whose Outcome is Imported: FileName is filled in only then, and otherwise the
// message would begin with an empty name.
std::string ImportSuccessMessage(const ImportResult& result) {
    return result.FileName + "\n\rFile Imported Sucessfully";
}

// The name ImportSet hands to confirmReplace is the one it will write under, so a question built
// from it shows the existing set's spelling where that was adopted.
std::string ReplaceSetQuestion(const std::string& setName) {
    return "A set named \"" + setName + "\" already exists. Replace its lists with the imported ones?";
}

} // namespace quorvane
