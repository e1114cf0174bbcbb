// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/SetNameItems.h"

#include "gui/common/QtText.h"

#include <QByteArray>
#include <QComboBox>
#include <QSignalBlocker>

namespace quorvane::gui {

void FillSetNames(QComboBox* combo, const std::vector<std::string>& names, int select) {
    // Refilling is no pick by the user: whoever listens for picks must not load a set now.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(ToDisplay(name), QByteArray::fromStdString(name));
    combo->setCurrentIndex(select < combo->count() ? select : -1);
}

std::string SetNameAt(const QComboBox* combo, int index) {
    const QVariant bytes = combo->itemData(index);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : combo->itemText(index).toStdString();
}

std::vector<std::string> SetNamesOf(const QComboBox* combo) {
    std::vector<std::string> names;
    for (int i = 0; i < combo->count(); ++i)
        names.push_back(SetNameAt(combo, i));
    return names;
}

} // namespace quorvane::gui
