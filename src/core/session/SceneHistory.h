// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scene/Scene.h"
#include "core/scene/SceneGenerator.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

// One scene of this run as the window shows it: the scene, the set it was drawn from (for
// re-rolls), its report lines and its code.
struct HistoryEntry {
    quorvane::Scene Scene;
    std::shared_ptr<const SceneSet> Set;
    std::vector<std::string> Lines;
    std::string Code;
};

// Every scene generated or re-rolled in this run, newest last, and the one shown. A new scene
// goes to the end and is shown, whichever was shown before: nothing is ever dropped.
class SceneHistory {
public:
    void Add(HistoryEntry entry);
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    // Position of the scene shown, from 0; meaningless while empty.
    size_t Position() const { return position_; }
    bool CanGoBack() const { return !entries_.empty() && position_ > 0; }
    bool CanGoForward() const { return position_ + 1 < entries_.size(); }
    // Moves one step; false (and no move) at either end.
    bool GoBack();
    bool GoForward();
    // The scene shown; nullptr while empty.
    const HistoryEntry* Current() const;

private:
    std::vector<HistoryEntry> entries_;
    size_t position_ = 0;
};

} // namespace quorvane
