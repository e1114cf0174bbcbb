// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SectionPictures.h"

#include "core/platform/Files.h"

namespace quorvane {

SectionPictureFile::SectionPictureFile(const std::string& listFilePath) {
    const std::string path = listFilePath + kPictureFileExtension;
    if (FileExists(path))
        ini_.emplace(path);
}

std::string SectionPictureFile::Find(const std::string& entry) const {
    return ini_ ? ini_->ReadString(kPictureSection, entry, "") : std::string();
}

std::string FindSectionPicture(const std::string& listFilePath, const std::string& entry) {
    return SectionPictureFile(listFilePath).Find(entry);
}

} // namespace quorvane
