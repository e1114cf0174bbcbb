// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Transaction.h"

#include "core/platform/DurableFiles.h"
#include "core/platform/Files.h"
#include "core/platform/Journal.h"
#include "core/platform/QuorvaneError.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// The pieces in which staged content goes to its file: large enough that each write and each
// start of writeback moves a lot, small enough to be no burden held.
constexpr size_t kPieceSize = size_t{1} << 20;

long NameMax(const std::string& dir) {
    long max = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

} // namespace

Transaction::Transaction(const std::string& installDir, int waitMillis)
    : installDir_(installDir), lock_(installDir, InstallationLock::Mode::Exclusive, waitMillis),
      root_(RealFolder(installDir)) {}

Transaction::~Transaction() {
    if (!committed_)
        Undo();
    if (journal_ >= 0)
        ::close(journal_);
}

std::optional<std::string> Transaction::WriteProblem(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos)
        return "is not a file name";
    const std::string target = WriteTargetPath(path);
    const std::string name = NameInFolder(target);
    // The staged files have short names of their own, so only the name itself must fit.
    if (static_cast<long>(name.size()) > NameMax(ParentFolder(target)))
        return "has a name longer than the file system allows (" + std::to_string(name.size()) +
               " bytes, at most " + std::to_string(NameMax(ParentFolder(target))) + ")";
    if (target.size() >= PATH_MAX)
        return "has a path longer than the system allows";
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "is a folder";
        if (!S_ISREG(st.st_mode))
            return "is not a regular file";
    } else if (errno != ENOENT) {
        return "cannot be reached";
    }
    return std::nullopt;
}

std::string Transaction::Inside(const std::string& path, const std::string& named) const {
    const std::string folder = RealFolder(ParentFolder(path));
    const std::string name = NameInFolder(path);
    if (folder.empty())
        throw CreateError(named);
    if (name.empty())
        throw CreateError(named, EISDIR);
    if (!root_.empty() && folder.starts_with(root_))
        return folder.substr(root_.size()) + name;
    // Recovery acts only inside the installation, so nothing outside is written by a transaction.
    throw QuorvaneError("Unable to create file \"" + named + "\": it is outside the installation folder");
}

void Transaction::Record(char tag, const std::vector<std::string>& fields, bool flush) {
    const std::string journal = JournalPath(installDir_);
    if (journal_ < 0) {
        // Recovery removed any journal before; a name taken now is none of ours.
        journal_ =
            ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0666);
        if (journal_ < 0)
            throw CreateError(journal);
        if (!SyncFolder(installDir_)) {
            ::close(journal_);
            journal_ = -1;
            UnlinkFile(journal);
            throw CreateError(journal);
        }
    }
    const std::string line = tag == JournalTag::End ? FormatJournalEnd(checksum_, std::random_device{}())
                                                    : FormatJournalRecord(tag, fields);
    if (journalBytes_ + line.size() > kJournalMaxBytes)
        throw QuorvaneError("Unable to create file \"" + journal + "\": too many files in one change");
    if (!WriteAll(journal_, line))
        throw CreateError(journal);
    // An end record written but not known durable must not stand when the transaction is undone.
    endWritten_ = tag == JournalTag::End;
    if (flush && !SyncFile(journal_))
        throw CreateError(journal);
    journalBytes_ += line.size();
    checksum_ = JournalChecksum(line, checksum_);
}

void Transaction::MakeDirectory(const std::string& dir) {
    const std::string wanted = WithoutTrailingSlashes(ResolvePath(dir));
    if (DirectoryExists(wanted))
        return;
    const std::string parent = ParentFolder(wanted);
    if (!parent.empty() && parent != "/" && WithoutTrailingSlashes(parent) != wanted)
        MakeDirectory(parent);
    Record(JournalTag::Created, {Inside(wanted, dir)}, true);
    created_.push_back(wanted + "/");
    if (::mkdir(wanted.c_str(), 0777) != 0)
        throw CreateError(dir);
}

void Transaction::Output::Put(std::string_view bytes) {
    if (failed_ || bytes.empty())
        return;
    if (!WriteAll(fd_, bytes)) {
        failed_ = true;
        return;
    }
    // The writeback starts now, so the flush pass at commit mostly waits for nothing.
    ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes.size()),
                      SYNC_FILE_RANGE_WRITE);
    written_ += bytes.size();
}

