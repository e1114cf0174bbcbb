// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

#include <array>

namespace quorvane::gui {

// The pictures on the windows' buttons and toolbars. Each comes from the desktop's icon theme
// by its standard name, so the windows look like the rest of the desktop; where the theme has
// none, our own drawing of the same name is used.
enum class IconKind {
    Revert,
    Save,
    SaveAs,
    Export,
    DeleteDuplicates,
    RemoveBlank,
    Sort,
    LoadFromFile,
    Copy,
    Paste,
    Picture,
    Help,
    About,
    NewSet,
    OpenSet,
    DeleteSet,
    Import,
    Cancel,
    Back,
    Next,
    Finished,
    Generate,
    Editor,
    Close,
};

inline constexpr std::array kAllIconKinds = {
    IconKind::Revert,
    IconKind::Save,
    IconKind::SaveAs,
    IconKind::Export,
    IconKind::DeleteDuplicates,
    IconKind::RemoveBlank,
    IconKind::Sort,
    IconKind::LoadFromFile,
    IconKind::Copy,
    IconKind::Paste,
    IconKind::Picture,
    IconKind::Help,
    IconKind::About,
    IconKind::NewSet,
    IconKind::OpenSet,
    IconKind::DeleteSet,
    IconKind::Import,
    IconKind::Cancel,
    IconKind::Back,
    IconKind::Next,
    IconKind::Finished,
    IconKind::Generate,
    IconKind::Editor,
    IconKind::Close,
};

// The icon theme name ("document-save"); our own file in the resources has the same name.
const char* IconName(IconKind kind);

QIcon ThemeIcon(IconKind kind);

// Our own drawing alone, whatever the theme holds.
QIcon FallbackIcon(IconKind kind);

} // namespace quorvane::gui
