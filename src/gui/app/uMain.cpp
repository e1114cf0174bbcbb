// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/uMain.h"

#include "core/exchange/ImportSet.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/scene/SearchHost.h"
#include "core/scene/SectionPictures.h"
#include "core/setstore/EntryWeight.h"
#include "core/setstore/SetIndex.h"
#include "gui/authoring/ModalResult.h"
#include "gui/authoring/SetNameItems.h"
#include "gui/authoring/uSelection.h"
#include "gui/authoring/uSetEditor.h"
#include "gui/authoring/uWizard.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"
#include "gui/help/uAbout.h"
#include "gui/help/uHelp.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>

namespace quorvane::gui {

namespace {

constexpr int kPageCount = 4;
const std::array<const char*, kPageCount> kPageCaptions = {"Harem and Set", "Sections to use", "&Male Lead",
                                                           "&Options"};

// The list's index error of a drop-down list on a window.
QuorvaneError DropDownIndexError() {
    return QuorvaneError("Out of bounds.");
}

// Only pictures may be opened from a file address: a link in an imported set must not be able
// to start a program.
bool IsPictureFile(const std::string& path) {
    return IsPictureFileName(path) && FileExists(path);
}

QPushButton* CommandButton(QWidget* parent, const char* name, const QString& text, IconKind icon) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setIcon(ThemeIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(147, 54);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QWidget* Page(QStackedWidget* pages, const char* name, int index) {
    auto* page = Named(new QWidget(pages), name);
    page->setProperty("caption", QString(kPageCaptions[static_cast<size_t>(index)]));
    pages->addWidget(page);
    return page;
}

void KeepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

TfrmMain::TfrmMain(InstallationLayout layout, std::vector<std::string> arguments, QWidget* parent,
                   std::optional<uint32_t> seed)
    : QWidget(parent), layout_(std::move(layout)), installation_{layout_.DataDir, layout_.PagesDir},
      arguments_(std::move(arguments)), seed_(seed), session_(installation_, 0) {
    setObjectName("frmMain");
    setWindowTitle("The Quorvane");
    BuildControls();
    BuildSessionControls(qobject_cast<QVBoxLayout*>(QWidget::layout()));
    ConnectHandlers();
    ConnectSessionHandlers();
    resize(726, 477);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);

    auto* band = new QHBoxLayout;
    band->setSpacing(10);
    root->addLayout(band);

    // The option pages with their navigation bar.
    auto* optionsColumn = new QVBoxLayout;
    optionsColumn->setSpacing(4);
    band->addLayout(optionsColumn, 1);

    pcProjectWizard = Named(new QStackedWidget(this), "pcProjectWizard");
    pcProjectWizard->setFrameShape(QFrame::StyledPanel);
    pcProjectWizard->setFrameShadow(QFrame::Sunken);
    pcProjectWizard->setMinimumHeight(176); // with the navigation bar, an upper band of about 216 pixels
    optionsColumn->addWidget(pcProjectWizard, 1);
    BuildHaremPage();
    BuildSectionsPage();
    BuildMainLeadPage();
    BuildOptionsPage();
    optionsColumn->addLayout(BuildPageNavigation());

    band->addLayout(BuildCommands());
    root->addWidget(BuildReportView(), 1);

    setTabOrder(cboSets, chkHarem);
    ShowPage(0);
}

void TfrmMain::BuildHaremPage() {
    tsHarem = Page(pcProjectWizard, "tsHarem", 0);
    auto* l = new QVBoxLayout(tsHarem);
    Label2 = Named(new QLabel("Select Set's File to use for generation.", tsHarem), "Label2");
    cboSets = Named(new QComboBox(tsHarem), "cboSets");
    cboSets->setEditable(false);
    cboSets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label2->setBuddy(cboSets);
    chkHarem = Named(new QCheckBox("Is this a Harem Scene?", tsHarem), "chkHarem");
    Label3 = Named(new QLabel("How Many In Scene?", tsHarem), "Label3");
    seHarem = Named(new QSpinBox(tsHarem), "seHarem");
    seHarem->setRange(1, 100);
    seHarem->setValue(1);
    Label3->setBuddy(seHarem);
    chkInTotal = Named(new QCheckBox("In Total?", tsHarem), "chkInTotal");
    // Hidden until the harem tick; they keep their place so the page does not jump.
    for (QWidget* w :
         {static_cast<QWidget*>(Label3), static_cast<QWidget*>(seHarem), static_cast<QWidget*>(chkInTotal)}) {
        KeepPlaceWhenHidden(w);
        w->setVisible(false);
    }
    seHarem->setEnabled(false);
    chkInTotal->setEnabled(false);

    l->addWidget(Label2);
    l->addWidget(cboSets);
    l->addSpacing(6);
    l->addWidget(chkHarem);
    auto* count = new QHBoxLayout;
    count->setContentsMargins(20, 0, 0, 0);
    count->addWidget(Label3);
    count->addWidget(seHarem);
    count->addSpacing(12);
    count->addWidget(chkInTotal);
    count->addStretch(1);
    l->addLayout(count);
    l->addStretch(1);
}

void TfrmMain::BuildSectionsPage() {
    tsToUse = Page(pcProjectWizard, "tsToUse", 1);
    auto* l = new QVBoxLayout(tsToUse);
    Label4 = Named(new QLabel("Section's To Use:", tsToUse), "Label4");
    chklbSections = Named(new QListWidget(tsToUse), "chklbSections");
    chklbSections->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fills whatever height the page has rather than making the upper band taller.
    chklbSections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    chklbSections->setMinimumHeight(60);
    Label4->setBuddy(chklbSections);
    l->addWidget(Label4);
    l->addWidget(chklbSections, 1);
}

void TfrmMain::BuildMainLeadPage() {
    tsMaleLead = Page(pcProjectWizard, "tsMaleLead", 2);
    auto* l = new QVBoxLayout(tsMaleLead);
    Label5 = Named(new QLabel("Select MainLead (From Set's File)", tsMaleLead), "Label5");
    cboMaleLead = Named(new QComboBox(tsMaleLead), "cboMaleLead");
    cboMaleLead->setEditable(false);
    cboMaleLead->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label5->setBuddy(cboMaleLead);
    chkRandomMale = Named(new QCheckBox("Generate Random Main Lead", tsMaleLead), "chkRandomMale");
    l->addWidget(Label5);
    l->addWidget(cboMaleLead);
    l->addSpacing(6);
    l->addWidget(chkRandomMale);
    l->addStretch(1);
}

void TfrmMain::BuildOptionsPage() {
    tsOptions = Page(pcProjectWizard, "tsOptions", 3);
    auto* l = new QVBoxLayout(tsOptions);
    chkGenerateSexual = Named(new QCheckBox("Generate Sexual Situation", tsOptions), "chkGenerateSexual");
    chkGenerateSexual->setChecked(true);
    chkGenerateSexualForEach =
        Named(new QCheckBox("For Each if Harem?", tsOptions), "chkGenerateSexualForEach");
    chkGenerateSetting = Named(new QCheckBox("Generate Setting?", tsOptions), "chkGenerateSetting");
    chkGenerateSetting->setChecked(true);
    GroupBox1 = Named(new QGroupBox("Generation Options", tsOptions), "GroupBox1");
    chkUseTableColors = Named(new QCheckBox("Use Table Colors", GroupBox1), "chkUseTableColors");
    chkUseTableColors->setChecked(true);
    chkUseItemColors = Named(new QCheckBox("Use Item Colors", GroupBox1), "chkUseItemColors");
    chkUseItemColors->setChecked(true);

    auto* sexual = new QHBoxLayout;
    sexual->addWidget(chkGenerateSexual);
    sexual->addSpacing(12);
    sexual->addWidget(chkGenerateSexualForEach);
    sexual->addStretch(1);
    l->addLayout(sexual);
    l->addWidget(chkGenerateSetting);
    auto* colours = new QHBoxLayout(GroupBox1);
    colours->addWidget(chkUseTableColors);
    colours->addSpacing(12);
    colours->addWidget(chkUseItemColors);
    colours->addStretch(1);
    l->addWidget(GroupBox1);
    l->addStretch(1);
}

QLayout* TfrmMain::BuildPageNavigation() {
    auto* nav = new QHBoxLayout;
    BitBtn1 = Named(new QPushButton(ThemeIcon(IconKind::Back), "Back", this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(ThemeIcon(IconKind::Next), "Next", this), "BitBtn2");
    BitBtn2->setLayoutDirection(Qt::RightToLeft); // arrow after the text
    lblPage = Named(new QLabel(this), "lblPage");
    lblPage->setAlignment(Qt::AlignCenter);
    nav->addWidget(BitBtn1);
    nav->addStretch(1);
    nav->addWidget(lblPage);
    nav->addStretch(1);
    nav->addWidget(BitBtn2);
    return nav;
}

QLayout* TfrmMain::BuildCommands() {
    // The six commands, two columns of three rows.
    auto* commands = new QGridLayout;
    commands->setSpacing(6);
    btnGenerate = CommandButton(this, "btnGenerate", "&Generate", IconKind::Generate);
    btnSetEditor = CommandButton(this, "btnSetEditor", "Set &Editor", IconKind::Editor);
    btnSaveToFile = CommandButton(this, "btnSaveToFile", "Save To File", IconKind::SaveAs);
    btnAbout = CommandButton(this, "btnAbout", "About", IconKind::About);
    btnSetOrganizer = CommandButton(this, "btnSetOrganizer", "Set Importer", IconKind::Import);
    btnSaveToFile1 = CommandButton(this, "btnSaveToFile1", "Help", IconKind::Help);
    btnGenerate->setDefault(true);
    commands->addWidget(btnGenerate, 0, 0);
    commands->addWidget(btnSetEditor, 0, 1);
    commands->addWidget(btnSaveToFile, 1, 0);
    commands->addWidget(btnAbout, 1, 1);
    commands->addWidget(btnSetOrganizer, 2, 0);
    commands->addWidget(btnSaveToFile1, 2, 1);
    for (int row = 0; row < 3; ++row)
        commands->setRowStretch(row, 1); // spread over the height of the option pages
    return commands;
}

QWidget* TfrmMain::BuildReportView() {
    sysHTML = Named(new QTextBrowser(this), "sysHTML");
    sysHTML->setOpenLinks(false);
    sysHTML->setOpenExternalLinks(false);
    sysHTML->setUndoRedoEnabled(false);
    sysHTML->setFrameShape(QFrame::StyledPanel);
    sysHTML->setTextInteractionFlags(Qt::TextBrowserInteraction);
    QPalette pal = sysHTML->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    sysHTML->setPalette(pal);
    QFont proportional("Times New Roman");
    proportional.setStyleHint(QFont::Serif);
    proportional.setPointSize(11);
    sysHTML->document()->setDefaultFont(proportional);
    sysHTML->document()->setDefaultStyleSheet(
        "pre, tt, code, kbd, samp { font-family: \"Courier New\", monospace; }");

    PopupMenu1 = Named(new QMenu(sysHTML), "PopupMenu1");
    MenuItem1 = Named(new QAction("Copy To Clipboard", PopupMenu1), "MenuItem1");
    MenuItem1->setShortcut(QKeySequence::Copy);
    MenuItem1->setIcon(ThemeIcon(IconKind::Copy));
    PopupMenu1->addAction(MenuItem1);
    sysHTML->setContextMenuPolicy(Qt::CustomContextMenu);
    sysHTML->installEventFilter(this);
    return sysHTML;
}

void TfrmMain::ConnectHandlers() {
    connect(btnGenerate, &QPushButton::clicked, this, &TfrmMain::btnGenerateClick);
    connect(btnSaveToFile, &QPushButton::clicked, this, &TfrmMain::btnSaveToFileClick);
    connect(btnSetEditor, &QPushButton::clicked, this, &TfrmMain::btnSetEditorClick);
    connect(btnSetOrganizer, &QPushButton::clicked, this, &TfrmMain::btnSetOrganizerClick);
    connect(btnSaveToFile1, &QPushButton::clicked, this, &TfrmMain::BitBtn3Click);
    connect(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmMain::BitBtn2Click);
    // Only a user's pick loads a set; the program's own selections do not.
    connect(cboSets, &QComboBox::activated, this, &TfrmMain::cboSetsChange);
    // Every change of these ticks, by the user or the program, updates the dependent controls.
    connect(chkHarem, &QCheckBox::toggled, this, &TfrmMain::chkHaremClick);
    connect(chkGenerateSexual, &QCheckBox::toggled, this, &TfrmMain::chkGenerateSexualClick);
    connect(MenuItem1, &QAction::triggered, this, &TfrmMain::MenuItem1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { MenuItem1->setEnabled(sysHTML->textCursor().hasSelection()); });
    connect(sysHTML, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(sysHTML->viewport()->mapToGlobal(pos)); });
    connect(sysHTML, &QTextBrowser::anchorClicked, this, &TfrmMain::sysHTMLHotSpotClick);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+C in the report view is the context menu's command, so the copy goes one way.
    if (watched == sysHTML && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        MenuItem1Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, and the window closes anyway.
    FormClose();
    event->accept();
}

// ---- Start-up and close ----

void TfrmMain::FormCreate() {
    session_ = SceneSession(installation_, seed_ ? *seed_ : MillisecondTickCount());
    SetsDir = installation_.SetsDir();
    SetsIndexFile = installation_.SetsIndexFile();
    // A write that a kill interrupted is finished or undone; one that cannot be is said once,
    // and the window goes on with what can be read.
    const std::string unfinished = RecoverInstallation(installation_.Dir);
    if (!unfinished.empty())
        CurrentPrompts().ShowMessage(this, QString::fromStdString(unfinished));
    // Any failure ends start-up at that step; the window opens with what was done so far.
    Guarded(this, [this] {
        PrepareUserData(layout_);
        FillSetList(ReadSetIndex(SetsIndexFile));
        if (cboSets->count() > 0)
            cboSets->setCurrentIndex(0);
        // A missing start page is reported, and start-up goes on without it.
        Guarded(this, [this] { ShowStartPage(); });
        // An empty set index is a new installation's state, not a fault: nothing to load.
        if (cboSets->currentIndex() >= 0) {
            LoadSet(SetDefinitionPath(SetsDir, SelectedSetName()));
            loadedSetName_ = SelectedSetName();
        }
        ShowPage(0);
        UpdateSessionControls();
        if (!arguments_.empty())
            ImportSet(arguments_.front());
        ApplyWindowSettings();
    });
}

void TfrmMain::FormClose() {
    Guarded(this, [this] {
        WriteWindowSettings(layout_.SettingsFile, CurrentSettings());
        RememberTicks();
        WriteWindowMemory(layout_.SettingsFile, CurrentPlacement(), ticks_);
    });
}

void TfrmMain::ShowStartPage() {
    const std::string path = layout_.StartPage;
    if (!FileExists(path))
        throw QuorvaneError("Can't locate file: " + path);
    const std::string html = ReadFileBytes(path);
    // Pictures of the start page are found beside it.
    sysHTML->setSearchPaths({PathToQt(ExtractFilePath(path))});
    sysHTML->setHtml(ToDisplay(html));
}

void TfrmMain::ApplyWindowSettings() {
    const std::string path = layout_.SettingsFile;
    const TWindowSettings settings = ReadWindowSettings(path);
    ticks_ = ReadSectionTicks(path);
    RestoreTicks();
    ApplySettings(settings);
    RestorePlacement();
}

TWindowSettings TfrmMain::CurrentSettings() const {
    TWindowSettings s;
    s.CboSets = cboSets->currentIndex();
    s.ChkHarem = chkHarem->isChecked();
    s.seHarem = seHarem->value();
    s.chkInTotal = chkInTotal->isChecked();
    s.cboMaleLead = cboMaleLead->currentIndex();
    s.chkRandomMale = chkRandomMale->isChecked();
    s.GenerateSexual = chkGenerateSexual->isChecked();
    s.ForEach = chkGenerateSexualForEach->isChecked();
    s.GenerateSetting = chkGenerateSetting->isChecked();
    s.UseTableColors = chkUseTableColors->isChecked();
    s.UseItemColors = chkUseItemColors->isChecked();
    return s;
}

namespace {

// -1 clears the selection, a valid index selects, anything else leaves it as it is.
void RestoreSelection(QComboBox* box, int32_t index) {
    if (index == -1 || (index >= 0 && index < box->count()))
        box->setCurrentIndex(index);
}

} // namespace

void TfrmMain::ApplySettings(const TWindowSettings& s) {
    RestoreSelection(cboSets, s.CboSets);
    // The set shown in the set list is the set loaded, so the main lead below refers to it.
    if (cboSets->currentIndex() >= 0 && SelectedSetName() != loadedSetName_) {
        const std::string name = SelectedSetName();
        LoadSet(SetDefinitionPath(SetsDir, name));
        loadedSetName_ = name;
        RestoreTicks();
    }
    ApplyOptionSettings(s);
}

void TfrmMain::ApplyOptionSettings(const TWindowSettings& s) {
    chkHarem->setChecked(s.ChkHarem);
    seHarem->setValue(s.seHarem);
    chkInTotal->setChecked(s.chkInTotal);
    RestoreSelection(cboMaleLead, s.cboMaleLead);
    chkRandomMale->setChecked(s.chkRandomMale);
    chkGenerateSexual->setChecked(s.GenerateSexual);
    chkGenerateSexualForEach->setChecked(s.ForEach);
    chkGenerateSetting->setChecked(s.GenerateSetting);
    chkUseTableColors->setChecked(s.UseTableColors);
    chkUseItemColors->setChecked(s.UseItemColors);
}

// ---- The set list and the loaded set ----

std::vector<std::string> TfrmMain::SetNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(cboSets->count()));
    for (int i = 0; i < cboSets->count(); ++i)
        names.push_back(cboSets->itemData(i).toByteArray().toStdString());
    return names;
}

void TfrmMain::FillSetList(const std::vector<std::string>& names) {
    cboSets->clear();
    for (const std::string& name : names)
        cboSets->addItem(ToDisplay(name), QByteArray::fromStdString(name));
    cboSets->setCurrentIndex(-1);
}

std::string TfrmMain::SelectedSetName() const {
    const int i = cboSets->currentIndex();
    if (i < 0 || i >= cboSets->count())
        throw DropDownIndexError();
    return cboSets->itemData(i).toByteArray().toStdString();
}

void TfrmMain::LoadSet(const std::string& definitionPath) {
    RememberTicks();
    loadedSceneSet_.reset();
    LoadSetResult loaded;
    try {
        const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
        loaded = quorvane::LoadSet(SetsDir, definitionPath, SetsRecord);
    } catch (...) {
        // An unreadable main-lead file leaves the main-lead choice empty.
        MaleList.clear();
        cboMaleLead->clear();
        loadedSetName_.reset();
        throw;
    }
    loadedSetName_.reset();
    if (loaded.HasMainLeads) {
        MaleList = std::move(loaded.MainLeads);
        cboMaleLead->clear();
        // A weighted set shows its leads as the report does, without " ^N".
        for (const std::string& lead : MaleList)
            cboMaleLead->addItem(
                ToDisplay(SetsRecord.Options.Weights ? std::string(SplitWeight(lead).Text) : lead));
        cboMaleLead->setCurrentIndex(MaleList.empty() ? -1 : 0);
    }
    const std::string& leadPage = SetsRecord.Options.LeadPage;
    tsMaleLead->setProperty("caption", leadPage.empty() ? QString(kPageCaptions[2]) : ToDisplay(leadPage));
    if (pcProjectWizard->currentIndex() >= 0)
        ShowPage(pcProjectWizard->currentIndex());
    chklbSections->clear();
    for (const std::string& name : loaded.SectionNames) {
        auto* item = new QListWidgetItem(ToDisplay(name), chklbSections);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmMain::cboSetsChange() {
    Guarded(this, [this] {
        if (cboSets->currentIndex() < 0)
            return;
        const std::string name = SelectedSetName();
        LoadSet(SetDefinitionPath(SetsDir, name));
        loadedSetName_ = name;
        RestoreTicks();
    });
}

// ---- Option pages ----

void TfrmMain::ShowPage(int index) {
    pcProjectWizard->setCurrentIndex(index);
    QString caption = pcProjectWizard->widget(index)->property("caption").toString();
    caption.remove('&');
    lblPage->setText(QString("<b>%1</b>&nbsp;&nbsp;<span style=\"color:gray\">%2 of %3</span>")
                         .arg(caption.toHtmlEscaped())
                         .arg(index + 1)
                         .arg(kPageCount));
}

void TfrmMain::Button2Click() {
    Guarded(this, [this] {
        if (pcProjectWizard->currentIndex() > 0)
            ShowPage(pcProjectWizard->currentIndex() - 1);
    });
}

void TfrmMain::BitBtn2Click() {
    Guarded(this, [this] {
        if (pcProjectWizard->currentIndex() < kPageCount - 1)
            ShowPage(pcProjectWizard->currentIndex() + 1);
    });
}

void TfrmMain::chkHaremClick() {
    Guarded(this, [this] {
        const bool t = chkHarem->isChecked();
        Label3->setVisible(t);
        seHarem->setEnabled(t);
        seHarem->setVisible(t);
        chkInTotal->setEnabled(t);
        chkInTotal->setVisible(t);
    });
}

void TfrmMain::chkGenerateSexualClick() {
    Guarded(this, [this] { chkGenerateSexualForEach->setEnabled(chkGenerateSexual->isChecked()); });
}

// ---- Generate and the report ----

SceneOptions TfrmMain::CurrentSceneOptions() const {
    const std::string setDirectory = SetDirectory(SetsDir, SelectedSetName());
    SceneOptions o = SceneOptionsOf(CurrentSettings());
    o.SetDirectory = setDirectory;
    for (int i = 0; i < chklbSections->count(); ++i)
        o.SectionChecked.push_back(chklbSections->item(i)->checkState() == Qt::Checked);
    o.SearchHost = ReadSearchHost(layout_.SettingsFile);
    return o;
}

void TfrmMain::btnGenerateClick() {
    // A failed generation keeps ReportLines, so Save To File always writes the report shown.
    // Scene n of the run is drawn from its own seed, so its code makes it again.
    Guarded(this, [this] {
        const SceneOptions options = CurrentSceneOptions();
        session_.Generate(LoadedSceneSet(), options);
        ShowHistoryEntry();
    });
}

void TfrmMain::ShowDocument(const std::vector<std::string>& lines) {
    QString html;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            html += "\r\n";
        html += ToDisplay(lines[i]);
    }
    sysHTML->setSearchPaths({});
    sysHTML->setHtml(html);
}

void TfrmMain::btnSaveToFileClick() {
    Guarded(this, [this] {
        FileDialogSpec spec;
        spec.Filter = "HTML Files|*.html;*.htm|Text Files|*.txt|Markdown Files|*.md";
        spec.DefaultSuffix = "html";
        spec.ConfirmOverwrite = true;
        const QString fileName = CurrentPrompts().SaveFileName(this, spec);
        if (fileName.isEmpty())
            return;
        // The filter chosen gives the name its extension, and the extension the form.
        const std::optional<SceneFormat> asText =
            fileName.endsWith(".txt", Qt::CaseInsensitive)  ? SceneFormat::Text
            : fileName.endsWith(".md", Qt::CaseInsensitive) ? std::optional(SceneFormat::Markdown)
                                                            : std::nullopt;
        std::string bytes;
        if (asText) {
            if (!session_.Shown()) {
                CurrentPrompts().ShowMessage(this,
                                             "Generate a scene first: only a scene can be saved as text.");
                return;
            }
            bytes = RenderScenes(*asText, {session_.Shown()->Scene}).Text();
        } else {
            for (const std::string& line : ReportLines)
                bytes += line + "\r\n";
        }
        WriteFileAtomic(PathFromQt(fileName), bytes);
    });
}

void TfrmMain::MenuItem1Click() {
    Guarded(this, [this] {
        const QTextCursor cursor = sysHTML->textCursor();
        if (!cursor.hasSelection())
            return;
        const QTextDocumentFragment selection = cursor.selection();
        CurrentPrompts().SetClipboard(selection.toHtml(), selection.toPlainText());
    });
}

void TfrmMain::sysHTMLHotSpotClick(const QUrl& url) {
    // The view never follows a link itself (openLinks is off), so the report stays shown.
    Guarded(this, [&] {
        const QString scheme = url.scheme().toLower();
        if (scheme == "http" || scheme == "https") {
            CurrentPrompts().OpenUrl(url);
            return;
        }
        if (url.isLocalFile()) {
            const std::string path = ResolvePath(PathFromQt(url.toLocalFile()));
            if (IsPictureFile(path))
                CurrentPrompts().OpenUrl(QUrl::fromLocalFile(PathToQt(path)));
        }
    });
}

// ---- Set import ----

void TfrmMain::btnSetOrganizerClick() {
    Guarded(this, [this] {
        FileDialogSpec spec;
        spec.Title = "Import Set into Quorvane";
        spec.Filter = "Quorvane Import Files|*.qimpf";
        spec.MustExist = true;
        const QString fileName = CurrentPrompts().OpenFileName(this, spec);
        if (!fileName.isEmpty())
            ImportSet(PathFromQt(fileName));
    });
}

void TfrmMain::ImportSet(const std::string& path) {
    const ImportResult result = quorvane::ImportSet(path, installation_, [this](const std::string& setName) {
        return CurrentPrompts().Confirm(this, ToDisplay(ReplaceSetQuestion(setName)));
    });
    if (result.Outcome != ImportResult::Status::Imported)
        return;
    // The set list shows the new index with the imported set selected and loaded.
    FillSetList(result.SetIndexLines);
    SelectAndLoadSet(result.SetName);
    CurrentPrompts().ShowMessage(this, ToDisplay(ImportSuccessMessage(result)));
}

// ---- Secondary windows ----

void TfrmMain::btnSetEditorClick() {
    // Each window lives for this command only and goes when it ends, also after an error.
    Guarded(this, [this] {
        auto selection = std::make_unique<TfrmSetSelection>(installation_, cboSets, this);
        selection->ShowSetNames(SetNames(), 0);
        const std::optional<std::string> before = loadedSetName_;
        const std::vector<std::string> namesBefore = SetNames();
        const bool selectedBefore = cboSets->currentIndex() >= 0;
        const int result = selection->exec();
        // Delete Set and Import Existing refill the set list: a set added there is selected,
        // else the one selected before, else the first.
        if (SetNames() != namesBefore || (selectedBefore && cboSets->currentIndex() < 0))
            SelectAndLoadSet(selection->AddedSetName, before);
        if (result == mrYes) {
            auto wizard = std::make_unique<TfrmWizard>(installation_, this);
            if (wizard->exec() != mrOk)
                return;
            // The wizard listed the set in the write that created it; refilled without a
            // selection, so the set loaded before stays loaded.
            FillSetList(ReadSetIndex(SetsIndexFile));
            SelectAndLoadSet(wizard->SetName());
            auto editor = std::make_unique<TfrmSetEDitor>(installation_, this);
            editor->LoadSetFile(wizard->NewSetFile);
            editor->exec();
            // The lists filled in the editor are the new set's content.
            SelectAndLoadSet(wizard->SetName());
        } else if (result == mrNo && selection->HasSelectedSet()) {
            auto editor = std::make_unique<TfrmSetEDitor>(installation_, this);
            editor->LoadSetFile(SetDefinitionPath(SetsDir, selection->SelectedSetName()));
            editor->exec();
        }
    });
}

void TfrmMain::BitBtn3Click() {
    Guarded(this, [this] { OpenHelpPage(this, installation_.HelpPagesDir(), "help/Main.html"); });
}

void TfrmMain::btnAboutClick() {
    Guarded(this, [this] {
        auto about = std::make_unique<TfrmAbout>(this, layout_.SettingsFile, installation_.HelpPagesDir());
        about->exec();
    });
}

} // namespace quorvane::gui
