// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/uHelp.h"

#include "core/platform/Files.h"
#include "core/scene/SectionPictures.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/help/CloseStrip.h"
#include "gui/help/HelpResources.h"

#include <QFile>

#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace quorvane::gui {

namespace {

// Shows local HTML help pages in a dialog and decides there what a clicked link does. Both openers
// first turn folder and page name into an existing path and build no window without one; ShowPage
// then loads it. A click is resolved against the page on show, matched to a file on disk and
// sorted by suffix: a page is loaded, a picture is wrapped in a small page, and the rest ends in a
// handler that does nothing.
bool HasSuffix(const QString& path, const QStringList& suffixes) {
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

const QStringList& PageSuffixes() {
    static const QStringList s{"html", "htm"};
    return s;
}

// The pictures a set's entries may have, and the help's own drawings.
bool IsHelpPicture(const QString& path) {
    return IsPictureFileName(path.toStdString()) ||
           QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0;
}

// The existing file a local address names, matched ignoring letter case like every data file;
// empty when there is none.
QString ExistingLocalFile(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // Qt holds names as QString and the file functions take bytes, so encodeName and decodeName
    // convert each way. The URL's fragment is lost here, and IHPLinkClick puts it back.
    std::string path = ResolvePath(QFile::encodeName(url.toLocalFile()).toStdString());
    return FileExists(path) ? QFile::decodeName(QByteArray::fromStdString(path)) : QString();
}

} // namespace

TfrmHelp::TfrmHelp(QWidget* owner) : QDialog(owner) {
    setObjectName("frmHelp");
    setWindowTitle("Quorvane Help");
    setWindowIcon(ProgramIcon());
    // This replaces the whole flag set, so Qt::Dialog has to be in it: without it a widget with a
    // parent is embedded in that parent.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(736, 464);

    IHP = new QTextBrowser(this);
    IHP->setObjectName("IHP");
    // The window decides about every link itself, so nothing is ever handed to another program.
    IHP->setOpenLinks(false);
    IHP->setOpenExternalLinks(false);
    connect(IHP, &QTextBrowser::anchorClicked, this, &TfrmHelp::IHPLinkClick);

    Panel1 = new CloseStrip(this, "btnClose", 54);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(IHP, 1);
    layout->addWidget(Panel1);
}

void TfrmHelp::ShowPage(const QString& path) {
    IHP->setSource(QUrl::fromLocalFile(path));
}

void TfrmHelp::IHPLinkClick(const QUrl& url) {
    Guarded(this, [&] {
        QUrl target = IHP->source().isEmpty() ? url : IHP->source().resolved(url);
        QString file = ExistingLocalFile(target);
        if (file.isEmpty()) {
            IHPHotClick(target);
            return;
        }
        if (HasSuffix(file, PageSuffixes())) {
            QUrl page = QUrl::fromLocalFile(file);
            page.setFragment(target.fragment());
            IHP->setSource(page);
        } else if (IsHelpPicture(file)) {
            ShowPicture(file);
        } else {
            IHPHotClick(target);
        }
    });
}

void TfrmHelp::IHPHotClick(const QUrl& /*url*/) {}

void TfrmHelp::ShowPicture(const QString& path) {
    // URL encoding comes first, then HTML escaping, so no character of the path can end the src
    // attribute: "A & B.png" becomes "A%20&amp;%20B.png".
    QString src = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped();
    QString name = QFileInfo(path).fileName().toHtmlEscaped();
    IHP->setHtml("<html><body><p align=\"center\"><img src=\"" + src + "\"></p><p align=\"center\">" + name +
                 "</p></body></html>");
}

namespace {

std::optional<QString> HelpPagePath(const std::string& installDir, const std::string& page) {
    std::string path = installDir;
    // The empty test must come first, as back() on an empty string is undefined.
    if (path.empty() || path.back() != '/')
        path += '/';
    path += page;
    if (!FileExists(path))
        return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(ResolvePath(path)));
}

} // namespace

void OpenHelpPage(QWidget* owner, const std::string& installDir, const std::string& page) {
    const std::optional<QString> path = HelpPagePath(installDir, page);
    if (!path)
        return;
    // exec() returns when the dialog ends, and the unique_ptr then destroys it instead of leaving
    // it to owner.
    auto help = std::make_unique<TfrmHelp>(owner);
    help->ShowPage(*path);
    help->exec();
}

TfrmHelp* ShowHelpWindow(QWidget* owner, const std::string& installDir, const std::string& page) {
    const std::optional<QString> path = HelpPagePath(installDir, page);
    if (!path)
        return nullptr;
    // Qt deletes this window on closing, so the returned pointer is stale after that.
    auto* help = new TfrmHelp(owner);
    help->setModal(false);
    help->setAttribute(Qt::WA_DeleteOnClose);
    // Its Close button ends the dialog; a closed window beside the program is gone.
    QObject::connect(help, &QDialog::finished, help, &QObject::deleteLater);
    help->ShowPage(*path);
    help->show();
    return help;
}

} // namespace quorvane::gui