void Transaction::Output::Flush() {
    Put(std::string_view(buffer_, used_));
    used_ = 0;
}

void Transaction::Output::AppendPiece(std::string_view bytes) {
    Flush();
    if (bytes.size() >= capacity_)
        Put(bytes); // whole pieces need no copy
    else
        Append(bytes);
}

void Transaction::Output::Restart() {
    used_ = 0;
    if (written_ == 0 || failed_)
        return;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        failed_ = true;
    written_ = 0;
}

void Transaction::Write(const std::string& path, std::string_view bytes) {
    Write(path, [bytes](Output& out) { out.Append(bytes); });
}

void Transaction::Write(const std::string& path, const std::function<void(Output&)>& produce) {
    if (WriteProblem(path))
        throw CreateError(path);
    const std::string target = WriteTargetPath(path);
    auto again = stagedByTarget_.find(target);
    std::string temp, tempInside, targetInside;
    int flags = O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    if (again != stagedByTarget_.end()) {
        temp = staged_[again->second].Temp;
    } else {
        const std::string dir = ParentFolder(target);
        targetInside = Inside(target, path);
        // A name in use (a list of an older set, say) is skipped: only what this transaction
        // made is ever removed as staged.
        struct stat taken;
        do
            temp = dir + kStagedPrefix + std::to_string(nextTemp_++);
        while (::lstat(temp.c_str(), &taken) == 0);
        // The first in a folder is durable before the file exists; the others come with it
        // or, at the latest, with the commit record.
        const bool first = folders_.insert(dir).second;
        tempInside = ParentFolder(targetInside) + NameInFolder(temp);
        Record(JournalTag::Staged, {tempInside}, first);
        flags |= O_CREAT | O_EXCL;
    }
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    const mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
    // A failed staging of a file staged before leaves nothing of it: its temporary file is gone.
    int fd = ::open(temp.c_str(), flags, 0600);
    // Only a file this transaction made is ever removed.
    auto unstage = [&] {
        if (fd >= 0 || again != stagedByTarget_.end())
            UnlinkFile(temp);
        if (again != stagedByTarget_.end()) {
            staged_.erase(staged_.begin() + static_cast<std::ptrdiff_t>(again->second));
            stagedByTarget_.clear();
            for (size_t i = 0; i < staged_.size(); ++i)
                stagedByTarget_[staged_[i].Target] = i;
        }
    };
    bool ok = fd >= 0;
    if (ok) {
        if (!buffer_)
            buffer_.reset(new char[kPieceSize]);
        Output out(fd, buffer_.get(), kPieceSize);
        try {
            produce(out);
        } catch (...) {
            ::close(fd);
            unstage();
            throw;
        }
        out.Flush();
        ok = !out.failed_ && ::fchmod(fd, mode) == 0;
    }
    ok = (fd < 0 || ::close(fd) == 0) && ok;
    if (!ok) {
        unstage();
        throw CreateError(path);
    }
    if (again == stagedByTarget_.end()) {
        stagedByTarget_[target] = staged_.size();
        staged_.push_back({temp, target, path, tempInside, targetInside});
    }
}

void Transaction::WriteLast(const std::string& path, std::string_view bytes) {
    Write(path, bytes);
    staged_[stagedByTarget_.at(WriteTargetPath(path))].Last = true;
}

