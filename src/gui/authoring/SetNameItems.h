// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QComboBox;

namespace quorvane::gui {

// Set names are bytes; a set list shows them decoded and keeps the bytes with each entry.
void FillSetNames(QComboBox* combo, const std::vector<std::string>& names, int select);
std::string SetNameAt(const QComboBox* combo, int index);
std::vector<std::string> SetNamesOf(const QComboBox* combo);

} // namespace quorvane::gui
