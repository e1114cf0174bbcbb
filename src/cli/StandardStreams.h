// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane::cli {

// The file name that stands for standard input or standard output.
inline constexpr char kStandardStream[] = "-";

// Writes the file at path to standard output in pieces.
void CopyFileToStandardOutput(const std::string& path);

// A file in the temporary folder, removed when this goes; for commands whose core works on a
// file while the writer gave standard input or output.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }
    // Fills the file with everything standard input holds.
    void FillFromStandardInput() const;

private:
    std::string path_;
};

} // namespace quorvane::cli
