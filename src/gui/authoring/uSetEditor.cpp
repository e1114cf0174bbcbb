// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"

#include "core/authoring/AssignSectionPicture.h"
#include "core/authoring/ListCleanup.h"
#include "core/exchange/ExportSet.h"
#include "core/platform/Files.h"
#include "core/setstore/ListFile.h"
#include "gui/authoring/AuthoringIcons.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"
#include "gui/help/uHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace quorvane::gui {

namespace {

QPlainTextEdit* ListArea(const char* name) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setWordWrapMode(QTextOption::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setTabChangesFocus(false);
    return edit;
}

QComboBox* PickList(const char* name, const QString& hint) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setToolTip(hint);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QWidget* Page(const char* name, QComboBox* combo, QPlainTextEdit* edit) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(combo);
    layout->addWidget(edit, 1);
    return page;
}

// Selected text of an area with its line ends as "\n".
QString SelectedText(const QPlainTextEdit* edit) {
    QString text = edit->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    return text;
}

} // namespace

TfrmSetEDitor::TfrmSetEDitor(const Installation& installation, QWidget* parent)
    : QDialog(parent), installation_(installation) {
    setObjectName("frmSetEDitor");
    setWindowTitle("Set Editor");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cboDetails = PickList("cboDetails", "Select Special File to edit (Saved on change)");
    cboDetails->addItems({"Main Lead File", "Sexual File", "Situations File"});
    cboSections = PickList("cboSections", "Select Section File to edit (Saved on change)");
    memDetails = ListArea("memDetails");
    memSections = ListArea("memSections");
    details_.Edit = memDetails;
    sections_.Edit = memSections;

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    tsDetailFiles = Page("tsDetailFiles", cboDetails, memDetails);
    tsSectionsFiles = Page("tsSectionsFiles", cboSections, memSections);
    PageControl1->addTab(tsDetailFiles, "Detail Files");
    PageControl1->addTab(tsSectionsFiles, "Sections Files");
    PageControl1->setCurrentIndex(1);

    ToolBar1 = new QToolBar;
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(48, 48));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    MainMenu1 = new QMenuBar;
    MainMenu1->setObjectName("MainMenu1");
    BuildToolBar();
    BuildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 2, 6, 6);
    body->addWidget(PageControl1);
    layout->addLayout(body, 1);

    dlgOpen.Title = "Load from File";
    dlgOpen.Filter = "Any Known Types|*.txt;*.lst|Text Files|*.txt|List Files|*.lst|Any File (*.*)|*.*";
    dlgOpen.MustExist = true;
    dlgExport.Title = "Export to Import File";
    dlgExport.DefaultSuffix = "qimpf";
    dlgExport.Filter = "Quorvane Import Files (*.qimpf)|*.qimpf";
    dlgExport.ConfirmOverwrite = true;
    dlgPicture.Title = "Open existing Image file";
    dlgPicture.Filter = "JPEG Images|*.jpg;*.jpeg";
    dlgPicture.MustExist = true;

    fillTimer_ = new QTimer(this);
    fillTimer_->setSingleShot(true);
    fillTimer_->setInterval(0);
    connect(fillTimer_, &QTimer::timeout, this, &TfrmSetEDitor::FillStep);

    connect(cboDetails, &QComboBox::currentIndexChanged, this, &TfrmSetEDitor::cboDetailsClick);
    connect(cboSections, &QComboBox::currentIndexChanged, this, &TfrmSetEDitor::cboSectionsClick);
    for (QPlainTextEdit* edit : {memDetails, memSections}) {
        edit->installEventFilter(this);
        InstallAreaMenu(edit);
    }

    // Wide enough for the whole toolbar, whatever the style's button margins.
    resize(QSize(660, 438).expandedTo(sizeHint()));
    setFixedSize(size());
}

