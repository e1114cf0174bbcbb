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
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// The pieces in which staged content goes to its file: large enough that each write and each
// start of writeback moves a lot, small enough to be no burden held.
constexpr size_t kPieceSize = size_t{1} << 20;

std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

long NameMax(const std::string& dir) {
    long max = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

} // namespace

Transaction::Transaction(const std::string& installDir, int waitMillis)
    : installDir_(installDir), lock_(installDir, InstallationLock::Mode::Exclusive, waitMillis) {}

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

void Transaction::Record(char tag, const std::vector<std::string>& fields, bool flush) {
    const std::string journal = JournalPath(installDir_);
    if (journal_ < 0) {
        journal_ = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        if (journal_ < 0)
            throw CreateError(journal);
        SyncFolder(installDir_);
    }
    if (!WriteAll(journal_, FormatJournalRecord(tag, fields)) || (flush && !SyncFile(journal_)))
        throw CreateError(journal);
}

void Transaction::NoteFolder(const std::string& dir) {
    if (folders_.count(dir))
        return;
    Record(JournalTag::Folder, {dir}, true);
    folders_.insert(dir);
}

void Transaction::MakeDirectory(const std::string& dir) {
    const std::string wanted = Trimmed(ResolvePath(dir));
    if (DirectoryExists(wanted))
        return;
    const std::string parent = ParentFolder(wanted);
    if (!parent.empty() && parent != "/" && Trimmed(parent) != wanted)
        MakeDirectory(parent);
    Record(JournalTag::Created, {wanted + "/"}, true);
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
    std::string temp;
    if (again != stagedByTarget_.end()) {
        temp = staged_[again->second].Temp;
    } else {
        const std::string dir = ParentFolder(target);
        NoteFolder(dir);
        temp = dir + kStagedPrefix + std::to_string(nextTemp_++);
    }
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    const mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
    // A failed staging of a file staged before leaves nothing of it: its temporary file is gone.
    auto unstage = [&] {
        ::unlink(temp.c_str());
        if (again != stagedByTarget_.end()) {
            staged_.erase(staged_.begin() + static_cast<std::ptrdiff_t>(again->second));
            stagedByTarget_.clear();
            for (size_t i = 0; i < staged_.size(); ++i)
                stagedByTarget_[staged_[i].Target] = i;
        }
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
        staged_.push_back({temp, target, path});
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
        removals_.push_back(resolved);
}

void Transaction::RemoveDirectory(const std::string& dir) {
    dirRemovals_.push_back(Trimmed(ResolvePath(dir)));
}

void Transaction::Commit() {
    // Flush pass: every staged file, then every folder that holds one or was created.
    for (const Staged& s : staged_)
        if (!SyncPath(s.Temp, false))
            throw CreateError(s.Path);
    std::set<std::string> folders = folders_;
    for (const std::string& dir : created_)
        folders.insert(ParentFolder(Trimmed(dir)));
    for (const std::string& dir : folders)
        SyncFolder(dir);

    // The point of no return: the complete commit record on disk, the renames in the order
    // they are done.
    std::vector<const Staged*> order;
    for (const bool last : {false, true})
        for (const Staged& s : staged_)
            if (s.Last == last)
                order.push_back(&s);
    for (const Staged* s : order)
        Record(JournalTag::Rename, {s->Temp, s->Target}, false);
    for (const std::string& f : removals_)
        Record(JournalTag::Remove, {f}, false);
    for (const std::string& d : dirRemovals_)
        Record(JournalTag::RemoveDir, {d}, false);
    Record(JournalTag::End, {}, true);
    committed_ = true;

    // Each folder flushed once after its renames; what comes last waits for the rest.
    std::set<std::string> lastFolders;
    for (const Staged* s : order) {
        if (s->Last && lastFolders.empty()) {
            for (const std::string& dir : folders)
                SyncFolder(dir);
            folders.clear();
        }
        if (!RenameFile(s->Temp, s->Target))
            throw CreateError(s->Path); // the journal stays: the next taker of the lock finishes
        if (s->Last)
            lastFolders.insert(ParentFolder(s->Target));
    }
    folders.insert(lastFolders.begin(), lastFolders.end());
    for (const std::string& f : removals_) {
        ::unlink(f.c_str());
        folders.insert(ParentFolder(f));
    }
    for (const std::string& d : dirRemovals_) {
        ::rmdir(d.c_str());
        folders.insert(ParentFolder(d));
    }
    for (const std::string& dir : folders)
        SyncFolder(dir);
    ::close(journal_);
    journal_ = -1;
    ::unlink(JournalPath(installDir_).c_str());
}

void Transaction::Undo() noexcept {
    for (const Staged& s : staged_)
        ::unlink(s.Temp.c_str());
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        ::rmdir(it->c_str());
    if (journal_ >= 0) {
        ::close(journal_);
        journal_ = -1;
    }
    ::unlink(JournalPath(installDir_).c_str());
}

} // namespace quorvane
