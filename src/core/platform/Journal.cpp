// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Journal.h"

#include "core/platform/DurableFiles.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"

#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

std::string JournalPath(const std::string& installDir) {
    return installDir + kJournalName;
}

bool JournalExists(const std::string& installDir) {
    struct stat st;
    return ::lstat(JournalPath(installDir).c_str(), &st) == 0;
}

std::string FormatJournalRecord(char tag, const std::vector<std::string>& fields) {
    std::string line(1, tag);
    for (const std::string& f : fields)
        line.append(std::to_string(f.size())).append(":").append(f);
    line += '\n';
    return line;
}

namespace {

std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

bool IsTempName(std::string_view name) {
    std::string_view prefix = kStagedPrefix;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    return name.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

void RemoveTempFiles(const std::string& dir) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        if (IsTempName(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& name : names)
        ::unlink((dir + name).c_str());
}

} // namespace

JournalRecords ParseJournal(std::string_view text) {
    JournalRecords journal;
    size_t pos = 0;
    while (pos < text.size()) {
        const char tag = text[pos++];
        std::vector<std::string> fields;
        bool ok = true;
        while (pos < text.size() && text[pos] != '\n') {
            size_t colon = text.find(':', pos);
            if (colon == std::string_view::npos || colon == pos || colon - pos > 12) {
                ok = false;
                break;
            }
            std::string_view digits = text.substr(pos, colon - pos);
            if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
                ok = false;
                break;
            }
            size_t length = std::stoul(std::string(digits));
            if (colon + 1 + length > text.size()) {
                ok = false;
                break;
            }
            fields.emplace_back(text.substr(colon + 1, length));
            pos = colon + 1 + length;
        }
        if (!ok || pos >= text.size())
            break; // a record torn by the kill: nothing after it happened
        ++pos;
        if (tag == JournalTag::End) {
            journal.Committed = true;
            break;
        }
        journal.Records.emplace_back(tag, std::move(fields));
    }
    return journal;
}

void RecoverInterruptedTransaction(const std::string& installDir) {
    const std::string path = JournalPath(installDir);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return;
    std::string text;
    try {
        text = ReadFileBytes(path);
    } catch (const QuorvaneError&) {
        return; // left for a taker that can read it
    }
    const JournalRecords journal = ParseJournal(text);
    std::set<std::string> touched;
    std::vector<std::string> created;
    for (const auto& [tag, fields] : journal.Records) {
        if (tag == JournalTag::Folder && fields.size() == 1)
            touched.insert(fields[0]);
        else if (tag == JournalTag::Created && fields.size() == 1)
            created.push_back(fields[0]);
    }
    if (journal.Committed) {
        for (const auto& [tag, fields] : journal.Records) {
            if (tag == JournalTag::Rename && fields.size() == 2) {
                struct stat staged;
                if (::lstat(fields[0].c_str(), &staged) == 0 &&
                    ::rename(fields[0].c_str(), fields[1].c_str()) != 0)
                    return; // the journal stays for the next taker
            } else if (tag == JournalTag::Remove && fields.size() == 1) {
                ::unlink(fields[0].c_str());
                touched.insert(ParentFolder(fields[0]));
            } else if (tag == JournalTag::RemoveDir && fields.size() == 1) {
                ::rmdir(fields[0].c_str());
                touched.insert(ParentFolder(Trimmed(fields[0])));
            }
        }
    } else {
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            RemoveTempFiles(*it);
    }
    for (const std::string& dir : touched)
        RemoveTempFiles(dir);
    if (!journal.Committed)
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            ::rmdir(it->c_str());
            touched.insert(ParentFolder(Trimmed(*it)));
        }
    for (const std::string& dir : touched)
        SyncFolder(dir);
    ::unlink(path.c_str());
}

} // namespace quorvane
