// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLock.h"
#include "core/platform/Journal.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// Several files written as one: all or nothing, also across a kill at any moment.
//
// Under the exclusive installation lock, Write stages each file as a temporary file
// ".qvtx<n>" in its target's folder (its writeback started at once), and a journal
// ".quorvane.journal" in the installation folder names every staged file and every folder
// created for them before it is made (Journal.h). Every file and folder lies inside the
// installation folder. Commit is one place, in phases:
// one flush pass over the staged files, then their folders, append the commit record (every
// rename and removal, then an end record with a checksum) to the journal and flush it, which is the point of
// no return; then rename in the order written, flush each folder once, rename what was staged with WriteLast
// and flush its folder, remove, and delete the journal. Whoever takes the lock next finishes a journal with a
// commit record and undoes one without (staged files and created folders removed).
class Transaction {
public:
    // Takes the exclusive lock (see InstallationLock), which finishes or undoes an earlier
    // interrupted transaction.
    explicit Transaction(const std::string& installDir, int waitMillis = kLockWaitMillis);
    // Without Commit everything staged is undone.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Why path cannot be written as a file, in words that follow the quoted file name
    // ("is a folder", ...), or nothing when it can. Checks done before the first write.
    static std::optional<std::string> WriteProblem(const std::string& path);

    // Creates the folder and its missing parents; the ones created are removed on undo.
    // QuorvaneError "Unable to create file" naming the folder when that fails.
    void MakeDirectory(const std::string& dir);
    // Stages the new content of path (a symbolic link is followed, the old file's permission
    // bits kept); a second write of one file replaces the first. QuorvaneError "Unable to
    // create file" naming path when it cannot be staged.
    void Write(const std::string& path, std::string_view bytes);

    // The content of a file being staged, taken in large pieces that go to the staged file as
    // they fill (their writeback started at once), so no whole copy of it is ever held.
    class Output {
    public:
        void Append(std::string_view bytes) {
            if (bytes.size() <= capacity_ - used_) {
                if (!bytes.empty())
                    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
                used_ += bytes.size();
            } else {
                AppendPiece(bytes);
            }
        }
        // Drops everything appended so far: the content starts again empty.
        void Restart();

    private:
        friend class Transaction;
        Output(int fd, char* buffer, size_t capacity) : fd_(fd), buffer_(buffer), capacity_(capacity) {}
        void AppendPiece(std::string_view bytes);
        void Flush();
        void Put(std::string_view bytes);

        int fd_;
        char* buffer_;
        size_t capacity_;
        size_t used_ = 0;
        uint64_t written_ = 0;
        bool failed_ = false;
    };
    // As Write, with the content appended by produce. An exception from produce undoes the
    // staging of this file and passes on.
    void Write(const std::string& path, const std::function<void(Output&)>& produce);
    // As Write, but renamed only once every file staged with Write is durable in its place:
    // the set index, which must never name a set that is not whole on disk.
    void WriteLast(const std::string& path, std::string_view bytes);
    // The file is deleted at commit; a missing file is no error.
    void Remove(const std::string& path);
    // The folder is removed at commit when it is empty then.
    void RemoveDirectory(const std::string& dir);
    // The folder from, with all it holds, is moved to the free name to (its parent folder must
    // exist) at commit, after the renames of files staged with Write and the removals, whose
    // paths therefore name the folder where it was, and before the files staged with WriteLast.
    // QuorvaneError naming the folder when from is no folder or to is taken.
    void MoveDirectory(const std::string& from, const std::string& to);
    // Makes everything staged the new state. QuorvaneError when a file cannot be flushed
    // (nothing changed) or, past the point of no return, cannot be renamed (the next taker of
    // the lock finishes the rest).
    void Commit();

private:
    struct Staged {
        std::string Temp;
        std::string Target;
        std::string Path;                     // as the caller named it, for messages
        std::string TempInside, TargetInside; // relative to the installation folder
        bool Last = false;                    // WriteLast
    };
    struct Removal {
        std::string Path;
        std::string Inside; // relative to the installation folder
    };
    // path relative to the installation folder, its links resolved; QuorvaneError naming
    // named when it lies outside.
    std::string Inside(const std::string& path, const std::string& named) const;
    void Record(char tag, const std::vector<std::string>& fields, bool flush);
    void Undo() noexcept;

    std::string installDir_;
    InstallationLock lock_;
    std::string root_;        // the installation folder's real path, with its trailing "/"
    size_t journalBytes_ = 0; // of the records known written
    bool endWritten_ = false;
    uint64_t checksum_ = kJournalChecksumStart;
    int journal_ = -1;
    int nextTemp_ = 0;
    bool committed_ = false;
    std::vector<Staged> staged_;
    std::map<std::string, size_t> stagedByTarget_;
    std::set<std::string> folders_;    // folders that hold staged files
    std::vector<std::string> created_; // folders made, parents first
    std::vector<Removal> removals_;    // files
    std::vector<Removal> dirRemovals_;
    std::vector<std::pair<Removal, Removal>> moves_; // folders: from, to
    std::unique_ptr<char[]> buffer_;                 // of every Output, made on first use
};

} // namespace quorvane
