// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/HelpResources.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// The resources live in a static library; nothing references them, so they must be pulled in.
static void InitHelpResources() {
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(help);
        done = true;
    }
}

namespace quorvane::gui {

namespace {

QString ResourceText(const QString& name) {
    InitHelpResources();
    QFile file(":/quorvane/" + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QIcon ProgramIcon() {
    InitHelpResources();
    return QIcon(":/quorvane/quorvane.png");
}

QString ReadmeText() {
    return ResourceText("readme.txt");
}

QString LicenseText() {
    return ResourceText("license.txt");
}

QString ReflowText(const QString& text) {
    static const QRegularExpression item(R"(^\s*(\d+\.|[a-z]\)|[-*])\s)");
    static const QRegularExpression rule(R"(^\s*(=+|-+)\s*$)");
    QStringList out;
    QString paragraph;
    auto flush = [&] {
        if (!paragraph.isEmpty())
            out << paragraph;
        paragraph.clear();
    };
    for (QString line : text.split('\n')) {
        line.remove('\r');
        QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            flush();
            if (!out.isEmpty() && !out.last().isEmpty())
                out << QString();
        } else if (rule.match(line).hasMatch()) {
            // The underline of a heading does not fit a proportional font: an empty line sets it off.
            flush();
            if (!out.isEmpty() && !out.last().isEmpty())
                out << QString();
        } else if (item.match(line).hasMatch()) {
            flush();
            paragraph = trimmed;
        } else {
            paragraph = paragraph.isEmpty() ? trimmed : paragraph + ' ' + trimmed;
        }
    }
    flush();
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join('\n');
}

} // namespace quorvane::gui