void TfrmSetEDitor::BuildToolBar() {
    auto add = [this](const char* name, AuthoringIconKind icon, const QString& hint,
                      void (TfrmSetEDitor::*handler)()) {
        QAction* action = ToolBar1->addAction(AuthoringIcon(icon), hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        if (QWidget* button = ToolBar1->widgetForAction(action))
            button->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    btnOpen = add("btnOpen", AuthoringIconKind::Revert, "Revert to Saved", &TfrmSetEDitor::btnOpenClick);
    btnSave = add("btnSave", AuthoringIconKind::Save, "SAve changes to disk", &TfrmSetEDitor::btnSaveClick);
    btnExportToImport = add("btnExportToImport", AuthoringIconKind::Export, "Export to Import format",
                            &TfrmSetEDitor::btnExportToImportClick);
    ToolBar1->addSeparator();
    ToolBar1->addSeparator();
    btnDeleteDuplicates = add("btnDeleteDuplicates", AuthoringIconKind::DeleteDuplicates,
                              "Remove Duplicate Entries (Works on current editor window)",
                              &TfrmSetEDitor::btnDeleteDuplicatesClick);
    btnRemoveBlank =
        add("btnRemoveBlank", AuthoringIconKind::RemoveBlank,
            "Remove Blank Lines (Works on current editor window)", &TfrmSetEDitor::btnRemoveBlankClick);
    btnSort = add("btnSort", AuthoringIconKind::Sort, "Sort Entries (Works on current editor window)",
                  &TfrmSetEDitor::btnSortClick);
    ToolBar1->addSeparator();
    btnImportFromDisk = add("btnImportFromDisk", AuthoringIconKind::LoadFromFile, "Load from File",
                            &TfrmSetEDitor::btnImportFromDiskClick);
    ToolBar1->addSeparator();
    btnCopy = add("btnCopy", AuthoringIconKind::Copy, "Copy To Clipboard", &TfrmSetEDitor::btnCopyClick);
    btnPaste =
        add("btnPaste", AuthoringIconKind::Paste, "Paste From Clipboard", &TfrmSetEDitor::btnPasteClick);
    ToolBar1->addSeparator();
    ToolButton4 = add("ToolButton4", AuthoringIconKind::Picture, QString(), &TfrmSetEDitor::ToolButton4Click);
    if (QWidget* button = ToolBar1->widgetForAction(ToolButton4))
        button->setAccessibleName("Picture for the entry at the caret");
    ToolBar1->addSeparator();
    btnHelp = add("btnHelp", AuthoringIconKind::Help, "Help", &TfrmSetEDitor::btnHelpClick);
}

QAction* TfrmSetEDitor::MenuAction(QMenu* menu, const char* name, const QString& text,
                                   const QKeySequence& shortcut, void (TfrmSetEDitor::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TfrmSetEDitor::BuildMenus() {
    QMenu* file = MainMenu1->addMenu("File");
    file->setObjectName("MenuItem1");
    MenuAction(file, "MenuItem2", "Open/Revert", QKeySequence("Ctrl+O"), &TfrmSetEDitor::btnOpenClick);
    MenuAction(file, "MenuItem3", "Save To Disk", QKeySequence("Ctrl+S"), &TfrmSetEDitor::btnSaveClick);
    file->addSeparator();
    MenuAction(file, "MenuItem5", "Import From Disk", QKeySequence("Ctrl+I"),
               &TfrmSetEDitor::btnImportFromDiskClick);
    file->addSeparator();
    MenuAction(file, "MenuItem8", "Exit", QKeySequence(), &TfrmSetEDitor::MenuItem8Click);

    QMenu* edit = MainMenu1->addMenu("Edit");
    edit->setObjectName("MenuItem9");
    MenuAction(edit, "MenuItem10", "Copy", QKeySequence("Ctrl+C"), &TfrmSetEDitor::btnCopyClick);
    MenuAction(edit, "MenuItem11", "Paste", QKeySequence("Ctrl+V"), &TfrmSetEDitor::btnPasteClick);

    QMenu* tools = MainMenu1->addMenu("Tools");
    tools->setObjectName("MenuItem12");
    MenuAction(tools, "MenuItem13", "Delete Duplicates", QKeySequence("Ctrl+1"),
               &TfrmSetEDitor::btnDeleteDuplicatesClick);
    MenuAction(tools, "MenuItem14", "Remove Blank Lines", QKeySequence("Ctrl+2"),
               &TfrmSetEDitor::btnRemoveBlankClick);
    MenuAction(tools, "MenuItem15", "Sort", QKeySequence("Ctrl+3"), &TfrmSetEDitor::btnSortClick);

    QMenu* help = MainMenu1->addMenu("Help");
    help->setObjectName("MenuItem16");
    MenuAction(help, "MenuItem17", "Help", QKeySequence(Qt::Key_F1), &TfrmSetEDitor::btnHelpClick);
}

// The areas' own clipboard commands go through the same Copy and Paste as the menu.
void TfrmSetEDitor::InstallAreaMenu(QPlainTextEdit* edit) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
        QMenu* menu = edit->createStandardContextMenu(pos);
        for (QAction* action : menu->actions()) {
            void (TfrmSetEDitor::*handler)() = nullptr;
            if (action->objectName() == "edit-copy")
                handler = &TfrmSetEDitor::btnCopyClick;
            else if (action->objectName() == "edit-paste")
                handler = &TfrmSetEDitor::btnPasteClick;
            else if (action->objectName() == "edit-cut")
                handler = &TfrmSetEDitor::CutActive;
            if (!handler)
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, edit, handler] {
                PageControl1->setCurrentWidget(edit == memDetails ? tsDetailFiles : tsSectionsFiles);
                (this->*handler)();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(edit->viewport()->mapToGlobal(pos));
    });
}

bool TfrmSetEDitor::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == memDetails || watched == memSections) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            btnCopyClick();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            btnPasteClick();
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            CutActive();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TfrmSetEDitor::Area& TfrmSetEDitor::AreaOf(QPlainTextEdit* edit) {
    return edit == memDetails ? details_ : sections_;
}

QPlainTextEdit* TfrmSetEDitor::ActiveArea() const {
    return PageControl1->currentIndex() == 0 ? memDetails : memSections;
}

namespace {

// Lines shown at once, and appended per step, when a list is long.
constexpr int kFirstLines = 2000;
constexpr int kStepLines = 5000;

// The length of text's first lines (up to and including the maxLines-th "\n"), from `from`;
// -1 when the rest has fewer lines.
qsizetype LinesLength(const QString& text, qsizetype from, int maxLines) {
    qsizetype at = from;
    for (int n = 0; n < maxLines; ++n) {
        at = text.indexOf('\n', at);
        if (at < 0)
            return -1;
        ++at;
    }
    return at - from;
}

} // namespace

void TfrmSetEDitor::Fill(Area& area, const std::vector<std::string>& entries, bool edited) {
    area.Pending.clear();
    area.PendingAt = 0;
    area.Encoding = DetectListEncoding(entries);
    // One joined text per call: never line by line.
    QString text = QString::fromUtf8(ListToAreaText(entries, area.Encoding));
    const qsizetype first = LinesLength(text, 0, kFirstLines);
    QTextDocument* doc = area.Edit->document();
    if (first < 0 || first == text.size()) {
        area.Edit->setPlainText(text);
        area.Edit->setReadOnly(false);
        doc->setUndoRedoEnabled(true);
        doc->setModified(edited);
        return;
    }
    area.Edit->setPlainText(text.left(first));
    area.Pending = std::move(text);
    area.PendingAt = first;
    area.EditedWhenFilled = edited;
    // Typing waits until the list is complete; reading and scrolling do not.
    area.Edit->setReadOnly(true);
    doc->setUndoRedoEnabled(false);
    fillTimer_->start();
}

bool TfrmSetEDitor::AppendPending(Area& area, int maxLines) {
    if (area.Pending.isEmpty())
        return false;
    qsizetype length = LinesLength(area.Pending, area.PendingAt, maxLines);
    if (length < 0)
        length = area.Pending.size() - area.PendingAt;
    QTextCursor end(area.Edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(area.Pending.mid(area.PendingAt, length));
    area.PendingAt += length;
    if (area.PendingAt < area.Pending.size())
        return true;
    StopFilling(area);
    return false;
}

void TfrmSetEDitor::StopFilling(Area& area) {
    area.Pending.clear();
    area.PendingAt = 0;
    area.Edit->setReadOnly(false);
    area.Edit->document()->setUndoRedoEnabled(true);
    area.Edit->document()->setModified(area.EditedWhenFilled);
}

void TfrmSetEDitor::SettleBeforeSwitch(Area& area) {
    // An area still filling with an unedited list holds nothing worth taking back.
    if (!area.Pending.isEmpty() && !area.EditedWhenFilled)
        StopFilling(area);
    else
        FinishFilling();
}

void TfrmSetEDitor::FillStep() {
    const bool more = AppendPending(details_, kStepLines) | AppendPending(sections_, kStepLines);
    if (more)
        fillTimer_->start();
}

void TfrmSetEDitor::FinishFilling() {
    fillTimer_->stop();
    while (AppendPending(details_, INT_MAX)) {
    }
    while (AppendPending(sections_, INT_MAX)) {
    }
}

bool TfrmSetEDitor::IsFilling() const {
    return !details_.Pending.isEmpty() || !sections_.Pending.isEmpty();
}

std::vector<std::string> TfrmSetEDitor::AllLines(Area& area) {
    // The raw text keeps no-break spaces, which plain text would turn into blanks.
    QString text = area.Edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, '\n');
    return AreaTextToList(text.toUtf8().toStdString(), area.Encoding);
}

std::optional<std::vector<std::string>> TfrmSetEDitor::EditedLines(Area& area) {
    if (!area.Edit->document()->isModified())
        return std::nullopt;
    return AllLines(area);
}

std::vector<std::string> TfrmSetEDitor::ActiveLines() {
    FinishFilling();
    QPlainTextEdit* edit = ActiveArea();
    Area& area = AreaOf(edit);
    const int shown = edit == memDetails ? model_.LastDetailIndex : model_.LastSectionIndex;
    if (!edit->document()->isModified() && shown != -1)
        return edit == memDetails ? model_.Set.DetailLists[shown] : model_.Set.SectionLists[shown];
    return AllLines(area);
}

void TfrmSetEDitor::LoadSetFile(const std::string& path) {
    quorvane::LoadSetFile(model_, installation_.SetsDir(), path);
    {
        const QSignalBlocker quietSections(cboSections);
        const QSignalBlocker quietDetails(cboDetails);
        cboSections->clear();
        for (int i = 0; i <= model_.Set.NumberOfSets; ++i)
            cboSections->addItem(ToDisplay(model_.Set.SectionNames[i]));
        cboSections->setCurrentIndex(model_.Set.NumberOfSets >= 0 ? 0 : -1);
        cboDetails->setCurrentIndex(0);
    }
    setWindowTitle("Set Editor (" + PathToQt(ExtractFileName(model_.Set.SetFile)) + ")");
    Fill(details_, SwitchDetail(model_, 0, nullptr), false);
    if (const auto* section = SwitchSection(model_, cboSections->currentIndex(), nullptr))
        Fill(sections_, *section, false);
}

void TfrmSetEDitor::cboDetailsClick() {
    Guarded(this, [this] {
        SettleBeforeSwitch(details_);
        const auto edited = EditedLines(details_);
        Fill(details_, SwitchDetail(model_, cboDetails->currentIndex(), edited ? &*edited : nullptr), false);
    });
}

void TfrmSetEDitor::cboSectionsClick() {
    Guarded(this, [this] {
        if (cboSections->currentIndex() == -1)
            return;
        SettleBeforeSwitch(sections_);
        const auto edited = model_.LastSectionIndex == -1 ? std::nullopt : EditedLines(sections_);
        if (const auto* section =
                SwitchSection(model_, cboSections->currentIndex(), edited ? &*edited : nullptr))
            Fill(sections_, *section, false);
    });
}

void TfrmSetEDitor::SaveAll() {
    FinishFilling();
    const auto details = EditedLines(details_);
    const int section = cboSections->currentIndex();
    const auto sections = section == -1 ? std::nullopt : EditedLines(sections_);
    SaveSetLists(model_, cboDetails->currentIndex(), details ? &*details : nullptr, section,
                 sections ? &*sections : nullptr);
    memDetails->document()->setModified(false);
    if (section != -1)
        memSections->document()->setModified(false);
}

void TfrmSetEDitor::btnSaveClick() {
    Guarded(this, [this] {
        SaveAll();
        CurrentPrompts().ShowMessage(this, "The Changes have been commited to disk");
    });
}

void TfrmSetEDitor::btnOpenClick() {
    Guarded(this, [this] {
        if (!CurrentPrompts().Confirm(this, "Do you wish to really load from file?"))
            return;
        LoadSetFile(model_.Set.SetFile);
    });
}

void TfrmSetEDitor::btnExportToImportClick() {
    Guarded(this, [this] {
        const QString destination = CurrentPrompts().SaveFileName(this, dlgExport);
        if (destination.isEmpty())
            return;
        // The lists as of the last switch or save, like everything the editor hands on.
        ExportSet(PathFromQt(destination), model_.Set);
    });
}

void TfrmSetEDitor::RunCleanup(std::vector<std::string> (*operation)(const std::vector<std::string>&)) {
    Guarded(this, [this, operation] {
        const std::vector<std::string> lines = ActiveLines();
        std::vector<std::string> result = operation(lines);
        if (result != lines)
            Fill(AreaOf(ActiveArea()), result, true);
    });
}

void TfrmSetEDitor::btnDeleteDuplicatesClick() {
    RunCleanup(&DeleteDuplicates);
}
void TfrmSetEDitor::btnRemoveBlankClick() {
    RunCleanup(&RemoveBlankLines);
}
void TfrmSetEDitor::btnSortClick() {
    RunCleanup(&SortEntries);
}

void TfrmSetEDitor::btnImportFromDiskClick() {
    Guarded(this, [this] {
        const QString chosen = CurrentPrompts().OpenFileName(this, dlgOpen);
        if (chosen.isEmpty())
            return;
        Fill(AreaOf(ActiveArea()), LoadListFile(PathFromQt(chosen)), true);
    });
}

void TfrmSetEDitor::btnCopyClick() {
    Guarded(this, [this] {
        FinishFilling();
        const QString text = SelectedText(ActiveArea());
        if (!text.isEmpty())
            CurrentPrompts().SetClipboard(QString(), text);
    });
}

void TfrmSetEDitor::btnPasteClick() {
    Guarded(this, [this] {
        FinishFilling();
        const QString text = CurrentPrompts().ClipboardText();
        if (!text.isEmpty())
            ActiveArea()->insertPlainText(text);
    });
}

void TfrmSetEDitor::CutActive() {
    Guarded(this, [this] {
        FinishFilling();
        QPlainTextEdit* edit = ActiveArea();
        const QString text = SelectedText(edit);
        if (text.isEmpty() || edit->isReadOnly())
            return;
        CurrentPrompts().SetClipboard(QString(), text);
        edit->textCursor().removeSelectedText();
    });
}

void TfrmSetEDitor::ToolButton4Click() {
    Guarded(this, [this] {
        FinishFilling();
        const AssignPictureResult result =
            AssignSectionPicture(model_, PageControl1->currentIndex() == 0, cboSections->currentIndex(),
                                 memSections->textCursor().blockNumber(), [this] {
                                     return PathFromQt(CurrentPrompts().OpenFileName(this, dlgPicture));
                                 });
        if (result == AssignPictureResult::DetailsPage)
            CurrentPrompts().ShowMessage(this, "Can Only Select Images For Sections");
    });
}

void TfrmSetEDitor::btnHelpClick() {
    Guarded(this, [this] { OpenHelpPage(this, installation_.Dir, "help/Editor.html"); });
}

void TfrmSetEDitor::MenuItem8Click() {
    Guarded(this, [this] { close(); });
}

bool TfrmSetEDitor::HasUnsavedChanges() {
    FinishFilling();
    const auto details = EditedLines(details_);
    const auto sections = model_.LastSectionIndex == -1 ? std::nullopt : EditedLines(sections_);
    return quorvane::HasUnsavedChanges(model_, details ? &*details : nullptr,
                                       sections ? &*sections : nullptr);
}

bool TfrmSetEDitor::ConfirmClose() {
    bool mayClose = false;
    Guarded(this, [this, &mayClose] {
        if (!HasUnsavedChanges()) {
            mayClose = true;
            return;
        }
        switch (CurrentPrompts().AskYesNoCancel(this, "Save changes to disk?")) {
        case Prompts::Answer::Yes:
            SaveAll(); // a failure is reported and the window stays open
            mayClose = true;
            break;
        case Prompts::Answer::No:
            mayClose = true;
            break;
        case Prompts::Answer::Cancel:
            break;
        }
    });
    return mayClose;
}

void TfrmSetEDitor::closeEvent(QCloseEvent* event) {
    if (!closing_ && !ConfirmClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

void TfrmSetEDitor::reject() {
    // Escape closes the window like the close box, asking first.
    if (closing_ || ConfirmClose()) {
        closing_ = true;
        QDialog::reject();
        closing_ = false;
    }
}

} // namespace quorvane::gui
