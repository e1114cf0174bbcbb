// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/TemplateHighlighter.h"

#include <QColor>
#include <QTextCharFormat>

namespace quorvane::gui {

// The base class makes the highlighter a child of the document, so the document owns and deletes
// it.
TemplateHighlighter::TemplateHighlighter(QTextDocument* document, ProblemOf problemOf)
    : QSyntaxHighlighter(document), problemOf_(std::move(problemOf)) {}

void TemplateHighlighter::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    rehighlight();
}

// A single pass without nesting: the first "}}" after a "{{" closes it, so "a {{b}} c" gives one
// pair, start 2 and length 5.
QList<std::pair<int, int>> TemplateHighlighter::Tags(const QString& text) {
    QList<std::pair<int, int>> tags;
    qsizetype pos = 0;
    while ((pos = text.indexOf(QLatin1String("{{"), pos)) >= 0) {
        if (pos > 0 && text[pos - 1] == QLatin1Char('\\')) { // the braces themselves
            pos += 2;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1String("}}"), pos + 2);
        // An unclosed tag runs to the end of the text, and the next search from there finds
        // nothing, which ends the loop.
        const qsizetype end = close < 0 ? text.size() : close + 2;
        tags.append({static_cast<int>(pos), static_cast<int>(end - pos)});
        pos = end;
    }
    return tags;
}

std::optional<std::pair<int, int>> TemplateHighlighter::TagAt(const QString& text, int pos) {
    for (const auto& tag : Tags(text))
        if (pos >= tag.first && pos < tag.first + tag.second)
            return tag;
    return std::nullopt;
}

// Qt passes one line at a time, so a tag never spans two lines.
void TemplateHighlighter::highlightBlock(const QString& text) {
    if (!enabled_ || !text.contains(QLatin1String("{{")))
        return;
    QTextCharFormat tag;
    tag.setForeground(QColor(0x00, 0x6d, 0x8f));
    // Copied from tag, so a tag with a problem keeps the colour and gains the underline.
    QTextCharFormat unknown = tag;
    unknown.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    unknown.setUnderlineColor(QColor(0xc0, 0x1c, 0x28));
    for (const auto& [start, length] : Tags(text)) {
        const bool bad = !problemOf_(text.mid(start, length)).empty();
        setFormat(start, length, bad ? unknown : tag);
    }
}

} // namespace quorvane::gui
