// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace quorvane::gui {

// The pictures of the authoring windows, drawn here so that they scale cleanly and need no
// image files.
enum class AuthoringIconKind {
    Revert,
    Save,
    Export,
    DeleteDuplicates,
    RemoveBlank,
    Sort,
    LoadFromFile,
    Copy,
    Paste,
    Picture,
    Help,
    NewSet,
    OpenSet,
    DeleteSet,
    ImportExisting,
    Cancel,
    Back,
    Next,
    Finished,
};

QIcon AuthoringIcon(AuthoringIconKind kind);

// The picture on the left of the new set wizard.
QPixmap WizardPicture(QSize size, qreal devicePixelRatio);

} // namespace quorvane::gui
