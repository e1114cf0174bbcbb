// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/SectionPictures.h"

#include "core/platform/Files.h"
#include "core/platform/Text.h"

namespace quorvane {

// Keeps one table of picture types that both the file name check and the dialog filter walk, so a
// type added here reaches the two together. Separately, it looks up the picture recorded for a
// list entry in an ini file beside the list; a SectionPictureFile opens that file once, while
// FindSectionPicture opens it anew on each call.
const std::vector<PictureFileType>& PictureFileTypes() {
    static const std::vector<PictureFileType> types = {{"JPEG Images", {"jpg", "jpeg"}},
                                                       {"PNG Images", {"png"}},
                                                       {"GIF Images", {"gif"}},
                                                       {"Bitmap Images", {"bmp"}}};
    return types;
}

bool IsPictureFileName(std::string_view path) {
    // The size test asks for a character before the dot: a bare ".png" has size 4, which is not
    // above 3 + 1, while "a.png" passes.
    for (const PictureFileType& type : PictureFileTypes())
        for (const std::string_view suffix : type.Suffixes)
            if (path.size() > suffix.size() + 1 && path[path.size() - suffix.size() - 1] == '.' &&
                EqualsIgnoreAsciiCase(path.substr(path.size() - suffix.size()), suffix))
                return true;
    return false;
}

std::string PictureDialogFilter() {
    std::string all, each;
    for (const PictureFileType& type : PictureFileTypes()) {
        std::string patterns;
        for (const std::string_view suffix : type.Suffixes)
            patterns.append(patterns.empty() ? "" : ";").append("*.").append(suffix);
        all.append(all.empty() ? "" : ";").append(patterns);
        each.append("|").append(type.Name).append("|").append(patterns);
    }
    // Each type brings its own leading bar, so the text runs
    // "Pictures|*.jpg;*.jpeg;*.png;*.gif;*.bmp|JPEG Images|*.jpg;*.jpeg|PNG Images|*.png" and so
    // on.
    return "Pictures|" + all + each;
}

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
