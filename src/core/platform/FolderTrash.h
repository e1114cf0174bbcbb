// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace quorvane {

// Where a deleted set's folder goes after it has left the installation's own records: the
// window and quorvane-cli hand the same trash to the deletion, tests one of their own.
class FolderTrash {
public:
    virtual ~FolderTrash() = default;
    // Moves folder into the trash, noting that it came from original (absolute); where it is
    // now, or nothing when this trash cannot take it (none here, or on another drive): the
    // folder then stays where it is.
    virtual std::optional<std::string> Put(const std::string& folder, const std::string& original) = 0;
    // Moves a folder Put returned back out, to the free name to. QuorvaneError when it is gone
    // from the trash or cannot be moved.
    virtual void Take(const std::string& inTrash, const std::string& to) = 0;
};

// The desktop's trash as file managers share it: the folder trashDir with files/ and info/,
// an info file "<name>.trashinfo" per item naming its original path and the time it came.
// Only folders on trashDir's own drive go in, by a rename, so nothing is ever copied.
class DesktopTrash : public FolderTrash {
public:
    explicit DesktopTrash(std::string trashDir) : dir_(std::move(trashDir)) {}
    std::optional<std::string> Put(const std::string& folder, const std::string& original) override;
    void Take(const std::string& inTrash, const std::string& to) override;
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_; // with a trailing "/"; empty: no trash
};

// $XDG_DATA_HOME/Trash/, else $HOME/.local/share/Trash/; empty when neither is set.
std::string HomeTrashDir();

} // namespace quorvane
