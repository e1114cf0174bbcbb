// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/SceneHistory.h"

#include <utility>

namespace quorvane {

// Steps a position through a growing vector of scenes, checking the limits before each move.
void SceneHistory::Add(HistoryEntry entry) {
    entries_.push_back(std::move(entry));
    position_ = entries_.size() - 1;
}

bool SceneHistory::GoBack() {
    if (!CanGoBack())
        return false;
    --position_;
    return true;
}

bool SceneHistory::GoForward() {
    if (!CanGoForward())
        return false;
    ++position_;
    return true;
}

// Points into the vector, so a later Add may invalidate it.
const HistoryEntry* SceneHistory::Current() const {
    return entries_.empty() ? nullptr : &entries_[position_];
}

} // namespace quorvane