void Transaction::Remove(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    struct stat st;
    if (::lstat(resolved.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        removals_.push_back({resolved, Inside(resolved, path)});
}

void Transaction::RemoveDirectory(const std::string& dir) {
    const std::string resolved = WithoutTrailingSlashes(ResolvePath(dir));
    dirRemovals_.push_back({resolved, Inside(resolved, dir)});
}

void Transaction::MoveDirectory(const std::string& from, const std::string& to) {
    const std::string source = WithoutTrailingSlashes(ResolvePath(from));
    const std::string target = WithoutTrailingSlashes(to);
    struct stat st;
    if (::lstat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw QuorvaneError("Unable to move the folder \"" + from + "\": it is not a folder");
    if (::lstat(target.c_str(), &st) == 0 || errno != ENOENT)
        throw QuorvaneError("Unable to move the folder \"" + from + "\": \"" + to + "\" is in the way");
    if (static_cast<long>(NameInFolder(target).size()) > NameMax(ParentFolder(target)))
        throw CreateError(to);
    moves_.push_back({{source, Inside(source, from)}, {target, Inside(target, to)}});
}

void Transaction::Commit() {
    // Flush pass: every staged file, then every folder that holds one or was created.
    for (const Staged& s : staged_)
        if (!SyncPath(s.Temp, false))
            throw CreateError(s.Path);
    std::set<std::string> folders = folders_;
    for (const std::string& dir : created_)
        folders.insert(ParentFolder(WithoutTrailingSlashes(dir)));
    for (const std::string& dir : folders)
        if (!SyncFolder(dir))
            throw CreateError(dir);

    // The point of no return: the complete commit record on disk, the renames in the order
    // they are done.
    std::vector<const Staged*> order;
    for (const bool last : {false, true})
        for (const Staged& s : staged_)
            if (s.Last == last)
                order.push_back(&s);
    for (const Staged* s : order)
        Record(JournalTag::Rename, {s->TempInside, s->TargetInside}, false);
    for (const auto& f : removals_)
        Record(JournalTag::Remove, {f.Inside}, false);
    for (const auto& m : moves_)
        Record(JournalTag::MoveDir, {m.first.Inside, m.second.Inside}, false);
    for (const auto& d : dirRemovals_)
        Record(JournalTag::RemoveDir, {d.Inside}, false);
    Record(JournalTag::End, {}, true);
    committed_ = true;

    // Past this point a failure leaves the journal: the next taker of the lock finishes.
    // Each folder flushed once after its renames; what comes last waits for the rest.
    for (const Staged* s : order)
        if (!s->Last && !RenameFile(s->Temp, s->Target))
            throw CreateError(s->Path);
    for (const auto& f : removals_) {
        if (!UnlinkFile(f.Path) && errno != ENOENT)
            throw CreateError(f.Path);
        folders.insert(ParentFolder(f.Path));
    }
    for (const auto& [from, to] : moves_) {
        if (!RenameFile(from.Path, to.Path))
            throw CreateError(to.Path);
        folders.insert(ParentFolder(from.Path));
        folders.insert(ParentFolder(to.Path));
        folders.insert(to.Path); // renames done in it while it had its old name
    }
    std::set<std::string> lastFolders;
    for (const Staged* s : order) {
        if (!s->Last)
            continue;
        if (lastFolders.empty()) {
            for (const std::string& dir : folders)
                if (!SyncFolder(dir) && errno != ENOENT)
                    throw CreateError(dir);
            folders.clear();
        }
        if (!RenameFile(s->Temp, s->Target))
            throw CreateError(s->Path);
        lastFolders.insert(ParentFolder(s->Target));
    }
    folders.insert(lastFolders.begin(), lastFolders.end());
    for (const auto& d : dirRemovals_) {
        ::rmdir(d.Path.c_str());
        folders.insert(ParentFolder(d.Path));
    }
    // A folder removed just now needs no flush: its parent's is the one that counts.
    for (const std::string& dir : folders)
        if (!SyncFolder(dir) && errno != ENOENT)
            throw CreateError(dir);
    ::close(journal_);
    journal_ = -1;
    UnlinkFile(JournalPath(installDir_));
}

void Transaction::Undo() noexcept {
    if (endWritten_ && journal_ >= 0 &&
        (::ftruncate(journal_, static_cast<off_t>(journalBytes_)) != 0 || !SyncFile(journal_))) {
        // The end record may stand: the next taker of the lock finishes the commit.
        ::close(journal_);
        journal_ = -1;
        return;
    }
    bool whole = true;
    for (const Staged& s : staged_)
        whole = (UnlinkFile(s.Temp) || errno == ENOENT) && whole;
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        ::rmdir(it->c_str());
    if (journal_ >= 0) {
        ::close(journal_);
        journal_ = -1;
    }
    // What could not be undone here is left to the next taker, by the journal.
    if (whole)
        UnlinkFile(JournalPath(installDir_));
}

} // namespace quorvane
