// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help/uAbout.h"

#include "core/setstore/IniFile.h"
#include "gui/help/ClickableLabel.h"
#include "gui/help/CloseStrip.h"
#include "gui/help/HelpResources.h"
#include "gui/help/uHelp.h"

#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvane::gui {

namespace {

// Builds the about window from the program's built-in texts and one web address read from the
// settings file. The address is read before any widget exists, because the header puts it into a
// caption and a tooltip. Header, tabs and close strip are then stacked in one layout and the
// window is fixed in size. The three labels send their clicks to slots that open the help page,
// switch to the licence tab or hand the address to the current prompts.
constexpr const char* kLinksSection = "Links";

QString ReadLink(const TIniFile& ini, const char* key, const char* def) {
    return QString::fromStdString(ini.ReadString(kLinksSection, key, def));
}

// The main window's rule for links that leave the program: only web addresses are handed on,
// so an edited settings file cannot make a click start a program or open a local file.
void OpenWebAddress(const QString& address) {
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it. An address
    // that fails a test below is dropped without a message, so the click has no effect.
    QUrl url(address, QUrl::StrictMode);
    QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https"))
        CurrentPrompts().OpenUrl(url);
}

// What a link label shows: the host of a web address, else the text as it is.
QString AddressCaption(const QString& address) {
    QUrl url(address, QUrl::StrictMode);
    // The host test matters as well as validity: a plain word parses as a valid relative address
    // with no host, and would otherwise give an empty caption.
    return url.isValid() && !url.host().isEmpty() ? url.host() : address;
}

QPlainTextEdit* ReadOnlyText(const QString& text, QWidget* parent) {
    auto* mem = new QPlainTextEdit(parent);
    mem->setReadOnly(true);
    mem->setFrameShape(QFrame::NoFrame);
    // Wrapping follows the width of the view, which is why the texts passed in have their hard
    // line breaks joined first.
    mem->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mem->setPlainText(text);
    return mem;
}

ClickableLabel* LinkLabel(const QString& caption, QWidget* parent) {
    auto* label = new ClickableLabel(caption, parent);
    QFont font;
    font.setFamilies({"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed", "DejaVu Sans"});
    // The size is in pixels, like the window's fixed measures, so the text keeps its proportion to
    // them whatever the screen's point scaling.
    font.setPixelSize(13);
    font.setItalic(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet("color: blue;");
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutLinks ReadAboutLinks(const std::string& settingsFile) {
    TIniFile ini(settingsFile);
    return {ReadLink(ini, "WritingSite", "https://en.wikipedia.org/wiki/Writing_prompt")};
}

// A settings file that cannot be read makes ReadAboutLinks throw in the initialiser list, so no
// half-built window is left behind.
TfrmAbout::TfrmAbout(QWidget* owner, const std::string& settingsFile, std::string installDir)
    : QDialog(owner), links_(ReadAboutLinks(settingsFile)), installDir_(std::move(installDir)) {
    setObjectName("frmAbout");
    setWindowTitle("About Quorvane");
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // BuildHeader returns a layout without a parent; adding it here gives it to the window's
    // layout, which then owns it.
    layout->addLayout(BuildHeader());
    layout->addWidget(BuildPages());
    Panel1 = new CloseStrip(this, "BitBtn1", 55);
    layout->addWidget(Panel1);

    resize(413, 449);
    // The larger of hint and minimum is taken for width and height separately: a hint of 430 by
    // 440 gives a window of 430 by 449. Larger fonts can thus widen the window but the contents
    // are not squeezed.
    setFixedSize(sizeHint().expandedTo(QSize(413, 449)));
}

QLayout* TfrmAbout::BuildHeader() {
    imgIcon = new ClickableLabel(this);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setFixedSize(90, 90);
    imgIcon->setPixmap(ProgramIcon().pixmap(90, 90));
    // An icon may deliver a pixmap smaller than the size asked for; scaling makes it fill the 90
    // by 90 label all the same.
    imgIcon->setScaledContents(true);
    imgIcon->setAttribute(Qt::WA_TranslucentBackground);

    Label1 = new ClickableLabel("Quorvane v2.0", this);
    Label1->setObjectName("Label1");
    QFont title;
    title.setFamilies({"Bradley Hand ITC", "Bradley Hand", "URW Chancery L", "Z003", "DejaVu Serif"});
    title.setStyleHint(QFont::Cursive);
    title.setPixelSize(27);
    title.setBold(true);
    title.setUnderline(true);
    Label1->setFont(title);
    Label1->setStyleSheet("color: red;");
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setAlignment(Qt::AlignCenter);

    // Quorvane has no web site of its own: its page is its help, the second link shows the
    // licence it is under, and the one outside address says what it is.
    Label2 = LinkLabel("Licence: GNU GPL, version 3 or later", this);
    Label2->setObjectName("Label2");
    Label3 = LinkLabel("Writing prompts on the web: " + AddressCaption(links_.WritingSite), this);
    Label3->setObjectName("Label3");
    Label1->setToolTip("Quorvane's help page");
    Label2->setToolTip("Show the licence");
    // The caption shows just the host, so the tooltip gives the reader the full address before the
    // click.
    Label3->setToolTip(links_.WritingSite);

    connect(Label1, &ClickableLabel::clicked, this, &TfrmAbout::Label1Click);
    connect(Label2, &ClickableLabel::clicked, this, &TfrmAbout::Label2Click);
    connect(Label3, &ClickableLabel::clicked, this, &TfrmAbout::Label3Click);

    auto* links = new QVBoxLayout;
    links->setSpacing(2);
    // This stretch and the one at the end share the spare height, which centres the three labels
    // beside the picture.
    links->addStretch();
    links->addWidget(Label1);
    links->addSpacing(4);
    links->addWidget(Label2);
    links->addWidget(Label3);
    links->addStretch();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    top->addLayout(links, 1);
    return top;
}

QTabWidget* TfrmAbout::BuildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setFixedHeight(298);
    // The two sheets start without a parent; addTab below hands them to the tab widget, which then
    // deletes them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    memLicense1 = ReadOnlyText(ReflowText(ReadmeText()), TabSheet1);
    memLicense1->setObjectName("memLicense1");
    memLicense = ReadOnlyText(ReflowText(LicenseText()), TabSheet2);
    memLicense->setObjectName("memLicense");
    // Each text view is already a child of its sheet, but only a layout makes it fill the page.
    for (auto [sheet, mem] : {std::pair{TabSheet1, memLicense1}, std::pair{TabSheet2, memLicense}}) {
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(mem);
    }
    PageControl1->addTab(TabSheet1, "Readme");
    PageControl1->addTab(TabSheet2, "License");
    PageControl1->setCurrentIndex(0);
    return PageControl1;
}

void TfrmAbout::Label1Click() {
    Guarded(this, [this] { OpenHelpPage(this, installDir_, "help/Main.html"); });
}

void TfrmAbout::Label2Click() {
    // Chosen by widget rather than by index, so the link still finds the licence if the tabs
    // change order.
    Guarded(this, [this] { PageControl1->setCurrentWidget(TabSheet2); });
}

void TfrmAbout::Label3Click() {
    Guarded(this, [this] { OpenWebAddress(links_.WritingSite); });
}

} // namespace quorvane::gui
