// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A list file: one entry per line, split at CR, LF or CR LF; a final line end adds no
// entry; entries are never trimmed.
std::vector<std::string> ParseListText(std::string_view text);
// Every entry followed by CR LF.
std::string FormatListText(const std::vector<std::string>& entries);

// QuorvaneError "Unable to open file" when the file cannot be read.
std::vector<std::string> LoadListFile(const std::string& path);
// Atomic replace; QuorvaneError "Unable to create file" when it cannot be written.
void SaveListFile(const std::string& path, const std::vector<std::string>& entries);

// The entries of ParseListText from text that comes in pieces, each handed to take as a view
// that lasts until take returns; nothing but an entry cut by a piece's end is copied.
class ListTextSplitter {
public:
    template <class Take> void Feed(std::string_view piece, Take&& take) {
        const char* p = piece.data();
        const size_t n = piece.size();
        size_t start = 0;
        if (afterCr_ && n > 0) {
            afterCr_ = false;
            if (p[0] == '\n')
                start = 1;
        }
        for (size_t i = start; i < n; ++i) {
            if (p[i] != '\r' && p[i] != '\n')
                continue;
            if (partial_.empty()) {
                take(std::string_view(p + start, i - start));
            } else {
                partial_.append(p + start, i - start);
                take(std::string_view(partial_));
                partial_.clear();
            }
            if (p[i] == '\r') {
                if (i + 1 == n)
                    afterCr_ = true;
                else if (p[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        partial_.append(p + start, n - start);
    }

    // The last entry, when the text does not end with a line end.
    template <class Take> void Finish(Take&& take) {
        if (!partial_.empty())
            take(std::string_view(partial_));
        partial_.clear();
        afterCr_ = false;
    }

private:
    std::string partial_;  // the start of an entry that goes on in the next piece
    bool afterCr_ = false; // the last piece ended with CR, whose LF may begin the next one
};

// The entries of LoadListFile, handed to take one at a time while the file is read in pieces,
// so that a big list is never held whole; the same error as LoadListFile.
void ReadListFileEntries(const std::string& path, const std::function<void(std::string_view)>& take);

// SaveListFile of count entries, entry(i) giving the i-th, for lists not held as strings.
void SaveListFile(const std::string& path, size_t count,
                  const std::function<std::string_view(size_t)>& entry);

} // namespace quorvane
