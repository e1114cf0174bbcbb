// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/ReportView.h"
#include "gui/support/GuiApp.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace quorvane::test {
namespace {

// A document resource may be a decoded image, a pixmap or the file's raw bytes, so all three are
// brought to a QImage. Bytes that cannot be decoded give a null image, which the test reads as a
// picture not shown.
QImage PictureOf(const QVariant& resource) {
    if (resource.userType() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.userType() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return QImage::fromData(resource.toByteArray());
}

// The format is given explicitly, so the bytes do not depend on any file name. That is what lets
// the test put PNG bytes into a file named .jpg.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Pictures in the report and on the start page show as they are, whatever their file's name
// says; a file that is no picture stays what it was, which the view shows as a broken one.
TEST(ReportView, PicturesShowWhateverTheirNameSays) {
    // The application object has to exist before any widget or pixmap is made.
    GuiApp();
    TempDir dir;
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    struct Case {
        const char* Name;
        QByteArray Bytes;
        bool Shown;
    } cases[] = {
        {"plain.png", Encoded(picture, "PNG"), true},     {"upper.PNG", Encoded(picture, "PNG"), true},
        {"png named.jpg", Encoded(picture, "PNG"), true}, {"no ending", Encoded(picture, "PNG"), true},
        {"bitmap.bmp", Encoded(picture, "BMP"), true},    {"broken.png", "not a picture", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dir.Write(c.Name, std::string(c.Bytes.constData(), static_cast<size_t>(c.Bytes.size())));
        gui::ReportView view;
        view.setSearchPaths({QString::fromStdString(dir.Path())});
        // The same file is named twice, once relative to the search path and once by its full
        // address, because the two reach the view by different lookups.
        view.setHtml(QString("<p><img src=\"%1\"> and by address <img src=\"%2\"></p>")
                         .arg(c.Name, QUrl::fromLocalFile(QString::fromStdString(dir / c.Name)).toString()));
        for (const QUrl& url : {QUrl(c.Name), QUrl::fromLocalFile(QString::fromStdString(dir / c.Name))}) {
            const QVariant resource = view.document()->resource(QTextDocument::ImageResource, url);
            ASSERT_TRUE(resource.isValid()) << url.toString().toStdString();
            const QImage shown = PictureOf(resource);
            EXPECT_EQ(!shown.isNull(), c.Shown);
            if (c.Shown) {
                // QImage equality also compares the pixel format, and a decoder may choose another
                // one, so the result is converted before comparing.
                EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), picture);
            }
        }
    }
}

} // namespace
} // namespace quorvane::test
