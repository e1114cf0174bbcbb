// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QString>

#include <optional>

// The resources live in a static library; nothing references them, so they must be pulled in.
static void InitIconResources() {
    // The static makes the registration run once, at the first call. The function stands outside
    // the namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace quorvane::gui {

// The same name serves the theme lookup and the built-in file, so a new kind needs an SVG of that
// name among the resources.
const char* IconName(IconKind kind) {
    switch (kind) {
    case IconKind::Revert:
        return "document-revert";
    case IconKind::Save:
        return "document-save";
    case IconKind::SaveAs:
        return "document-save-as";
    case IconKind::Export:
        return "document-export";
    // No theme has a picture for these two list clean-ups; the names are ours.
    case IconKind::DeleteDuplicates:
        return "quorvane-remove-duplicates";
    case IconKind::RemoveBlank:
        return "quorvane-remove-blank-lines";
    case IconKind::Sort:
        return "view-sort-ascending";
    case IconKind::LoadFromFile:
        return "document-open";
    case IconKind::Copy:
        return "edit-copy";
    case IconKind::Paste:
        return "edit-paste";
    case IconKind::Picture:
        return "insert-image";
    case IconKind::Help:
        return "help-contents";
    case IconKind::About:
        return "help-about";
    case IconKind::NewSet:
        return "document-new";
    case IconKind::OpenSet:
        return "folder-open";
    case IconKind::DeleteSet:
        return "edit-delete";
    case IconKind::Import:
        return "document-import";
    case IconKind::Cancel:
        return "dialog-cancel";
    case IconKind::Back:
        return "go-previous";
    case IconKind::Next:
        return "go-next";
    case IconKind::Finished:
        return "dialog-ok";
    case IconKind::Generate:
        return "media-playback-start";
    case IconKind::Editor:
        return "accessories-text-editor";
    case IconKind::Close:
        return "window-close";
    }
    // Reached only by a value outside the cases above. Having no default case lets the compiler
    // warn when a new kind is not handled.
    return "";
}

QIcon FallbackIcon(IconKind kind) {
    // The resources must be registered before the path is used. For IconKind::Save it is
    // :/quorvane/icons/document-save.svg.
    InitIconResources();
    return QIcon(QStringLiteral(":/quorvane/icons/%1.svg").arg(QLatin1String(IconName(kind))));
}

namespace {

QIcon LookUpThemeIcon(IconKind kind) {
    return QIcon::fromTheme(QLatin1String(IconName(kind)), FallbackIcon(kind));
}

// Looking up the theme (its index, the SVG engine for our own drawings) costs a window's start
// several milliseconds; a button only needs to know that it has a picture until it draws it, so
// the look-up waits for the first use.
class LookedUpWhenUsed : public QIconEngine {
public:
    explicit LookedUpWhenUsed(IconKind kind) : kind_(kind) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    // size is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Our own drawing stands in for whatever the theme lacks, so there is always a picture.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("quorvane-theme-icon"); }
    QIconEngine* clone() const override { return new LookedUpWhenUsed(*this); }

private:
    QIcon& Icon() {
        if (!icon_)
            icon_ = LookUpThemeIcon(kind_);
        return *icon_;
    }

    IconKind kind_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon ThemeIcon(IconKind kind) {
    return QIcon(new LookedUpWhenUsed(kind));
}

} // namespace quorvane::gui
