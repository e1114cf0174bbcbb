// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The journal of a transaction: ".quorvane.journal" in the installation folder, written by
// Transaction, read and acted on by whoever takes the installation lock next.
inline constexpr const char* kJournalName = ".quorvane.journal";
inline constexpr const char* kLockName = ".quorvane.lock";
// Every staged file is this prefix and a number, in its target's folder.
inline constexpr const char* kStagedPrefix = ".qvtx";
// No transaction writes more; anything larger is not a journal of ours.
inline constexpr size_t kJournalMaxBytes = size_t{1} << 20;

// A record is one tag letter, then each field as its length in decimal, ":" and its bytes,
// then LF: paths may hold any byte but NUL, so lengths rather than separators. Every path is
// relative to the installation folder.
struct JournalTag {
    static constexpr char Staged = 'S';    // a staged file, recorded before it is made
    static constexpr char Created = 'M';   // a folder made by the transaction
    static constexpr char Rename = 'R';    // staged file, its target in the same folder
    static constexpr char Remove = 'X';    // a file deleted at commit
    static constexpr char RemoveDir = 'Y'; // a folder removed at commit when empty
    static constexpr char MoveDir = 'D';   // a folder moved at commit, to a name that is free
    static constexpr char End = 'E';       // nonce, checksum of every byte before: the commit record is whole
};

// Names the store keeps for itself (".qvtx...", ".quorvane...."): never a list or a set.
bool IsStoreName(std::string_view name);
// ".qvtx" and digits.
bool IsStagedName(std::string_view name);

std::string JournalPath(const std::string& installDir);
// Anything at all under the journal's name.
bool JournalExists(const std::string& installDir);

std::string FormatJournalRecord(char tag, const std::vector<std::string>& fields);
// The checksum of journal bytes, continued from an earlier one.
inline constexpr uint64_t kJournalChecksumStart = 14695981039346656037ull;
uint64_t JournalChecksum(std::string_view bytes, uint64_t from = kJournalChecksumStart);
// The end record after records whose checksum is recordsChecksum.
std::string FormatJournalEnd(uint64_t recordsChecksum, uint64_t nonce);

struct JournalRecord {
    char Tag = 0;
    std::vector<std::string> Fields;
};
struct ParsedJournal {
    // Up to the end record, or up to a record torn by a kill at the end of the text.
    std::vector<JournalRecord> Records;
    // The end record is whole and its checksum matches everything before it.
    bool Committed = false;
    // Why the text is no journal a transaction could have left; empty when it is one.
    std::string Damage;
};
// Reads the records and checks each as recovery needs it: known tags and field counts, paths
// relative and inside the installation, staged names only where they were recorded as staged,
// targets beside their staged file, no store names as targets.
ParsedJournal ParseJournal(std::string_view text);

struct RecoveryResult {
    enum class Outcome {
        Nothing, // no journal
        Done,    // finished or undone, journal removed
        Damaged, // not a journal of ours: nothing touched
        Stuck,   // a step failed: the journal stays for a later try
    };
    Outcome What = Outcome::Nothing;
    // For Damaged and Stuck: names the journal and says why; sets can be read, not written.
    std::string Message;
    bool Failed() const { return What == Outcome::Damaged || What == Outcome::Stuck; }
};

// Why a journal stays that recovery could not finish, naming it.
std::string JournalStuckMessage(const std::string& journal, const std::string& why);

// Finishes (with a whole end record) or undoes (without) an interrupted transaction of the
// installation; the caller holds the exclusive lock. Acts only below the installation folder,
// never through a symbolic link, and only on what the journal names.
RecoveryResult RecoverInterruptedTransaction(const std::string& installDir);

} // namespace quorvane
