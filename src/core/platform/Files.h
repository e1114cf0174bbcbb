// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace quorvane {

// Paths are bytes composed by plain concatenation with "/" as separator.

// The path of an existing entry that names the same thing ignoring letter case: the exact
// name is kept when it exists, otherwise each missing component is looked up in its folder
// by SameName, the rule of the set index. Components that match nothing are kept as given, so a new file
// gets the composed name.
std::string ResolvePath(const std::string& path);

// A regular file at ResolvePath(path), open for reading until the object goes.
// QuorvaneError "Unable to open file" naming path when it is missing, a folder, or cannot be
// opened; every failed read later is the same error.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    const std::string& Path() const { return path_; }
    int Fd() const { return fd_; }
    // As the file was when it was opened.
    const struct stat& Status() const { return status_; }

    // Up to size bytes into buffer, from the file position or from offset; 0 at the end.
    size_t Read(char* buffer, size_t size) const;
    size_t ReadAt(char* buffer, size_t size, uint64_t offset) const;

private:
    std::string path_;
    int fd_ = -1;
    struct stat status_ = {};
};

// Whole content of the file at ResolvePath(path); QuorvaneError "Unable to open file" when
// it is missing, a folder, or unreadable.
std::string ReadFileBytes(const std::string& path);
// The same content in the first bytes of buffer, which keeps its storage when it is large
// enough and is never made smaller; returns the content's length. Bytes past it are not the
// file's. For reading many files in a row without fresh memory for each.
size_t ReadFileInto(const std::string& path, std::string& buffer);
// The same from a file already open, from where it stands.
size_t ReadFileInto(const ReadOnlyFile& file, std::string& buffer);

// The same content handed to take in order, a piece of a quarter mebibyte or less at a time,
// so that a big file is never held whole; the same error as ReadFileBytes, also when a read
// fails part way.
void ReadFilePieces(const std::string& path, const std::function<void(std::string_view)>& take);

// Replaces the file atomically: temporary file in the same folder, flushed, renamed over the
// target (a symbolic link is followed), folder flushed; permission bits of an old file kept.
// On failure the old file is untouched and QuorvaneError "Unable to create file" is thrown.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// The file a write of path replaces or creates: ResolvePath, then symbolic links followed.
std::string WriteTargetPath(const std::string& path);

// The folder as the system names it, every symbolic link followed, with a trailing "/" ("." for
// an empty path); empty when it does not exist or cannot be reached.
std::string RealFolder(const std::string& dir);

bool FileExists(const std::string& path);      // a regular file (after ResolvePath)
bool DirectoryExists(const std::string& path); // a folder (after ResolvePath)
bool PathExists(const std::string& path);      // anything at all (after ResolvePath)

// Best effort, no error: true when the file was deleted.
bool DeleteFileQuietly(const std::string& path);
// Best effort, no error: removes an empty folder.
bool RemoveDirQuietly(const std::string& path);
// Creates the folder and its missing parents; false when that failed, errno telling why.
bool ForceDirectories(const std::string& path);
// Copies a file (atomically at the destination); false when that failed.
bool CopyFileQuietly(const std::string& from, const std::string& to);

// The path without "/" at its end (but "/" itself): a folder as rename and stat name it.
std::string WithoutTrailingSlashes(std::string path);
// Everything up to and including the last "/": the folder a path's file is in.
std::string ParentFolder(std::string_view path);
// The part after the last "/": the file's name in that folder.
std::string NameInFolder(std::string_view path);
// The part after the last "\", "/" or ":".
std::string ExtractFileName(std::string_view path);
// Everything up to and including the last "\", "/" or ":".
std::string ExtractFilePath(std::string_view path);
// The file name without its last extension (a.b.set gives a.b).
std::string ChangeFileExtToNothing(std::string_view fileName);

// Folder of the running executable, with a trailing "/".
std::string ExecutableDirectory();
// Full path of the running executable.
std::string ExecutablePath();

// True for a non-empty name that holds none of "\", "/", ":" and is neither "." nor "..".
bool IsBareName(std::string_view name);

// The longest file name, in bytes, that the file system holds in folder; set files are staged
// under short names of their own (Transaction), so the whole limit is usable. folder need not
// exist yet; its nearest existing parent decides.
size_t LongestWritableName(const std::string& folder);

// WriteFileAtomic for content produced in pieces: the bytes go through a buffer into the
// temporary file, and only Commit puts it in place of the target, with the same flushes, link
// following and permission bits. A writer destroyed without Commit removes its temporary file
// and leaves the target as it was. Every failure is QuorvaneError "Unable to create file".
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes) {
        if (bytes.size() <= kBufferSize - used_) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            WriteThrough(bytes);
        }
    }
    // Room for n bytes (at most kBufferSize) straight in the buffer, flushing it first when
    // needed; Advance then counts the bytes put there. Spares a caller that writes many small
    // pieces a copy call for each.
    char* Room(size_t n) {
        if (n > kBufferSize - used_)
            Flush();
        return buffer_.get() + used_;
    }
    void Advance(size_t n) { used_ += n; }
    void Commit();

    static constexpr size_t kBufferSize = size_t{1} << 20;

private:
    void WriteThrough(std::string_view bytes);
    void Flush();

    std::string path_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    unsigned mode_ = 0;
    bool committed_ = false;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    uint64_t written_ = 0;
};

} // namespace quorvane
