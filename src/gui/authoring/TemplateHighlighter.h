// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSyntaxHighlighter>

#include <functional>
#include <optional>
#include <string>

namespace quorvane::gui {

// Colours the {{...}} tags of an editing area in a set with templates, and underlines a tag
// whose problem (what was not found, or why it cannot be expanded) is not empty.
class TemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using ProblemOf = std::function<std::string(const QString& tag)>;
    TemplateHighlighter(QTextDocument* document, ProblemOf problemOf);

    // Off: no colour at all, as for a set without templates.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // The tag of text that position pos is in: its start and length ("{{" to "}}"), or nothing.
    static std::optional<std::pair<int, int>> TagAt(const QString& text, int pos);
    // Every tag of text, in order.
    static QList<std::pair<int, int>> Tags(const QString& text);

protected:
    void highlightBlock(const QString& text) override;

private:
    ProblemOf problemOf_;
    bool enabled_ = false;
};

} // namespace quorvane::gui
