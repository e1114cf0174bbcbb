// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// The journal of a transaction: ".quorvane.journal" in the installation folder, written by
// Transaction, read and acted on by whoever takes the installation lock next.
inline constexpr const char* kJournalName = ".quorvane.journal";

// Record tags. A record is one tag letter, then each field as its length in decimal, ":" and
// its bytes, then LF: paths may hold any byte but NUL, so lengths rather than separators.
struct JournalTag {
    static constexpr char Folder = 'F';    // a folder that may hold staged files
    static constexpr char Created = 'M';   // a folder made by the transaction
    static constexpr char Rename = 'R';    // staged file, target
    static constexpr char Remove = 'X';    // a file deleted at commit
    static constexpr char RemoveDir = 'Y'; // a folder removed at commit when empty
    static constexpr char End = 'E';       // the commit record is complete
};

// The name every staged file starts with.
inline constexpr const char* kStagedPrefix = ".qvtx";

std::string JournalPath(const std::string& installDir);
bool JournalExists(const std::string& installDir);

// One record as it goes into the journal.
std::string FormatJournalRecord(char tag, const std::vector<std::string>& fields);

struct JournalRecords {
    std::vector<std::pair<char, std::vector<std::string>>> Records;
    bool Committed = false;
};
// The records up to the first torn one or the end record.
JournalRecords ParseJournal(std::string_view text);

// Finishes or undoes an interrupted transaction of the installation; the caller holds the
// exclusive lock. Best effort: a step that fails is left for the next taker.
void RecoverInterruptedTransaction(const std::string& installDir);

} // namespace quorvane
