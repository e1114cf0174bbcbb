// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Files.h"

#include "core/platform/CompareEntries.h"
#include "core/platform/DurableFiles.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane {

namespace {

// The name a file is first written under, beside its target, before the rename.
std::string TemporaryName(const std::string& name) {
    // mkostemp needs the name to end in six X, which it overwrites in place: "set.txt" becomes
    // ".set.txt." plus six characters of its choosing.
    return "." + name + ".XXXXXX";
}

bool LstatOk(const std::string& p, struct stat* st) {
    return ::lstat(p.empty() ? "." : p.c_str(), st) == 0;
}

// The entry of folder dir whose name is the same name (SameName); the smallest such
// name wins so the choice does not depend on the folder's order. Empty when none.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name) {
    // An empty dir is the current folder, which ResolvePath passes for the first part of a
    // relative path. A folder that cannot be opened gives the same empty result as one without a
    // match.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string best;
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        // The byte comparison goes first because SameName may need the collator. With "List" and
        // "LIST" both present, "LIST" wins, since "I" sorts before "i".
        if ((!found || entry < best) && SameName(entry, name)) {
            best = std::string(entry);
            found = true;
        }
    }
    ::closedir(d);
    return best;
}

// File system folder of a path: up to and including the last "/" (names may hold ":" or "\\").
std::string ParentDir(const std::string& path) {
    size_t p = path.rfind('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string BaseName(const std::string& path) {
    size_t p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Follows symbolic links so that replacing the file keeps the link.
std::string FollowLinks(std::string path) {
    // The bound ends a loop of links. The path returned then is still a link, on which stat fails
    // with an error other than ENOENT, and the writers refuse it.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buf(PATH_MAX + 1);
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0)
            return path;
        std::string target(buf.data(), static_cast<size_t>(n));
        // A relative target counts from the link's own folder: "/a/b/x" pointing to "../y" gives
        // "/a/b/../y".
        if (target[0] != '/')
            target = ParentDir(path) + target;
        path = target;
    }
    return path;
}

} // namespace

// Finds the spelling on disk of a path typed in another letter case. With only "/data/lists"
// present, "/data/Lists/New.txt" becomes "/data/lists/New.txt": each part is looked up in the
// folder resolved so far, and a part without a match is kept as typed.
std::string ResolvePath(const std::string& path) {
    struct stat st;
    // A path that exists as typed wins over case variants. A dangling link counts as existing
    // here, since lstat looks at the link itself.
    if (path.empty() || LstatOk(path, &st))
        return path;
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool missing = false;
    // Equality is let through so that a path ending in "/" runs once more with an empty part and
    // keeps its slash.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        bool last = slash == std::string::npos;
        std::string comp = path.substr(pos, last ? std::string::npos : slash - pos);
        // Once one part is missing, nothing below it can exist, so the rest is copied without
        // reading folders.
        if (!comp.empty() && comp != "." && comp != ".." && !missing) {
            if (!LstatOk(result + comp, &st)) {
                std::string other = FindEntryIgnoringCase(result, comp);
                if (other.empty())
                    missing = true;
                else
                    comp = other;
            }
        }
        result += comp;
        if (last)
            break;
        result += '/';
        pos = slash + 1;
    }
    return result;
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    const std::string resolved = ResolvePath(path);
    fd_ = resolved.empty() ? -1 : ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    // Opening a folder for reading succeeds, hence the check for a regular file. The descriptor is
    // closed by hand because the destructor does not run when the constructor throws.
    if (fd_ < 0 || ::fstat(fd_, &status_) != 0 || !S_ISREG(status_.st_mode)) {
        if (fd_ >= 0)
            ::close(fd_);
        throw OpenError(path);
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(fd_);
}

// May return fewer bytes than asked for; only 0 means the end of the file. An interrupted call is
// repeated.
size_t ReadOnlyFile::Read(char* buffer, size_t size) const {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw OpenError(path_);
    }
}

// pread leaves the file position alone, so calls to this do not disturb a sequence of Read calls.
size_t ReadOnlyFile::ReadAt(char* buffer, size_t size, uint64_t offset) const {
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw OpenError(path_);
    }
}

size_t ReadFileInto(const std::string& path, std::string& buffer) {
    return ReadFileInto(ReadOnlyFile(path), buffer);
}

