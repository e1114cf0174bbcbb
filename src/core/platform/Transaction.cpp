// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Transaction.h"

#include "core/platform/Files.h"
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

// Journal records: one tag letter, then each field as its length in decimal, ":" and its
// bytes, then LF. Paths may hold any byte but NUL, so lengths rather than separators.
constexpr char kFolder = 'F';    // a folder that may hold staged files
constexpr char kCreated = 'M';   // a folder made by the transaction
constexpr char kRename = 'R';    // staged file, target
constexpr char kRemove = 'X';    // a file deleted at commit
constexpr char kRemoveDir = 'Y'; // a folder removed at commit when empty
constexpr char kEnd = 'E';       // the commit record is complete

constexpr const char* kTempPrefix = ".qvtx";

// The pieces in which staged content goes to its file: large enough that each write and each
// start of writeback moves a lot, small enough to be no burden held.
constexpr size_t kPieceSize = size_t{1} << 20;

std::string JournalPath(const std::string& installDir) {
    return installDir + ".quorvane.journal";
}

std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncPath(const std::string& path, bool folder) {
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

mode_t CurrentUmask() {
    mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

long NameMax(const std::string& dir) {
    long max = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

bool IsTempName(std::string_view name) {
    std::string_view prefix = kTempPrefix;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    return name.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

struct Journal {
    std::vector<std::pair<char, std::vector<std::string>>> Records;
    bool Committed = false;
};

Journal ParseJournal(std::string_view text) {
    Journal journal;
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
        if (tag == kEnd) {
            journal.Committed = true;
            break;
        }
        journal.Records.emplace_back(tag, std::move(fields));
    }
    return journal;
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
    const Journal journal = ParseJournal(text);
    std::set<std::string> touched;
    std::vector<std::string> created;
    for (const auto& [tag, fields] : journal.Records) {
        if (tag == kFolder && fields.size() == 1)
            touched.insert(fields[0]);
        else if (tag == kCreated && fields.size() == 1)
            created.push_back(fields[0]);
    }
    if (journal.Committed) {
        for (const auto& [tag, fields] : journal.Records) {
            if (tag == kRename && fields.size() == 2) {
                struct stat staged;
                if (::lstat(fields[0].c_str(), &staged) == 0 &&
                    ::rename(fields[0].c_str(), fields[1].c_str()) != 0)
                    return; // the journal stays for the next taker
            } else if (tag == kRemove && fields.size() == 1) {
                ::unlink(fields[0].c_str());
                touched.insert(ParentFolder(fields[0]));
            } else if (tag == kRemoveDir && fields.size() == 1) {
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
        SyncPath(dir, true);
    ::unlink(path.c_str());
}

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
        SyncPath(installDir_, true);
    }
    std::string line(1, tag);
    for (const std::string& f : fields)
        line.append(std::to_string(f.size())).append(":").append(f);
    line += '\n';
    if (!WriteAll(journal_, line) || (flush && ::fdatasync(journal_) != 0))
        throw CreateError(journal);
}

void Transaction::NoteFolder(const std::string& dir) {
    if (folders_.count(dir))
        return;
    Record(kFolder, {dir}, true);
    folders_.insert(dir);
}

void Transaction::MakeDirectory(const std::string& dir) {
    const std::string wanted = Trimmed(ResolvePath(dir));
    if (DirectoryExists(wanted))
        return;
    const std::string parent = ParentFolder(wanted);
    if (!parent.empty() && parent != "/" && Trimmed(parent) != wanted)
        MakeDirectory(parent);
    Record(kCreated, {wanted + "/"}, true);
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
        temp = dir + kTempPrefix + std::to_string(nextTemp_++);
    }
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    const mode_t mode = hadOld ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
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
        SyncPath(dir, true);

    // The point of no return: the complete commit record on disk, the renames in the order
    // they are done.
    std::vector<const Staged*> order;
    for (const bool last : {false, true})
        for (const Staged& s : staged_)
            if (s.Last == last)
                order.push_back(&s);
    for (const Staged* s : order)
        Record(kRename, {s->Temp, s->Target}, false);
    for (const std::string& f : removals_)
        Record(kRemove, {f}, false);
    for (const std::string& d : dirRemovals_)
        Record(kRemoveDir, {d}, false);
    Record(kEnd, {}, true);
    committed_ = true;

    // Each folder flushed once after its renames; what comes last waits for the rest.
    std::set<std::string> lastFolders;
    for (const Staged* s : order) {
        if (s->Last && lastFolders.empty()) {
            for (const std::string& dir : folders)
                SyncPath(dir, true);
            folders.clear();
        }
        if (::rename(s->Temp.c_str(), s->Target.c_str()) != 0)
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
        SyncPath(dir, true);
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
