// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/QtText.h"

#include "core/platform/Text.h"

#include <QFile>

namespace quorvane::gui {

// Converts between byte strings and Qt strings: text is decoded for display in one direction only,
// while paths use QFile's name encoding both ways.
QString ToDisplay(std::string_view bytes) {
    return QString::fromStdString(DecodeForDisplay(bytes));
}

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace quorvane::gui
