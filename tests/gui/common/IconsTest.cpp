// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/Icons.h"
#include "gui/support/GuiApp.h"
#include "support/TempDir.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace quorvane::test {
namespace {

using gui::IconKind;

// Replaces the desktop's icon theme for one test and puts it back afterwards.
class IconThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiApp();
        name_ = QIcon::themeName();
        paths_ = QIcon::themeSearchPaths();
        fallbackPaths_ = QIcon::fallbackSearchPaths();
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setFallbackSearchPaths(fallbackPaths_);
        QIcon::setThemeName(name_);
    }
    // A desktop whose theme holds no icon at all.
    static void NoTheme() {
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName("no-such-theme");
    }

private:
    QString name_;
    QStringList paths_;
    QStringList fallbackPaths_;
};

bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Without a theme every icon the windows use is our own drawing, drawn afresh for each size
// and scale factor, never a small picture scaled up.
TEST_F(IconThemeTest, EveryIconHasOurOwnDrawingAtEveryScale) {
    NoTheme();
    for (IconKind kind : gui::kAllIconKinds) {
        SCOPED_TRACE(gui::IconName(kind));
        const QIcon icon = gui::ThemeIcon(kind);
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 24, 48})
            for (qreal scale : {1.0, 1.5, 2.0, 3.0}) {
                const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
                ASSERT_EQ(pixmap.size(), QSize(size, size) * scale) << size << " at " << scale;
                EXPECT_TRUE(HasInk(pixmap.toImage())) << size << " at " << scale;
            }
        EXPECT_EQ(icon.pixmap(QSize(32, 32), 2.0).toImage(),
                  gui::FallbackIcon(kind).pixmap(QSize(32, 32), 2.0).toImage());
    }
}

// With a theme that holds an icon of the standard name, the window shows the theme's.
TEST_F(IconThemeTest, TheDesktopThemeComesFirst) {
    TempDir dir;
    dir.Write("icons/test-theme/index.theme",
              "[Icon Theme]\nName=Test\nDirectories=scalable\n\n[scalable]\nSize=48\nType=Scalable\n"
              "MinSize=8\nMaxSize=512\n");
    dir.Write("icons/test-theme/scalable/document-save.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
              "<rect width=\"48\" height=\"48\" fill=\"#FF00FF\"/></svg>");
    QIcon::setThemeSearchPaths({QString::fromStdString(dir / "icons")});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName("test-theme");

    const QImage save = gui::ThemeIcon(IconKind::Save).pixmap(QSize(16, 16), 1.0).toImage();
    EXPECT_EQ(save.pixel(8, 8), qRgb(0xFF, 0x00, 0xFF));
    // The theme lacks this one: ours stands in.
    EXPECT_EQ(gui::ThemeIcon(IconKind::Sort).pixmap(QSize(16, 16), 1.0).toImage(),
              gui::FallbackIcon(IconKind::Sort).pixmap(QSize(16, 16), 1.0).toImage());
}

} // namespace
} // namespace quorvane::test