size_t ReadFileInto(const ReadOnlyFile& file, std::string& buffer) {
    // One byte more than the size, so that reading up to the end needs no reallocation,
    // which would briefly hold the content twice. A buffer large enough already is used as
    // it is: its pages are in memory, and nothing is filled before the read fills it.
    const size_t wanted = static_cast<size_t>(file.Status().st_size) + 1;
    if (buffer.size() < wanted) {
        // A fresh buffer of just the size: growing the old one would copy it and could
        // double its capacity.
        buffer = std::string();
        buffer.resize(wanted);
    }
    size_t got = 0;
    for (;;) {
        if (got == buffer.size())
            buffer.resize(buffer.size() + 65536);
        const size_t n = file.Read(buffer.data() + got, buffer.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

std::string ReadFileBytes(const std::string& path) {
    std::string data;
    data.resize(ReadFileInto(path, data));
    return data;
}

// The buffer is reused, so a view is valid only during its call to take. Pieces end at arbitrary
// bytes, possibly within a line or a character.
void ReadFilePieces(const std::string& path, const std::function<void(std::string_view)>& take) {
    const ReadOnlyFile file(path);
    constexpr size_t pieceSize = size_t{256} << 10;
    std::unique_ptr<char[]> piece(new char[pieceSize]);
    while (const size_t n = file.Read(piece.get(), pieceSize))
        take(std::string_view(piece.get(), n));
}

namespace {

// The reasons for refusing a path that names no file, or a target that is no regular file.
int NotAFileError(const std::string& path) {
    return path.empty() ? ENOENT : EISDIR;
}

int NotARegularFileError(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

} // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/')
        throw CreateError(path, NotAFileError(path));
    std::string target = FollowLinks(ResolvePath(path));
    struct stat old;
    bool hadOld = ::stat(target.c_str(), &old) == 0;
    // Only a missing target may be created: a link loop or an unreachable target must not
    // have the link itself replaced by the rename.
    if (!hadOld && errno != ENOENT)
        throw CreateError(path);
    if (hadOld && !S_ISREG(old.st_mode))
        throw CreateError(path, NotARegularFileError(old));

    std::string dir = ParentDir(target);
    std::string tmpl = dir + TemporaryName(BaseName(target));
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        throw CreateError(path);
    ::flock(fd, LOCK_EX); // held while written: the start's clean-up leaves a live write alone
    mode_t mode = hadOld ? (old.st_mode & 07777) : NewFileMode();
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && SyncFile(fd);
    ok = (::close(fd) == 0) && ok;
    if (!ok || !RenameFile(tmpl, target)) {
        ::unlink(tmpl.c_str());
        throw CreateError(path);
    }
    SyncFolder(dir);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path) {
    if (path.empty() || path.back() == '/')
        throw CreateError(path, NotAFileError(path));
    target_ = FollowLinks(ResolvePath(path));
    struct stat old;
    const bool hadOld = ::stat(target_.c_str(), &old) == 0;
    // As in WriteFileAtomic: only a missing target may be created.
    if (!hadOld && errno != ENOENT)
        throw CreateError(path);
    if (hadOld && !S_ISREG(old.st_mode))
        throw CreateError(path, NotARegularFileError(old));
    mode_ = hadOld ? (old.st_mode & 07777) : NewFileMode();
    temp_ = ParentDir(target_) + TemporaryName(BaseName(target_));
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw CreateError(path);
    ::flock(fd_, LOCK_EX); // held while written: the start's clean-up leaves a live write alone
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

// Without a successful Commit the target stays untouched and the temporary file is removed.
AtomicFileWriter::~AtomicFileWriter() {
    if (committed_)
        return;
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

void AtomicFileWriter::Flush() {
    if (used_ == 0)
        return;
    if (!WriteAll(fd_, std::string_view(buffer_.get(), used_)))
        throw CreateError(path_);
    // Writeback starts now, so the flush at Commit finds little left to write.
    ::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(used_), SYNC_FILE_RANGE_WRITE);
    // written_ is the file offset at which the next batch starts, so it moves only after the range
    // above has used it.
    written_ += used_;
    used_ = 0;
}

void AtomicFileWriter::WriteThrough(std::string_view bytes) {
    // With 10 bytes free, 25 bytes are taken as 10, a Flush, then the remaining 15. A buffer
    // filled exactly stays in memory until more bytes or Commit arrive.
    while (!bytes.empty()) {
        if (used_ == kBufferSize)
            Flush();
        const size_t n = std::min(bytes.size(), kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void AtomicFileWriter::Commit() {
    if (committed_ || fd_ < 0)
        throw CreateError(path_, EINVAL);
    Flush();
    bool ok = ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0 && SyncFile(fd_);
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (!ok || !RenameFile(temp_, target_))
        throw CreateError(path_); // the destructor removes the temporary file
    committed_ = true;
    SyncFolder(ParentDir(target_));
}

std::string WriteTargetPath(const std::string& path) {
    return FollowLinks(ResolvePath(path));
}

// stat follows links, so a link to a regular file counts and a dangling one does not; PathExists,
// using lstat, reports both.
bool FileExists(const std::string& path) {
    struct stat st;
    std::string r = ResolvePath(path);
    return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    std::string r = ResolvePath(path);
    return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st;
    std::string r = ResolvePath(path);
    return !r.empty() && ::lstat(r.c_str(), &st) == 0;
}

// Removes a link itself and not its target; a folder is refused.
bool DeleteFileQuietly(const std::string& path) {
    std::string r = ResolvePath(path);
    struct stat st;
    if (r.empty() || ::lstat(r.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(r.c_str()) == 0;
}

bool RemoveDirQuietly(const std::string& path) {
    std::string r = ResolvePath(path);
    return !r.empty() && ::rmdir(r.c_str()) == 0;
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::string r = ResolvePath(path);
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    if (DirectoryExists(r))
        return true;
    std::string parent = ParentDir(r);
    if (!parent.empty() && parent != r && parent != "/" && !ForceDirectories(parent))
        return false;
    if (::mkdir(r.c_str(), 0777) == 0)
        return true;
    // The mkdir's reason, not the look that follows, is what a caller reports; something
    // else in the folder's place makes the path no folder.
    const int error = errno;
    if (DirectoryExists(r))
        return true;
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

bool CopyFileQuietly(const std::string& from, const std::string& to) {
    try {
        // The whole content passes through memory. The copy takes the permission bits of the file
        // it replaces, or those of a new file, and not the source's.
        WriteFileAtomic(to, ReadFileBytes(from));
        return true;
    } catch (const QuorvaneError&) {
        return false;
    }
}

std::string RealFolder(const std::string& dir) {
    char* real = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
    if (!real)
        return {};
    std::string out(real);
    std::free(real);
    if (out.back() != '/')
        out += '/';
    return out;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ParentFolder(std::string_view path) {
    return ParentDir(std::string(path));
}

std::string NameInFolder(std::string_view path) {
    return BaseName(std::string(path));
}

// Unlike NameInFolder, this also splits at "\" and ":", so "C:\Lists\a.txt" gives "a.txt".
// ExtractFilePath returns exactly the part cut off here.
std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of("\\/:");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFilePath(std::string_view path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

// Only the last extension goes: "a.b.txt" gives "a.b", and ".txt" gives an empty string.
std::string ChangeFileExtToNothing(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string ExecutablePath() {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink writes no terminating zero, so the length comes from its result.
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

std::string ExecutableDirectory() {
    std::string dir = ParentDir(ExecutablePath());
    return dir.empty() ? std::string("./") : dir;
}

size_t LongestWritableName(const std::string& folder) {
    std::string existing = folder;
    while (!existing.empty() && !DirectoryExists(existing)) {
        // The search starts before a trailing slash, so that each round drops one folder:
        // "/data/new/" becomes "/data/", and a relative "new/" becomes empty, meaning the current
        // folder.
        const size_t slash = existing.find_last_of('/', existing.size() >= 2 ? existing.size() - 2 : 0);
        existing = slash == std::string::npos ? std::string() : existing.substr(0, slash + 1);
    }
    long limit = ::pathconf(existing.empty() ? "." : ResolvePath(existing).c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both on failure and when there is no fixed limit; NAME_MAX stands in for
    // either.
    if (limit <= 0)
        limit = NAME_MAX;
    return static_cast<size_t>(limit);
}

// Refuses the separators ExtractFileName splits at, so an accepted name passes through that
// function unchanged.
bool IsBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

} // namespace quorvane
