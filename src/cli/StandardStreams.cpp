// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StandardStreams.h"

#include "cli/Commands.h"

#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace quorvane::cli {

namespace {

// Writes results to standard output and gives commands that need a real file a temporary one,
// which can be filled from standard input. A ScratchFile creates its file when constructed, closes
// it at once and keeps only the path, so later steps open it again by name until the destructor
// unlinks it. System call failures in writing, creating and filling are thrown as QuorvaneError.
std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp == '/' ? tmp : "/tmp";
    return dir.back() == '/' ? dir : dir + "/";
}

// A write may take only part of the data, so the rest is sent again; an interrupted call is simply
// repeated.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void Print(const std::string& text) {
    // Flushing here brings out errors that buffering would hide until exit.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw QuorvaneError("Unable to write to standard output: " + std::string(std::strerror(errno)));
}

void CopyFileToStandardOutput(const std::string& path) {
    ReadFilePieces(path, [](std::string_view piece) { Print(std::string(piece)); });
}

ScratchFile::ScratchFile() {
    // mkostemp replaces the six X in place, so path_ then holds the real name.
    path_ = TemporaryFolder() + "quorvane-XXXXXX";
    const int fd = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0)
        throw CreateError(path_);
    ::close(fd);
}

ScratchFile::~ScratchFile() {
    ::unlink(path_.c_str());
}

void ScratchFile::FillFromStandardInput() const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw CreateError(path_);
    constexpr size_t kPiece = size_t{1} << 20;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, piece.get(), kPiece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            throw QuorvaneError("Unable to read standard input: " + std::string(std::strerror(error)));
        }
        if (n == 0)
            break;
        if (!WriteAll(fd, piece.get(), static_cast<size_t>(n))) {
            const QuorvaneError error = CreateError(path_);
            ::close(fd);
            throw error;
        }
    }
    // Some write errors are reported only on closing.
    if (::close(fd) != 0)
        throw CreateError(path_);
}

} // namespace quorvane::cli
