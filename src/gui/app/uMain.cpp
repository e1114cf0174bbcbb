// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/uMain.h"

#include "core/platform/CompareEntries.h"

#include "gui/app/MainOptionPages.h"
#include "gui/app/ReportView.h"

#include "core/exchange/ExportDestination.h"
#include "core/exchange/ExportSavedSet.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/platform/Text.h"
#include "core/scene/RandomSource.h"
#include "core/scene/SceneGenerator.h"
#include "core/scene/SceneRender.h"
#include "core/scene/SearchHost.h"
#include "core/scene/SectionPictures.h"
#include "core/setstore/EntryTags.h"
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
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>

namespace quorvane::gui {

namespace {

// The list's index error of a drop-down list on a window.
QuorvaneError DropDownIndexError() {
    return QuorvaneError("Out of bounds.");
}

// Only pictures may be opened from a file address: a link in an imported set must not be able
// to start a program.
bool IsPictureFile(const std::string& path) {
    return IsPictureFileName(path) && FileExists(path);
}

// Before any size is remembered: room for a scene of seven rows under the option band, within
// the screen.
QSize StartingSize() {
    QSize size(900, 820);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    return size;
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

} // namespace

TfrmMain::TfrmMain(InstallationLayout layout, std::vector<std::string> arguments, QWidget* parent,
                   std::optional<uint32_t> seed)
    : QWidget(parent), layout_(std::move(layout)), installation_{layout_.DataDir, layout_.PagesDir},
      arguments_(std::move(arguments)), seed_(seed), session_(installation_, 0),
      trash_(std::make_unique<DesktopTrash>(HomeTrashDir())) {
    setObjectName("frmMain");
    setWindowTitle("The Quorvane");
    BuildControls();
    BuildSessionControls(qobject_cast<QVBoxLayout*>(QWidget::layout()));
    ConnectHandlers();
    ConnectSessionHandlers();
    resize(StartingSize());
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

    pages_ = new MainOptionPages(this);
    band->addWidget(pages_, 1);
    const MainOptionPages::Controls& o = pages_->Options();
    cboSets = o.cboSets;
    chkHarem = o.chkHarem;
    Label3 = o.Label3;
    seHarem = o.seHarem;
    chkInTotal = o.chkInTotal;
    chklbSections = o.chklbSections;
    cboMaleLead = o.cboMaleLead;
    chkRandomMale = o.chkRandomMale;
    chkGenerateSexual = o.chkGenerateSexual;
    chkGenerateSexualForEach = o.chkGenerateSexualForEach;
    chkGenerateSetting = o.chkGenerateSetting;
    chkUseTableColors = o.chkUseTableColors;
    chkUseItemColors = o.chkUseItemColors;

    band->addLayout(BuildCommands());
    sysHTML = new ReportView(this);
    PopupMenu1 = sysHTML->ContextMenu();
    splitReport = new QSplitter(Qt::Horizontal, this);
    splitReport->setObjectName("splitReport");
    splitReport->setChildrenCollapsible(false);
    splitReport->addWidget(sysHTML);
    root->addWidget(splitReport, 1);
}

QLayout* TfrmMain::BuildCommands() {
    // The six commands, two columns of three rows.
    auto* commands = new QGridLayout;
    commands->setSpacing(6);
    btnGenerate = CommandButton(this, "btnGenerate", "&Generate", IconKind::Generate);
    // Alt+E is the Edit menu's.
    btnSetEditor = CommandButton(this, "btnSetEditor", "Set Ed&itor", IconKind::Editor);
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

void TfrmMain::ConnectHandlers() {
    connect(btnGenerate, &QPushButton::clicked, this, &TfrmMain::btnGenerateClick);
    connect(btnSaveToFile, &QPushButton::clicked, this, &TfrmMain::btnSaveToFileClick);
    connect(btnSetEditor, &QPushButton::clicked, this, &TfrmMain::btnSetEditorClick);
    connect(btnSetOrganizer, &QPushButton::clicked, this, &TfrmMain::btnSetOrganizerClick);
    connect(btnSaveToFile1, &QPushButton::clicked, this, &TfrmMain::BitBtn3Click);
    connect(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
    connect(pages_, &MainOptionPages::BackClicked, this, &TfrmMain::Button2Click);
    connect(pages_, &MainOptionPages::NextClicked, this, &TfrmMain::BitBtn2Click);
    // Only a user's pick loads a set; the program's own selections do not.
    connect(cboSets, &QComboBox::activated, this, &TfrmMain::cboSetsChange);
    // Every change of these ticks, by the user or the program, updates the dependent controls.
    connect(chkHarem, &QCheckBox::toggled, this, &TfrmMain::chkHaremClick);
    connect(chkGenerateSexual, &QCheckBox::toggled, this, &TfrmMain::chkGenerateSexualClick);
    connect(sysHTML, &ReportView::CopyRequested, this, &TfrmMain::MenuItem1Click);
    connect(sysHTML, &QTextBrowser::anchorClicked, this, &TfrmMain::sysHTMLHotSpotClick);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, and the window closes anyway.
    FormClose();
    event->accept();
}

// ---- Start-up and close ----

void TfrmMain::FormCreate() {
    // A home that cannot be written (read-only, full) still shows the sets that can be read;
    // the window says so once, and then keeps nothing rather than fail at every save.
    const ReadableLayout readable = PrepareUserDataForReading(layout_);
    layout_ = readable.Layout;
    installation_ = Installation{layout_.DataDir, layout_.PagesDir};
    cannotSave_ = readable.Problem;
    session_ = SceneSession(installation_, seed_ ? *seed_ : MillisecondTickCount());
    SetsDir = installation_.SetsDir();
    SetsIndexFile = installation_.SetsIndexFile();
    if (!cannotSave_.empty())
        CurrentPrompts().ShowMessage(this, ToDisplay(CannotSaveMessage(readable)));
    WatchSetIndex();
    // A write that a kill interrupted is finished or undone; one that cannot be is said once,
    // and the window goes on with what can be read. The installed defaults are only read.
    const std::string unfinished =
        readable.FromDefaults ? std::string() : RecoverInstallation(installation_.Dir);
    if (!unfinished.empty())
        CurrentPrompts().ShowMessage(this, QString::fromStdString(unfinished));
    // Any failure ends start-up at that step; the window opens with what was done so far.
    Guarded(this, [this] {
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
        // A set imported now is the one the writer asked for: the saved selection gives way.
        const bool imported = !arguments_.empty() && ImportSet(arguments_.front());
        ApplyWindowSettings(imported);
    });
}

void TfrmMain::WatchSetIndex() {
    if (!setIndexWatcher_) {
        setIndexWatcher_ = new QFileSystemWatcher(this);
        setIndexSettle_ = new QTimer(this);
        setIndexSettle_->setSingleShot(true);
        setIndexSettle_->setInterval(150);
        connect(setIndexWatcher_, &QFileSystemWatcher::fileChanged, setIndexSettle_,
                qOverload<>(&QTimer::start));
        connect(setIndexWatcher_, &QFileSystemWatcher::directoryChanged, setIndexSettle_,
                qOverload<>(&QTimer::start));
        connect(setIndexSettle_, &QTimer::timeout, this, &TfrmMain::RefreshSetList);
    }
    if (!setIndexWatcher_->files().isEmpty())
        setIndexWatcher_->removePaths(setIndexWatcher_->files());
    if (!setIndexWatcher_->directories().isEmpty())
        setIndexWatcher_->removePaths(setIndexWatcher_->directories());
    setIndexWatcher_->addPath(PathToQt(installation_.Dir));
    if (FileExists(SetsIndexFile))
        setIndexWatcher_->addPath(PathToQt(SetsIndexFile));
}

void TfrmMain::RefreshSetList() {
    // A replaced index is a new file: watch it again.
    if (FileExists(SetsIndexFile) && !setIndexWatcher_->files().contains(PathToQt(SetsIndexFile)))
        setIndexWatcher_->addPath(PathToQt(SetsIndexFile));
    Guarded(this, [this] {
        std::vector<std::string> names;
        try {
            names = ReadSetIndex(SetsIndexFile);
        } catch (const QuorvaneError&) {
            return; // gone for a moment, or unreadable: the list stays as it was
        }
        if (names == SetNames())
            return;
        const std::optional<std::string> selected =
            cboSets->currentIndex() >= 0 ? std::optional(SelectedSetName()) : std::nullopt;
        FillSetList(names);
        const std::optional<size_t> at = selected ? FindSetName(names, *selected) : std::nullopt;
        if (at)
            cboSets->setCurrentIndex(static_cast<int>(*at)); // still the set loaded: nothing to load
        else if (selected)
            SelectAndLoadSet(std::nullopt); // the set shown went: the first one is shown instead
    });
}

void TfrmMain::OpenHandedFile(const std::string& path) {
    heldFiles_.push_back(path);
    OpenHeldFiles();
}

void TfrmMain::OpenHeldFiles() {
    while (!heldFiles_.empty()) {
        // Imported beneath a modal dialog, a file would change the sets the dialog is working on
        // and raise the window over it: it waits for the dialog, and for any opened after it.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal != heldFor_) {
                if (heldFor_)
                    heldFor_->removeEventFilter(this);
                heldFor_ = modal;
                modal->installEventFilter(this);
                connect(modal, &QObject::destroyed, this,
                        [this] { QTimer::singleShot(0, this, &TfrmMain::OpenHeldFiles); });
            }
            return;
        }
        if (heldFor_) {
            heldFor_->removeEventFilter(this);
            heldFor_ = nullptr;
        }
        const std::string path = heldFiles_.front();
        heldFiles_.erase(heldFiles_.begin());
        Guarded(this, [this, &path] {
            if (!path.empty())
                ImportSet(path);
        });
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // After the dialog's own command has run on: that may open another modal dialog.
    if (watched == heldFor_ && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, &TfrmMain::OpenHeldFiles);
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::RefuseChange() {
    if (cannotSave_.empty())
        return false;
    CurrentPrompts().ShowMessage(this, ToDisplay("Nothing can be changed now: " + cannotSave_ + "."));
    return true;
}

void TfrmMain::FormClose() {
    // Said at start: the settings cannot be kept.
    if (!cannotSave_.empty())
        return;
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

void TfrmMain::ApplyWindowSettings(bool keepSelectedSet) {
    const std::string path = layout_.SettingsFile;
    TWindowSettings settings = ReadWindowSettings(path);
    if (keepSelectedSet)
        settings.CboSets = cboSets->currentIndex();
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
        // A set with weights or tags shows its leads as the report does, without " ^N" or tags.
        const SetOptions& o = SetsRecord.Options;
        for (const std::string& lead : MaleList)
            cboMaleLead->addItem(ToDisplay(std::string(SplitEntry(lead, o.Weights, o.Tags).Text)));
        cboMaleLead->setCurrentIndex(MaleList.empty() ? -1 : 0);
    }
    const std::string& leadPage = SetsRecord.Options.LeadPage;
    pages_->SetLeadPageCaption(leadPage.empty() ? QString() : ToDisplay(leadPage));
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
        // A set picked from the list with none of its sections ticked needs its ticks next.
        bool ticked = false;
        for (int i = 0; i < chklbSections->count(); ++i)
            ticked = ticked || chklbSections->item(i)->checkState() == Qt::Checked;
        if (pages_->SetPickedFromList() && pages_->PageIndex() == 0 && chklbSections->count() > 0 &&
            !ticked) {
            ShowPage(1);
            chklbSections->setCurrentRow(0);
            chklbSections->setFocus();
        }
    });
}

// ---- Option pages ----

void TfrmMain::ShowPage(int index) {
    pages_->ShowPage(index);
}

void TfrmMain::Button2Click() {
    Guarded(this, [this] {
        if (pages_->PageIndex() > 0)
            ShowPage(pages_->PageIndex() - 1);
    });
}

void TfrmMain::BitBtn2Click() {
    Guarded(this, [this] {
        if (pages_->PageIndex() < MainOptionPages::kPageCount - 1)
            ShowPage(pages_->PageIndex() + 1);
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
        // Locks hold rows of one set's scenes; another set drops them.
        if (!SameName(locksSet_, SelectedSetName()))
            locks_.clear();
        session_.Generate(LoadedSceneSet(), options, locks_);
        ShowHistoryEntry();
        ShowSceneNotes();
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
            const std::string path = PathFromQt(fileName);
            bytes = DocumentText(*asText, RenderScenes(*asText, {session_.Shown()->Scene},
                                                       ExtractFilePath(ResolvePath(path))));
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
        const QTextDocumentFragment selection = WithoutViewMarks(cursor.selection());
        CurrentPrompts().SetClipboard(selection.toHtml(), selection.toPlainText());
        ShowStatus("Copied the selection.", false);
    });
}

void TfrmMain::sysHTMLHotSpotClick(const QUrl& url) {
    if (FollowReRollLink(url))
        return;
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

bool TfrmMain::ImportSet(const std::string& path) {
    if (FileExists(path) && RefuseChange())
        return false;
    const ImportResult result = quorvane::ImportSet(path, installation_, [this](const std::string& setName) {
        return CurrentPrompts().Confirm(this, ToDisplay(ReplaceSetQuestion(setName)));
    });
    if (result.Outcome != ImportResult::Status::Imported)
        return false;
    // The set list shows the new index with the imported set selected and loaded.
    FillSetList(result.SetIndexLines);
    SelectAndLoadSet(result.SetName);
    CurrentPrompts().ShowMessage(this, ToDisplay(ImportSuccessMessage(result)));
    return true;
}

// ---- Secondary windows ----

void TfrmMain::btnSetEditorClick() {
    // Each window lives for this command only and goes when it ends, also after an error.
    Guarded(this, [this] {
        if (RefuseChange())
            return;
        auto selection = std::make_unique<TfrmSetSelection>(installation_, cboSets, trash_.get(), this);
        // Opens on the set loaded here, so Delete Set and Open Set act on the set in view.
        const std::optional<size_t> loadedLine =
            loadedSetName_ ? FindSetName(SetNames(), *loadedSetName_) : std::nullopt;
        selection->ShowSetNames(SetNames(), loadedLine ? static_cast<int>(*loadedLine) : 0);
        selection->SetLastDeleted(lastDeleted_);
        const std::optional<std::string> before = loadedSetName_;
        const std::vector<std::string> namesBefore = SetNames();
        const bool selectedBefore = cboSets->currentIndex() >= 0;
        const int result = selection->exec();
        lastDeleted_ = selection->LastDeleted;
        ShowLastDeleted();
        // Delete Set and Import Existing refill the set list: a set added there is selected,
        // else the one selected before, else the first.
        if (SetNames() != namesBefore || (selectedBefore && cboSets->currentIndex() < 0))
            SelectAndLoadSet(selection->AddedSetName, before);
        if (result == mrYes) {
            RunNewSetWizard();
        } else if (result == mrNo && selection->HasSelectedSet()) {
            auto editor = std::make_unique<TfrmSetEDitor>(installation_, this);
            connect(editor.get(), &TfrmSetEDitor::ShapeChanged, this, &TfrmMain::SetReshaped);
            editor->LoadSetFile(SetDefinitionPath(SetsDir, selection->SelectedSetName()));
            editor->exec();
        }
    });
}

void TfrmMain::RunNewSetWizard() {
    auto wizard = std::make_unique<TfrmWizard>(installation_, this);
    if (wizard->exec() != mrOk)
        return;
    // The wizard listed the set in the write that created it; refilled without a
    // selection, so the set loaded before stays loaded.
    FillSetList(ReadSetIndex(SetsIndexFile));
    SelectAndLoadSet(wizard->SetName());
    auto editor = std::make_unique<TfrmSetEDitor>(installation_, this);
    connect(editor.get(), &TfrmSetEDitor::ShapeChanged, this, &TfrmMain::SetReshaped);
    editor->LoadSetFile(wizard->NewSetFile);
    editor->exec();
    // The lists filled in the editor are the new set's content.
    SelectAndLoadSet(wizard->SetName());
}

void TfrmMain::NewSetClick() {
    Guarded(this, [this] {
        if (!RefuseChange())
            RunNewSetWizard();
    });
}

void TfrmMain::ExportSetClick() {
    Guarded(this, [this] {
        if (cboSets->currentIndex() < 0) {
            CurrentPrompts().ShowMessage(
                this, "Pick a set first: Export Set writes the set picked in the set list.");
            return;
        }
        const std::string name = SelectedSetName();
        FileDialogSpec spec;
        spec.Title = "Export Set";
        spec.DefaultSuffix = "qimpf";
        spec.Filter = "Quorvane Import Files (*.qimpf)|*.qimpf";
        spec.ConfirmOverwrite = true;
        const QString destination = CurrentPrompts().SaveFileName(this, spec);
        if (destination.isEmpty())
            return;
        if (auto problem =
                ExportDestinationProblem(installation_, layout_.SettingsFile, PathFromQt(destination)))
            throw QuorvaneError(*problem);
        {
            const InstallationLock lock(installation_.Dir, InstallationLock::Mode::Shared);
            ExportSavedSet(PathFromQt(destination), SetsDir, SetDefinitionPath(SetsDir, name));
        }
        ShowStatus(ToDisplay("Exported \"" + name + "\" to ") + destination + ".", false);
    });
}

void TfrmMain::SetReshaped(const QString& oldName, const QString& newName) {
    const std::string before = PathFromQt(oldName), after = PathFromQt(newName);
    RememberTicks();
    // The remembered ticks go with the set to its new name.
    if (before != after) {
        if (auto node = ticks_.extract(before)) {
            node.key() = after;
            ticks_.insert(std::move(node));
        }
    }
    std::optional<std::string> loaded = loadedSetName_;
    if (loaded && CompareEntries(*loaded, before) == 0)
        loaded = after;
    FillSetList(ReadSetIndex(SetsIndexFile));
    // The tick boxes show the new sections at once.
    SelectAndLoadSet(loaded);
}

void TfrmMain::ShowLastDeleted() {
    actUndoDelete->setEnabled(lastDeleted_.has_value());
    actUndoDelete->setText(lastDeleted_ ? "&Undo Delete of \"" + ToDisplay(lastDeleted_->Name) + "\""
                                        : QString("&Undo Delete"));
}

void TfrmMain::actUndoDeleteClick() {
    Guarded(this, [this] {
        if (!lastDeleted_)
            return;
        const DeletedSet deleted = *lastDeleted_;
        UndeleteSet(installation_, deleted, trash_.get());
        lastDeleted_.reset();
        ShowLastDeleted();
        const std::optional<std::string> before = loadedSetName_;
        FillSetList(ReadSetIndex(SetsIndexFile));
        SelectAndLoadSet(before, deleted.Name);
    });
}

void TfrmMain::BitBtn3Click() {
    // Beside the window, not over it: the writer reads while working.
    Guarded(this, [this] {
        if (help_) {
            help_->raise();
            help_->activateWindow();
            return;
        }
        help_ = ShowHelpWindow(this, installation_.HelpPagesDir(), "help/Main.html");
    });
}

void TfrmMain::btnAboutClick() {
    Guarded(this, [this] {
        auto about = std::make_unique<TfrmAbout>(this, layout_.SettingsFile, installation_.HelpPagesDir());
        about->exec();
    });
}

} // namespace quorvane::gui
