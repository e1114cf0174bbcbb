// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/setstore/IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The picture file of a section list: list file path + ".pic", section "Images", one key
// per entry text whose value is a picture file name in the set's folder.
inline constexpr char kPictureFileExtension[] = ".pic";
inline constexpr char kPictureSection[] = "Images";

// The file types an entry's picture may have, each with the name the picture dialog shows for
// it and its file name suffixes, lower case and without the dot.
struct PictureFileType {
    std::string_view Name;
    std::vector<std::string_view> Suffixes;
};
const std::vector<PictureFileType>& PictureFileTypes();

// The path ends in "." and the suffix of a picture file type, in any letter case.
bool IsPictureFileName(std::string_view path);

// The picture dialog's filter: every picture type at once, then each type on its own.
std::string PictureDialogFilter();

// The picture file of one section list, read once for many look-ups.
class SectionPictureFile {
public:
    // Reads listFilePath + ".pic" when such a file exists; QuorvaneError when it exists but
    // cannot be read.
    explicit SectionPictureFile(const std::string& listFilePath);

    // The picture file name recorded for the entry, or the empty text.
    std::string Find(const std::string& entry) const;

private:
    std::optional<TIniFile> ini_;
};

// The picture file name recorded for entry in the picture file of the section list at
// listFilePath, or the empty text when there is no such file or key.
std::string FindSectionPicture(const std::string& listFilePath, const std::string& entry);

} // namespace quorvane
