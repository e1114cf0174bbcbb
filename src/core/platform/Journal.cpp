// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Journal.h"

#include "core/platform/DurableFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvane {

namespace {

// Zero-padded to 16 digits, so 255 gives "00000000000000ff" and equal values always give equal
// text; ParseJournal compares checksums as strings. The buffer holds the 16 digits and the
// terminating NUL.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A relative path of plain components: nothing absolute, no "." or "..", no empty part.
bool IsInsidePath(std::string_view path) {
    // A NUL would cut the name short once it goes to the system through c_str(), so the file acted
    // on would not be the one checked here.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    size_t pos = 0;
    for (;;) {
        const size_t slash = path.find('/', pos);
        // Splitting at every slash makes the odd shapes show up as an empty part: "/a" has one
        // before its slash, "a/" one after it, "a//b" one in the middle.
        const std::string_view part = path.substr(pos, slash == std::string_view::npos ? slash : slash - pos);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        pos = slash + 1;
    }
}

// "a/b/c" gives "a/b". A name without a slash gives the empty string, which stands for the
// installation folder itself throughout this code.
std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// 0 means the tag is not one RecordProblem accepts. The end record also gets 0, but ParseJournal
// handles it before RecordProblem is asked.
size_t FieldCount(char tag) {
    switch (tag) {
    case JournalTag::Staged:
    case JournalTag::Created:
    case JournalTag::Remove:
    case JournalTag::RemoveDir:
        return 1;
    case JournalTag::Rename:
    case JournalTag::MoveDir:
        return 2;
    default:
        return 0;
    }
}

// Why record is not one a transaction writes, given the staged files recorded before it.
std::string RecordProblem(const JournalRecord& record, const std::set<std::string>& staged) {
    const std::string what = std::string("record ") + record.Tag;
    const size_t count = FieldCount(record.Tag);
    if (count == 0)
        return "unknown record";
    // This comes before any look at Fields[0] or Fields[1]: the cases below index them without a
    // further check.
    if (record.Fields.size() != count)
        return what + " has " + std::to_string(record.Fields.size()) + " fields";
    for (const std::string& f : record.Fields)
        if (!IsInsidePath(f))
            return what + " names a path outside the installation folder";
    const std::string& path = record.Fields[0];
    switch (record.Tag) {
    case JournalTag::Staged:
        if (!IsStagedName(NameOf(path)))
            return what + " names a file that is not a staged file";
        break;
    case JournalTag::Rename:
        // Only Staged records that stand earlier in the journal count, so a Staged record has to
        // precede the Rename that uses its file.
        if (!staged.count(path))
            return what + " renames a file that was not staged";
        // Recovery::Rename relies on this: it opens the folder of the staged file only and takes
        // nothing but the last component of the target.
        if (FolderOf(record.Fields[1]) != FolderOf(path))
            return what + " moves a file to another folder";
        if (IsStoreName(NameOf(record.Fields[1])))
            return what + " replaces a file of the store";
        break;
    case JournalTag::Remove:
        if (IsStoreName(NameOf(path)))
            return what + " removes a file of the store";
        break;
    case JournalTag::MoveDir: {
        // Both sides are compared with a "/" added, so that only whole components match: "sets"
        // and "sets2" are unrelated, while "sets" and "sets/old" are refused in either direction,
        // as are two equal paths.
        const std::string& to = record.Fields[1];
        if (IsStoreName(NameOf(path)) || IsStoreName(NameOf(to)))
            return what + " moves a folder of the store";
        // A folder moved into itself, or over its own parent, is nothing a transaction does.
        if ((path + "/").starts_with(to + "/") || (to + "/").starts_with(path + "/"))
            return what + " moves a folder into itself";
        break;
    }
    default:
        break;
    }
    return {};
}

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The source is left with -1, so exactly one of the two objects closes the descriptor.
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    // Swapping hands the old descriptor to the temporary on the right, which closes it at the end
    // of the statement. In OpenFolderOf this keeps the parent open while openat still needs it.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

// The folder of path below root, reached without following any symbolic link; -1 with errno
// when a part is missing, a link or no folder.
Fd OpenFolderOf(int root, std::string_view path) {
    // A duplicate, because the returned Fd closes what it holds and root must stay open for the
    // next path. For a path without a folder part this duplicate is the result.
    Fd dir(::dup(root));
    std::string_view rest = FolderOf(path);
    while (!rest.empty() && dir.Get() >= 0) {
        const size_t slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // One component at a time: O_NOFOLLOW guards only the last component of the name it is
        // given, so opening "a/b" in one call would still follow a link at "a".
        dir = Fd(::openat(dir.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return dir;
}

// Acts on the journal's paths, below the installation folder only; collects the first failure.
class Recovery {
public:
    explicit Recovery(int root) : root_(root) {}

    // The staged file, or a file the commit removes: gone afterwards. A folder stays.
    void RemoveFile(const std::string& path) {
        Fd dir = OpenFolderOf(root_, path);
        if (dir.Get() < 0) {
            // A missing folder means the file in it is gone too, which is the wanted state. Any
            // other error, such as a link on the way, leaves that unknown and is a failure.
            if (errno != ENOENT)
                Fail(path, "cannot be reached");
            return;
        }
        struct stat st;
        const std::string name(NameOf(path));
        if (::fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                Fail(path, "cannot be reached");
            return;
        }
        if (S_ISDIR(st.st_mode))
            return;
        if (!UnlinkAt(dir.Get(), name, 0) && errno != ENOENT)
            Fail(path, "cannot be removed");
        else
            Touched(path);
    }

    // Puts a staged file in place; one already moved is no error.
    void Rename(const std::string& temp, const std::string& target) {
        Fd dir = OpenFolderOf(root_, temp);
        if (dir.Get() < 0) {
            if (errno != ENOENT)
                Fail(temp, "cannot be reached");
            return;
        }
        struct stat st;
        const std::string from(NameOf(temp));
        if (::fstatat(dir.Get(), from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                Fail(temp, "cannot be reached");
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(temp, "is not a staged file");
            return;
        }
        if (!RenameAt(dir.Get(), from, dir.Get(), std::string(NameOf(target))))
            Fail(target, "cannot be replaced");
        else
            Touched(target);
    }

    // Moves a folder to a free name; one already moved is no error, a name taken meanwhile is.
    void MoveFolder(const std::string& from, const std::string& to) {
        Fd source = OpenFolderOf(root_, from);
        if (source.Get() < 0) {
            if (errno != ENOENT)
                Fail(from, "cannot be reached");
            return;
        }
        struct stat st;
        const std::string name(NameOf(from));
        if (::fstatat(source.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                Fail(from, "cannot be reached");
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            Fail(from, "is not a folder");
            return;
        }
        Fd target = OpenFolderOf(root_, to);
        if (target.Get() < 0) {
            Fail(to, "cannot be reached");
            return;
        }
        const std::string toName(NameOf(to));
        // Checked first because a plain rename can replace an empty folder without an error. An
        // error other than ENOENT also counts as taken, since it does not show that the name is
        // free.
        if (::fstatat(target.Get(), toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
            errno = EEXIST;
            Fail(to, "is in the way");
            return;
        }
        if (!RenameAt(source.Get(), name, target.Get(), toName)) {
            Fail(to, "cannot be made");
            return;
        }
        // The entry leaves one parent and appears in another, so both parents need flushing.
        Touched(from);
        Touched(to);
    }

    // Removes a folder when it is empty.
    void RemoveFolder(const std::string& path) {
        Fd dir = OpenFolderOf(root_, path);
        if (dir.Get() >= 0 && UnlinkAt(dir.Get(), std::string(NameOf(path)), AT_REMOVEDIR))
            Touched(path);
    }

    // Every folder changed flushed, so the journal goes only after what it did is durable.
    void FlushFolders() {
        for (const std::string& folder : folders_) {
            // The folder itself, not its parent: a name below it stands in for its files.
            Fd dir = OpenFolderOf(root_, folder.empty() ? folder : folder + "/x");
            // A folder that can no longer be opened is skipped: a later step may have moved or
            // removed it, and that step noted the parent for flushing.
            if (dir.Get() >= 0 && !SyncFolderAt(dir.Get()))
                Fail(folder, "cannot be flushed");
        }
    }

    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

private:
    // Only the first problem is kept, as it is the one to show. The system's reason is taken from
    // errno at this moment, which is why MoveFolder sets EEXIST itself before calling.
    void Fail(const std::string& path, const char* why) {
        if (problem_.empty())
            problem_ = "\"" + path + "\" " + why + ": " + std::strerror(errno);
    }
    // Notes the parent, whose entries changed: "a/b" gives "a", a top-level name gives the empty
    // string. The set makes many changes in one folder cost one flush.
    void Touched(const std::string& path) { folders_.insert(std::string(FolderOf(path))); }

    int root_;
    std::set<std::string> folders_;
    std::string problem_;
};

std::string Damaged(const std::string& journal, const std::string& why) {
    return "The journal \"" + journal + "\" is damaged (" + why +
           "); nothing was changed. Sets can be read, but not changed until it is moved away.";
}

} // namespace

std::string JournalStuckMessage(const std::string& journal, const std::string& why) {
    return "An interrupted change of the sets could not be finished: " + why + ". Its journal \"" + journal +
           "\" stays; sets can be read, but not changed until it is finished.";
}

// Expects a single name, not a path; callers pass it through NameOf. It is wider than
// IsStagedName: whatever follows the prefix, the name is reserved, the lock file's included.
bool IsStoreName(std::string_view name) {
    return name.starts_with(kStagedPrefix) || name.starts_with(".quorvane.");
}

// At least one digit must follow the prefix, and nothing but digits; the prefix alone is refused
// by the size test.
bool IsStagedName(std::string_view name) {
    const std::string_view prefix = kStagedPrefix;
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           name.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string JournalPath(const std::string& installDir) {
    return installDir + kJournalName;
}

bool JournalExists(const std::string& installDir) {
    struct stat st;
    // lstat, so a link under the journal's name counts even when it leads nowhere.
    // RecoverInterruptedTransaction then reports it as damaged instead of the link going
    // unnoticed.
    return ::lstat(JournalPath(installDir).c_str(), &st) == 0;
}

// Each field is written as its byte count, a colon and its bytes: "a" and "sets/b" become
// "1:a6:sets/b" after the tag. Thanks to the counts, a name may itself hold colons, digits or
// newlines.
std::string FormatJournalRecord(char tag, const std::vector<std::string>& fields) {
    std::string line(1, tag);
    for (const std::string& f : fields)
        line.append(std::to_string(f.size())).append(":").append(f);
    line += '\n';
    return line;
}

// Passing an earlier result as from continues it, so hashing two pieces in turn equals hashing
// them joined. The cast keeps bytes above 127 from being sign-extended into the upper bits.
uint64_t JournalChecksum(std::string_view bytes, uint64_t from) {
    for (const char c : bytes) {
        from ^= static_cast<unsigned char>(c);
        from *= 1099511628211ull;
    }
    return from;
}

// The checksum covers the records and then the nonce's hex digits, not its numeric value;
// ParseJournal hashes the field's text the same way, so both sides must change together.
std::string FormatJournalEnd(uint64_t recordsChecksum, uint64_t nonce) {
    const std::string n = Hex(nonce);
    return FormatJournalRecord(JournalTag::End, {n, Hex(JournalChecksum(n, recordsChecksum))});
}

// Has three outcomes: Damage set, when the text is not what a transaction writes; Committed, when
// a matching end record closes it; or neither, when the writing was cut off, and the caller then
// undoes the records returned.
ParsedJournal ParseJournal(std::string_view text) {
    ParsedJournal journal;
    std::set<std::string> staged;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        JournalRecord record;
        record.Tag = text[pos++];
        for (;;) {
            if (pos >= text.size())
                return journal; // torn by a kill: nothing after it happened
            if (text[pos] == '\n')
                break;
            const size_t digits = text.find_first_not_of("0123456789", pos);
            // The text ends within a length, for example "12" with no colon yet: cut off, not
            // malformed.
            if (digits == std::string_view::npos)
                return journal;
            // Seven digits at most keep the number below 10,000,000, so std::stoul cannot overflow
            // or throw.
            if (text[digits] != ':' || digits == pos || digits - pos > 7) {
                journal.Damage = "a record is malformed at byte " + std::to_string(pos);
                return journal;
            }
            const size_t length = std::stoul(std::string(text.substr(pos, digits - pos)));
            // The right side is the number of bytes after the colon. For "5:ab" that is 4 - 1 - 1
            // = 2, less than 5, so the field was cut off.
            if (length > text.size() - digits - 1)
                return journal;
            record.Fields.emplace_back(text.substr(digits + 1, length));
            pos = digits + 1 + length;
        }
        ++pos;
        if (record.Tag == JournalTag::End) {
            if (record.Fields.size() == 2) {
                const uint64_t sum =
                    JournalChecksum(record.Fields[0], JournalChecksum(text.substr(0, start)));
                // A mismatch is not reported as damage: Committed stays false and the staged work
                // is undone.
                journal.Committed = record.Fields[1] == Hex(sum);
            } else if (!record.Fields.empty()) {
                journal.Damage = "the end record has " + std::to_string(record.Fields.size()) + " fields";
            }
            // An end record without a checksum is an earlier version's: not taken as whole.
            if (journal.Damage.empty() && pos < text.size())
                journal.Damage = "records follow the end record";
            return journal;
        }
        const std::string problem = RecordProblem(record, staged);
        if (!problem.empty()) {
            journal.Damage = problem;
            return journal;
        }
        if (record.Tag == JournalTag::Staged)
            staged.insert(record.Fields[0]);
        journal.Records.push_back(std::move(record));
    }
    // The text ended exactly after a whole record, or was empty; without an end record it is not
    // committed.
    return journal;
}

// The caller must hold the installation lock exclusively, as InstallationLock does. The journal is
// read and checked whole before the first file is touched, and unlinked only when everything else
// succeeded, so a failed or killed run can be repeated from the start.
RecoveryResult RecoverInterruptedTransaction(const std::string& installDir) {
    const std::string path = JournalPath(installDir);
    RecoveryResult result;
    // Never through a link, never waiting on a pipe, never more than a journal can hold.
    Fd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT)
            return result;
        // With O_NOFOLLOW, ELOOP means that the name itself is a link. Other errors say nothing
        // about the content, so they are reported as Stuck, not Damaged.
        result.What = errno == ELOOP ? RecoveryResult::Outcome::Damaged : RecoveryResult::Outcome::Stuck;
        result.Message =
            errno == ELOOP
                ? Damaged(path, "it is a symbolic link")
                : JournalStuckMessage(path, std::string("it cannot be read: ") + std::strerror(errno));
        return result;
    }
    struct stat st;
    std::string damage;
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        damage = "it is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kJournalMaxBytes)
        damage = "it is larger than any journal";
    std::string text;
    if (damage.empty()) {
        // One byte more than allowed, so that a file that grew after fstat is noticed by got
        // exceeding the limit rather than silently cut.
        text.resize(kJournalMaxBytes + 1);
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(file.Get(), text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.What = RecoveryResult::Outcome::Stuck;
                result.Message =
                    JournalStuckMessage(path, std::string("it cannot be read: ") + std::strerror(errno));
                return result;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        if (got > kJournalMaxBytes)
            damage = "it is larger than any journal";
    }
    ParsedJournal journal;
    if (damage.empty()) {
        journal = ParseJournal(text);
        damage = journal.Damage;
    }
    if (!damage.empty()) {
        result.What = RecoveryResult::Outcome::Damaged;
        result.Message = Damaged(path, damage);
        return result;
    }

    Fd root(::open(installDir.empty() ? "." : installDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) {
        result.What = RecoveryResult::Outcome::Stuck;
        result.Message = JournalStuckMessage(path, "the installation folder cannot be opened");
        return result;
    }
    Recovery recovery(root.Get());
    if (journal.Committed) {
        // Each kind of record gets its own pass over the journal, and a pass starts only when the
        // ones before it met no problem.
        for (const JournalRecord& r : journal.Records)
            if (r.Tag == JournalTag::Rename)
                recovery.Rename(r.Fields[0], r.Fields[1]);
        if (recovery.Ok())
            for (const JournalRecord& r : journal.Records)
                if (r.Tag == JournalTag::Remove)
                    recovery.RemoveFile(r.Fields[0]);
        // After the renames and removals, whose paths name the folders where they were.
        if (recovery.Ok())
            for (const JournalRecord& r : journal.Records)
                if (r.Tag == JournalTag::MoveDir)
                    recovery.MoveFolder(r.Fields[0], r.Fields[1]);
    }
    // Staged files not renamed (all of them without the end record) go, then the folders made
    // for them, and at commit the folders emptied.
    if (recovery.Ok())
        for (const JournalRecord& r : journal.Records)
            if (r.Tag == JournalTag::Staged)
                recovery.RemoveFile(r.Fields[0]);
    // Backwards, so that with "a" recorded before "a/b" the inner folder goes first and the outer
    // one can be empty by its turn. A commit removes the RemoveDir folders, an undo the Created
    // ones.
    if (recovery.Ok())
        for (auto r = journal.Records.rbegin(); r != journal.Records.rend(); ++r)
            if (r->Tag == (journal.Committed ? JournalTag::RemoveDir : JournalTag::Created))
                recovery.RemoveFolder(r->Fields[0]);
    if (recovery.Ok())
        recovery.FlushFolders();
    std::string problem = recovery.Problem();
    // On any earlier problem the unlink is skipped and the journal stays, so the next writer's
    // lock tries again. A journal already gone is no problem.
    if (problem.empty() && !UnlinkAt(root.Get(), kJournalName, 0) && errno != ENOENT)
        problem = std::string("the journal cannot be removed: ") + std::strerror(errno);
    if (!problem.empty()) {
        result.What = RecoveryResult::Outcome::Stuck;
        result.Message = JournalStuckMessage(path, problem);
        return result;
    }
    // Flushes the folder that held the journal, so that its removal reaches the disk as well.
    SyncFolderAt(root.Get());
    result.What = RecoveryResult::Outcome::Done;
    return result;
}

} // namespace quorvane
