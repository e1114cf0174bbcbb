// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane {

class ReadOnlyFile;

// A regular file's bytes seen in place, mapped read-only, so that reading a large list costs
// no copy. Should another program shorten the file while it is mapped, the pages past its new
// end read as zero bytes instead of ending the process, and Cut() says so: a torn read, as a
// read racing the same rewrite would give, never a crash.
class MappedFile {
public:
    MappedFile() = default;
    // The file's bytes as they are now; not Mapped() when the system cannot map it (then read
    // it instead). An empty file is mapped, with no bytes.
    explicit MappedFile(const ReadOnlyFile& file);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Mapped() const { return mapped_; }
    std::string_view Bytes() const { return {data_, size_}; }
    // Whether some page was found cut off since the mapping was made.
    bool Cut() const;

private:
    void Release();

    const char* data_ = nullptr;
    size_t size_ = 0;
    int slot_ = -1; // in the table the bus-error handler looks the address up in
    bool mapped_ = false;
};

} // namespace quorvane
