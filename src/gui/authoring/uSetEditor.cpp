// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/authoring/uSetEditor.h"

#include "core/authoring/AssignSectionPicture.h"
#include "core/authoring/CreateSet.h"
#include "core/authoring/EntryChance.h"
#include "core/authoring/ListCleanup.h"
#include "core/exchange/ExportDestination.h"
#include "core/exchange/ExportSet.h"
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SectionPictures.h"
#include "core/scene/TemplatePreview.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/EntryTags.h"
#include "core/setstore/EntryWeight.h"
#include "core/setstore/ListFile.h"
#include "core/setstore/Template.h"
#include "gui/authoring/SetEditorFindBar.h"
#include "gui/authoring/SetEditorListArea.h"
#include "gui/authoring/TemplateHighlighter.h"
#include "gui/authoring/uCheckSet.h"
#include "gui/authoring/uSetOptions.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"
#include "gui/help/uHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace quorvane::gui {

namespace {

bool IsPictureFile(const QString& path) {
    return IsPictureFileName(PathFromQt(path));
}

// The local files a drag carries, in order.
QStringList LocalFiles(const QMimeData* mime) {
    QStringList paths;
    // A drag of plain text or of web links gives an empty list, which eventFilter takes as the
    // sign to leave the drag to the text area.
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

// The stored bytes of one line of an area.
std::string EntryBytes(const QString& line, ListEncoding encoding) {
    // The "\n" makes the text a complete line in the form AreaTextToList reads. The first entry of
    // the result is the line's stored form, which UpdateMarkers compares with the names in the
    // picture file.
    const std::vector<std::string> one = AreaTextToList((line + '\n').toUtf8().toStdString(), encoding);
    return one.empty() ? std::string() : one.front();
}

// Selected text of an area with its line ends as "\n".
QString SelectedText(const QPlainTextEdit* edit) {
    // QTextCursor::selectedText() marks line ends with the Unicode paragraph and line separators.
    // Other programs expect "\n" on the clipboard, and FindClick looks for "\n" to spot a
    // selection over several lines.
    QString text = edit->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    return text;
}

} // namespace

// The order of the steps matters. The list area comes first because its combo boxes and edits are
// used by the rest; the menus, status labels and preview label must exist before UpdateStatus
// runs, as it writes to all of them.
TfrmSetEDitor::TfrmSetEDitor(const Installation& installation, QWidget* parent)
    : QDialog(parent), installation_(installation), trash_(std::make_unique<DesktopTrash>(HomeTrashDir())) {
    setObjectName("frmSetEDitor");
    setWindowTitle("Set Editor");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl1 = new SetEditorListArea;
    cboDetails = PageControl1->DetailList();
    cboSections = PageControl1->SectionList();
    memDetails = PageControl1->DetailArea();
    memSections = PageControl1->SectionArea();
    details_.Edit = memDetails;
    sections_.Edit = memSections;
    FindBar = new SetEditorFindBar;
    connect(FindBar, &SetEditorFindBar::NextRequested, this, &TfrmSetEDitor::FindNextClick);
    connect(FindBar, &SetEditorFindBar::PreviousRequested, this, &TfrmSetEDitor::FindPreviousClick);
    connect(FindBar, &SetEditorFindBar::CloseRequested, this, &TfrmSetEDitor::FindCloseClick);
    BuildStatusBar();
    BuildToolBar();
    BuildMenus();
    // The function reads model_.Set each time it is called, so a tag is judged against the set as
    // it is then. Colours already drawn do not follow by themselves: UpdateTemplates redraws them.
    const auto problemOf = [this](const QString& tag) { return TagProblem(model_.Set, tag.toStdString()); };
    detailsTemplates_ = new TemplateHighlighter(memDetails->document(), problemOf);
    sectionsTemplates_ = new TemplateHighlighter(memSections->document(), problemOf);
    pnlPreview = new QWidget;
    pnlPreview->setObjectName("pnlPreview");
    lblPreview = new QLabel;
    lblPreview->setObjectName("lblPreview");
    // Plain text, so that markup inside an entry is shown as typed in the preview.
    lblPreview->setTextFormat(Qt::PlainText);
    lblPreview->setWordWrap(true);
    btnPreviewAgain = new QPushButton("Draw &Again");
    btnPreviewAgain->setObjectName("btnPreviewAgain");
    btnPreviewAgain->setToolTip("Draw three new expansions of the entry under the caret");
    connect(btnPreviewAgain, &QPushButton::clicked, this, &TfrmSetEDitor::btnPreviewAgainClick);
    auto* preview = new QHBoxLayout(pnlPreview);
    preview->setContentsMargins(0, 4, 0, 0);
    preview->addWidget(lblPreview, 1);
    preview->addWidget(btnPreviewAgain, 0, Qt::AlignTop);
    // Hidden until UpdateTemplates shows it for a set with templates. A hidden widget does not
    // count in the size hint taken below, so the preview later takes its room from the list area,
    // not from a larger window.
    pnlPreview->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 2, 6, 6);
    body->addWidget(PageControl1);
    body->addWidget(pnlPreview);
    body->addWidget(FindBar);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    DescribeFileDialogs();
    ConnectAreas();
    UpdateStatus();

    // Wide enough for the whole toolbar, whatever the style's button margins.
    resize(QSize(660, 438).expandedTo(sizeHint()));
    setFixedSize(size());
}

void TfrmSetEDitor::BuildStatusBar() {
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    lblCaret = new QLabel;
    lblCaret->setObjectName("lblCaret");
    lblEntries = new QLabel;
    lblEntries->setObjectName("lblEntries");
    lblChance = new QLabel;
    lblChance->setObjectName("lblChance");
    // Permanent widgets sit at the right and stay visible while showMessage() puts a passing
    // message at the left.
    for (QLabel* label : {lblChance, lblCaret, lblEntries}) {
        label->setContentsMargins(8, 0, 8, 0);
        StatusBar1->addPermanentWidget(label);
    }
}

void TfrmSetEDitor::DescribeFileDialogs() {
    dlgOpen.Title = "Load from File";
    dlgOpen.Filter = "Any Known Types|*.txt;*.lst|Text Files|*.txt|List Files|*.lst|Any File (*.*)|*.*";
    dlgOpen.MustExist = true;
    dlgExport.Title = "Export to Import File";
    dlgExport.DefaultSuffix = "qimpf";
    dlgExport.Filter = "Quorvane Import Files (*.qimpf)|*.qimpf";
    dlgExport.ConfirmOverwrite = true;
    dlgPicture.Title = "Open existing Image file";
    dlgPicture.Filter = QString::fromStdString(PictureDialogFilter());
    dlgPicture.MustExist = true;
}

void TfrmSetEDitor::ConnectAreas() {
    fillTimer_ = new QTimer(this);
    fillTimer_->setSingleShot(true);
    // A zero interval fires once the waiting events are handled, so a long list fills in between
    // repaints and user input instead of blocking them.
    fillTimer_->setInterval(0);
    connect(fillTimer_, &QTimer::timeout, this, &TfrmSetEDitor::FillStep);
    // Markers follow typing after a pause, not at every key.
    markerTimer_ = new QTimer(this);
    markerTimer_->setSingleShot(true);
    markerTimer_->setInterval(150);
    connect(markerTimer_, &QTimer::timeout, this, &TfrmSetEDitor::UpdateMarkers);

    // currentIndexChanged also comes when code changes the row. StepList and GoToProblem use that
    // to switch lists, while LoadSetFile and ShowSections block the signal because they fill the
    // areas themselves.
    connect(cboDetails, &QComboBox::currentIndexChanged, this, &TfrmSetEDitor::cboDetailsClick);
    connect(cboSections, &QComboBox::currentIndexChanged, this, &TfrmSetEDitor::cboSectionsClick);
    for (QPlainTextEdit* edit : {memDetails, memSections}) {
        // Both objects need the filter: key presses arrive at the edit itself, while tooltips,
        // drags and drops arrive at its viewport.
        edit->installEventFilter(this);
        edit->viewport()->installEventFilter(this);
        edit->setAcceptDrops(true);
        InstallAreaMenu(edit);
        connect(edit, &QPlainTextEdit::cursorPositionChanged, this, &TfrmSetEDitor::UpdateStatus);
        // The document reports where it changed and how many characters came in, so just the lines
        // in that range are weighed again. Deleted lines need no handling here, since their
        // LineWeight takes its share off when it is destroyed.
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [this, edit](int from, int, int added) { WeighLines(AreaOf(edit), from, from + added); });
        connect(edit, &QPlainTextEdit::textChanged, this, &TfrmSetEDitor::UpdateStatus);
        // A message is about the text as it was: it goes once the text changes.
        connect(edit, &QPlainTextEdit::textChanged, StatusBar1, &QStatusBar::clearMessage);
    }
    // start() on a running timer begins the wait again, so the markers are redrawn 150 ms after
    // the last change, however long the typing goes on.
    connect(memSections, &QPlainTextEdit::textChanged, markerTimer_, qOverload<>(&QTimer::start));
    // Switching the page changes which area is active, and with it the counts, the caret position
    // and the preview.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmSetEDitor::UpdateStatus);
}

void TfrmSetEDitor::BuildToolBar() {
    ToolBar1 = new QToolBar;
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(48, 48));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto add = [this](const char* name, IconKind icon, const QString& hint,
                      void (TfrmSetEDitor::*handler)()) {
        QAction* action = ToolBar1->addAction(ThemeIcon(icon), hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        // The toolbar makes its own button for the action. Both get the same object name, so a
        // lookup by name has to state whether it wants the QAction or the button.
        if (QWidget* button = ToolBar1->widgetForAction(action))
            button->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    btnOpen = add("btnOpen", IconKind::Revert, "Revert to Saved", &TfrmSetEDitor::btnOpenClick);
    btnSave = add("btnSave", IconKind::Save, "SAve changes to disk", &TfrmSetEDitor::btnSaveClick);
    btnExportToImport = add("btnExportToImport", IconKind::Export, "Export to Import format",
                            &TfrmSetEDitor::btnExportToImportClick);
    ToolBar1->addSeparator();
    ToolBar1->addSeparator();
    btnDeleteDuplicates = add("btnDeleteDuplicates", IconKind::DeleteDuplicates,
                              "Remove Duplicate Entries (Works on current editor window)",
                              &TfrmSetEDitor::btnDeleteDuplicatesClick);
    btnRemoveBlank =
        add("btnRemoveBlank", IconKind::RemoveBlank, "Remove Blank Lines (Works on current editor window)",
            &TfrmSetEDitor::btnRemoveBlankClick);
    btnSort = add("btnSort", IconKind::Sort, "Sort Entries (Works on current editor window)",
                  &TfrmSetEDitor::btnSortClick);
    ToolBar1->addSeparator();
    btnImportFromDisk = add("btnImportFromDisk", IconKind::LoadFromFile, "Load from File",
                            &TfrmSetEDitor::btnImportFromDiskClick);
    ToolBar1->addSeparator();
    btnCopy = add("btnCopy", IconKind::Copy, "Copy To Clipboard", &TfrmSetEDitor::btnCopyClick);
    btnPaste = add("btnPaste", IconKind::Paste, "Paste From Clipboard", &TfrmSetEDitor::btnPasteClick);
    ToolBar1->addSeparator();
    ToolButton4 = add("ToolButton4", IconKind::Picture, QString(), &TfrmSetEDitor::ToolButton4Click);
    // The action was added with an empty hint, so the button has no text for a screen reader to
    // announce; the accessible name supplies it.
    if (QWidget* button = ToolBar1->widgetForAction(ToolButton4))
        button->setAccessibleName("Picture for the entry at the caret");
    ToolBar1->addSeparator();
    btnHelp = add("btnHelp", IconKind::Help, "Help", &TfrmSetEDitor::btnHelpClick);
}

QAction* TfrmSetEDitor::MenuAction(QMenu* menu, const char* name, const QString& text,
                                   const QKeySequence& shortcut, void (TfrmSetEDitor::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcut works wherever the focus is in the window, except where the focused widget
    // claims the key first, as a text area does with its own editing keys.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TfrmSetEDitor::BuildMenus() {
    MainMenu1 = new QMenuBar;
    MainMenu1->setObjectName("MainMenu1");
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
    edit->addSeparator();
    // Ctrl+Z is the areas' own undo, and Undo Reshape's outside them: the menu names it
    // without claiming it. Ctrl+Y redoes as on other desktops; an area keeps Ctrl+Shift+Z.
    MenuAction(edit, "mnuUndo", "Undo\tCtrl+Z", QKeySequence(), &TfrmSetEDitor::UndoClick);
    QAction* redo = MenuAction(edit, "mnuRedo", "Redo", QKeySequence("Ctrl+Y"), &TfrmSetEDitor::RedoClick);
    // setShortcuts replaces the shortcut that MenuAction has just set, so Ctrl+Y must be listed
    // again.
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    // Ctrl+Z reaches it only when no text area has the focus: the areas take it for their own undo.
    mnuUndoReshape = MenuAction(edit, "mnuUndoReshape", "Undo Reshape", QKeySequence::Undo,
                                &TfrmSetEDitor::UndoReshapeClick);
    // RunReshape enables it once there is a reshape to take back; SetOptionsClick disables it
    // again.
    mnuUndoReshape->setEnabled(false);
    edit->addSeparator();
    MenuAction(edit, "mnuFind", "Find", QKeySequence("Ctrl+F"), &TfrmSetEDitor::FindClick);
    MenuAction(edit, "mnuFindNext", "Find Next", QKeySequence(Qt::Key_F3), &TfrmSetEDitor::FindNextClick);
    MenuAction(edit, "mnuFindPrevious", "Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3),
               &TfrmSetEDitor::FindPreviousClick);
    edit->addSeparator();
    MenuAction(edit, "mnuPreviousList", "Previous List", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
               &TfrmSetEDitor::PreviousListClick);
    MenuAction(edit, "mnuNextList", "Next List", QKeySequence(Qt::CTRL | Qt::Key_PageDown),
               &TfrmSetEDitor::NextListClick);

    QMenu* tools = MainMenu1->addMenu("Tools");
    tools->setObjectName("MenuItem12");
    MenuAction(tools, "MenuItem13", "Delete Duplicates", QKeySequence("Ctrl+1"),
               &TfrmSetEDitor::btnDeleteDuplicatesClick);
    MenuAction(tools, "MenuItem14", "Remove Blank Lines", QKeySequence("Ctrl+2"),
               &TfrmSetEDitor::btnRemoveBlankClick);
    MenuAction(tools, "MenuItem15", "Sort", QKeySequence("Ctrl+3"), &TfrmSetEDitor::btnSortClick);
    tools->addSeparator();
    mnuSections = tools->addMenu("Sections");
    mnuSections->setObjectName("mnuSections");
    MenuAction(mnuSections, "mnuAddSection", "Add Section...", QKeySequence(),
               &TfrmSetEDitor::AddSectionClick);
    MenuAction(mnuSections, "mnuRenameSection", "Rename Section...", QKeySequence(),
               &TfrmSetEDitor::RenameSectionClick);
    MenuAction(mnuSections, "mnuRemoveSection", "Remove Section", QKeySequence(),
               &TfrmSetEDitor::RemoveSectionClick);
    mnuSections->addSeparator();
    MenuAction(mnuSections, "mnuMoveSectionUp", "Move Section Up",
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), &TfrmSetEDitor::MoveSectionUpClick);
    MenuAction(mnuSections, "mnuMoveSectionDown", "Move Section Down",
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &TfrmSetEDitor::MoveSectionDownClick);
    mnuSections->addSeparator();
    MenuAction(mnuSections, "mnuRenameSet", "Rename Set...", QKeySequence(), &TfrmSetEDitor::RenameSetClick);
    mnuHelperLists = tools->addMenu("Helper Lists");
    mnuHelperLists->setObjectName("mnuHelperLists");
    MenuAction(mnuHelperLists, "mnuNewHelperList", "New Helper List...", QKeySequence(),
               &TfrmSetEDitor::NewHelperListClick);
    MenuAction(mnuHelperLists, "mnuRenameHelperList", "Rename Helper List...", QKeySequence(),
               &TfrmSetEDitor::RenameHelperListClick);
    MenuAction(mnuHelperLists, "mnuRemoveHelperList", "Remove Helper List", QKeySequence(),
               &TfrmSetEDitor::RemoveHelperListClick);
    tools->addSeparator();
    MenuAction(tools, "mnuSetOptions", "Set Options...", QKeySequence(), &TfrmSetEDitor::SetOptionsClick);
    MenuAction(tools, "mnuCheckSet", "Check Set", QKeySequence("Ctrl+K"), &TfrmSetEDitor::CheckSetClick);
    // The list chooser offers the same commands on a right click.
    auto* chooserMenu = new QMenu(this);
    chooserMenu->setObjectName("mnuChooser");
    // The chooser's menu shares the QAction objects of the Tools menus, so enabling or disabling
    // one in UpdateStatus shows in both places.
    chooserMenu->addActions(mnuSections->actions());
    chooserMenu->addSeparator();
    chooserMenu->addActions(mnuHelperLists->actions());
    cboSections->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cboSections, &QWidget::customContextMenuRequested, this,
            [this, chooserMenu](const QPoint& pos) { chooserMenu->popup(cboSections->mapToGlobal(pos)); });

    QMenu* help = MainMenu1->addMenu("Help");
    help->setObjectName("MenuItem16");
    MenuAction(help, "MenuItem17", "Help", QKeySequence(Qt::Key_F1), &TfrmSetEDitor::btnHelpClick);
}

// The areas' own clipboard commands go through the same Copy and Paste as the menu.
void TfrmSetEDitor::InstallAreaMenu(QPlainTextEdit* edit) {
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
        // Qt builds a new standard menu at each right click, so its actions have to be redirected
        // each time. They are recognised by the object names Qt gives them; the others, such as
        // Select All, keep Qt's own behaviour.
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
            // Without this the edit's own slot would run as well, and one Paste would insert the
            // text twice.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, edit, handler] {
                // The handlers work on the active area, so the page of the edit that was clicked
                // must be in front before one runs.
                PageControl1->ShowPageOf(edit);
                (this->*handler)();
            });
        }
        // createStandardContextMenu leaves the menu to its caller, and popup() returns at once, so
        // the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(edit->viewport()->mapToGlobal(pos));
    });
}

bool TfrmSetEDitor::eventFilter(QObject* watched, QEvent* event) {
    for (QPlainTextEdit* edit : {memDetails, memSections}) {
        if (watched != edit->viewport())
            continue;
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            // The event's position is in the viewport's coordinates, the same that
            // cursorForPosition takes.
            const QTextCursor at = edit->cursorForPosition(help->pos());
            const QString tip = TagToolTip(edit, at.blockNumber(), at.positionInBlock());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, edit->viewport());
            // Handled even when there is no tip, so the edit does not show one of its own.
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves for
            // the two.
            auto* drag = static_cast<QDropEvent*>(event);
            // With no local files the event goes on to the edit, which keeps moving dragged text
            // as usual.
            if (LocalFiles(drag->mimeData()).isEmpty())
                break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalFiles(drop->mimeData());
            if (paths.isEmpty())
                break;
            drop->acceptProposedAction();
            DropFiles(edit, drop->position().toPoint(), paths);
            return true;
        }
        default:
            break;
        }
    }
    // A focused text area takes these keys before the menu's shortcuts see them. Catching them
    // here sends them through the same Copy, Paste and Cut code as the menus.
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

// Any pointer other than memDetails gives the sections' area, so pass just one of the two edits.
TfrmSetEDitor::Area& TfrmSetEDitor::AreaOf(QPlainTextEdit* edit) {
    return edit == memDetails ? details_ : sections_;
}

QPlainTextEdit* TfrmSetEDitor::ActiveArea() const {
    return PageControl1->ActiveArea();
}

namespace {

// Lines shown at once, and appended per step, when a list is long.
constexpr int kFirstLines = 2000;
// A list of 12000 lines shows 2000 at once, then two steps of 5000 complete it.
constexpr int kStepLines = 5000;

// The length of text's first lines (up to and including the maxLines-th "\n"), from `from`;
// -1 when the rest has fewer lines.
qsizetype LinesLength(const QString& text, qsizetype from, int maxLines) {
    // For "a\nb\nc" and two lines the search ends after the second "\n" and returns 4. Asked for
    // three lines it finds no third "\n" and returns -1, and the caller then takes all the rest.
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

// Replaces the whole text of an area and clears its undo history, so edits worth keeping must be
// taken out first. The edited flag becomes the document's modified flag, by which EditedLines
// later decides whether the text must be taken back.
void TfrmSetEDitor::Fill(Area& area, const std::vector<std::string>& entries, bool edited) {
    // Drops what an earlier, unfinished fill still had to append; otherwise FillStep would add
    // lines of the old list to the new one.
    area.Pending.clear();
    area.PendingAt = 0;
    // Kept for as long as the list is shown: AllLines needs the same encoding to turn the text
    // back into stored bytes.
    area.Encoding = DetectListEncoding(entries);
    // While the area fills, the chance counts the whole list, not the part shown so far.
    area.ListTotals = {};
    // Two totals are kept side by side, without and with weights, because the set's options decide
    // later which of them UpdateStatus shows. Drawable counts the entries whose weight is above 0.
    for (const std::string& entry : entries) {
        area.ListTotals.Plain += EntryChanceWeight(entry, false);
        const uint32_t weight = EntryChanceWeight(entry, true, model_.Set.Options.Tags);
        area.ListTotals.Weighted += weight;
        area.ListTotals.Drawable += weight > 0 ? 1 : 0;
    }
    // One joined text per call: never line by line.
    QString text = QString::fromUtf8(ListToAreaText(entries, area.Encoding));
    const qsizetype first = LinesLength(text, 0, kFirstLines);
    QTextDocument* doc = area.Edit->document();
    // Either the text has fewer than kFirstLines line ends, or the last of them is the end of the
    // text. In both cases nothing is left to append, and the area can be edited at once.
    if (first < 0 || first == text.size()) {
        area.Edit->setPlainText(text);
        area.Edit->setReadOnly(false);
        doc->setUndoRedoEnabled(true);
        doc->setModified(edited);
        return;
    }
    // left() copies the first part, so it must run before the text is moved into Pending on the
    // next line.
    area.Edit->setPlainText(text.left(first));
    area.Pending = std::move(text);
    area.PendingAt = first;
    // setPlainText has already run UpdateStatus through textChanged, but Pending was still empty
    // then and just the lines shown were counted. Now that Pending is set, this call shows the
    // totals of the whole list.
    UpdateStatus();
    area.EditedWhenFilled = edited;
    // Typing waits until the list is complete; reading and scrolling do not.
    area.Edit->setReadOnly(true);
    // With undo off, the appended parts leave no steps behind that Ctrl+Z could take back one by
    // one. StopFilling turns it on again.
    doc->setUndoRedoEnabled(false);
    fillTimer_->start();
}

// Returns true while text is left to append. An area that is not filling returns false at once, so
// callers may call it for both areas without checking first.
bool TfrmSetEDitor::AppendPending(Area& area, int maxLines) {
    if (area.Pending.isEmpty())
        return false;
    qsizetype length = LinesLength(area.Pending, area.PendingAt, maxLines);
    if (length < 0)
        length = area.Pending.size() - area.PendingAt;
    // A cursor of its own does the insertion, so text the user has selected in the meantime is not
    // replaced.
    QTextCursor end(area.Edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(area.Pending.mid(area.PendingAt, length));
    area.PendingAt += length;
    if (area.PendingAt < area.Pending.size())
        return true;
    StopFilling(area);
    return false;
}

// Ends a fill, whether it is complete or given up halfway. Given up, the area holds part of its
// list: that is acceptable just because the document is then marked unedited, so EditedLines takes
// nothing back, and the caller refills the area.
void TfrmSetEDitor::StopFilling(Area& area) {
    area.Pending.clear();
    area.PendingAt = 0;
    area.Edit->setReadOnly(false);
    area.Edit->document()->setUndoRedoEnabled(true);
    // Has to come last. The insertions marked the document as modified, and this puts back the
    // state that Fill was asked for.
    area.Edit->document()->setModified(area.EditedWhenFilled);
}

// A list that counts as edited, such as one from btnImportFromDiskClick, has to be complete before
// EditedLines reads it, or the lines not yet appended would be lost from the list.
void TfrmSetEDitor::SettleBeforeSwitch(Area& area) {
    // An area still filling with an unedited list holds nothing worth taking back.
    if (!area.Pending.isEmpty() && !area.EditedWhenFilled)
        StopFilling(area);
    else
        FinishFilling();
}

void TfrmSetEDitor::FillStep() {
    // Both areas take a step each time, so neither waits for the other to finish.
    const bool moreDetails = AppendPending(details_, kStepLines);
    // Each result goes into its own variable first. Calling both functions inside one || would
    // skip the sections for as long as the details had more to append.
    const bool moreSections = AppendPending(sections_, kStepLines);
    const bool more = moreDetails || moreSections;
    // The timer is single-shot, so each step asks for the next one.
    if (more)
        fillTimer_->start();
}

// Appends all that is left, in both areas, before it returns. Whatever reads an area's full text,
// edits it or looks up a line in it calls this first, since a long list may still be partly out of
// the document. INT_MAX lines makes LinesLength return -1, which stands for the whole rest.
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
    // toRawText() parts the lines with the Unicode paragraph separator, while AreaTextToList works
    // on text with "\n".
    text.replace(QChar::ParagraphSeparator, '\n');
    return AreaTextToList(text.toUtf8().toStdString(), area.Encoding);
}

// No value means the area was not edited. Callers hand that on to the model as a null pointer,
// which is different from an edited list that is now empty.
std::optional<std::vector<std::string>> TfrmSetEDitor::EditedLines(Area& area) {
    if (!area.Edit->document()->isModified())
        return std::nullopt;
    return AllLines(area);
}

// Gives the lines of the area in front. An unedited area is answered from the model, so its
// entries keep their stored bytes and do not pass through the text and back. An index of -1 means
// the model has no list for the area, and the text is read instead.
std::vector<std::string> TfrmSetEDitor::ActiveLines() {
    FinishFilling();
    QPlainTextEdit* edit = ActiveArea();
    Area& area = AreaOf(edit);
    if (!edit->document()->isModified()) {
        if (edit == memDetails && model_.LastDetailIndex != -1)
            return model_.Set.DetailLists[static_cast<size_t>(model_.LastDetailIndex)];
        if (edit == memSections && SectionAreaPick(model_) != -1)
            return *PickedList(SectionAreaPick(model_)).List;
    }
    return AllLines(area);
}

void TfrmSetEDitor::LoadSetFile(const std::string& path) {
    // The namespace is needed: without it the name would find this method, not the function that
    // loads the model.
    quorvane::LoadSetFile(model_, installation_.SetsDir(), path);
    {
        // Setting the rows would otherwise run the two click handlers, which would take the text
        // still in the areas, belonging to the lists shown before, into the model just loaded.
        const QSignalBlocker quietSections(cboSections);
        const QSignalBlocker quietDetails(cboDetails);
        FillChooser();
        cboSections->setCurrentIndex(cboSections->count() > 0 ? 0 : -1);
        cboDetails->setCurrentIndex(0);
    }
    setWindowTitle("Set Editor (" + PathToQt(ExtractFileName(model_.Set.SetFile)) + ")");
    // The null pointer says there are no edits to take back: what the areas held before the load
    // is given up.
    Fill(details_, SwitchDetail(model_, 0, nullptr), false);
    if (const auto* section = SwitchSection(model_, cboSections->currentIndex(), nullptr))
        Fill(sections_, *section, false);
    UpdateMarkers();
    // Runs after the model is loaded, because both the option and the tags' problems are read from
    // the new set.
    UpdateTemplates();
    UpdateStatus();
}

void TfrmSetEDitor::cboDetailsClick() {
    Guarded(this, [this] {
        // The order is fixed: settle the fill, read the edits of the list being left, let the
        // model switch, then refill. Filling first would wipe the edits before they were read.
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
        // A pick of -1 means the area shows none of the model's lists, so its text has nowhere to
        // go and is not taken.
        const auto edited = SectionAreaPick(model_) == -1 ? std::nullopt : EditedLines(sections_);
        if (const auto* section =
                SwitchSection(model_, cboSections->currentIndex(), edited ? &*edited : nullptr))
            Fill(sections_, *section, false);
        // Done at once rather than after the timer's pause, so the marks of the section just left
        // do not stay on the new one.
        UpdateMarkers();
    });
}

void TfrmSetEDitor::SaveAll() {
    FinishFilling();
    const auto details = EditedLines(details_);
    const int section = cboSections->currentIndex();
    const auto sections = section == -1 ? std::nullopt : EditedLines(sections_);
    SaveSetLists(model_, cboDetails->currentIndex(), details ? &*details : nullptr, section,
                 sections ? &*sections : nullptr);
    // Cleared after SaveSetLists has returned. If that throws, the documents stay marked as edited
    // and closing the window asks again.
    memDetails->document()->setModified(false);
    if (section != -1)
        memSections->document()->setModified(false);
}

void TfrmSetEDitor::btnSaveClick() {
    Guarded(this, [this] {
        // SaveAll shows no message of its own, because ConfirmClose calls it too.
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

// Hands the edited text of both areas to the model without changing which lists are shown. Export,
// reshaping, the set check, assigning a picture and drawing a new preview call it first, because
// they read the lists from model_ and would otherwise miss what was just typed.
void TfrmSetEDitor::TakeAreasIntoLists() {
    FinishFilling();
    const auto details = EditedLines(details_);
    const auto sections = SectionAreaPick(model_) == -1 ? std::nullopt : EditedLines(sections_);
    TakeAreas(model_, details ? &*details : nullptr, sections ? &*sections : nullptr);
    // The areas now hold their lists unedited; Ctrl+Z still marks them edited again.
    if (details)
        memDetails->document()->setModified(false);
    if (sections)
        memSections->document()->setModified(false);
}

void TfrmSetEDitor::btnExportToImportClick() {
    Guarded(this, [this] {
        // Comes before the file dialog, so the export sees the edits. They stay in the model even
        // if the user then cancels.
        TakeAreasIntoLists();
        const QString destination = CurrentPrompts().SaveFileName(this, dlgExport);
        if (destination.isEmpty())
            return;
        // A destination that is refused is thrown as an error before ExportSet runs, so nothing is
        // written, and Guarded reports it.
        if (auto problem =
                ExportDestinationProblem(InstallationOfSetsDir(model_.SetsDir), {}, PathFromQt(destination)))
            throw QuorvaneError(*problem);
        std::optional<SetContents> reread;
        ExportSet(PathFromQt(destination), SetToExport(model_, reread));
        StatusBar1->showMessage("Exported to " + destination + ".");
    });
}

// Exchanges the text inside one edit block, so a single Ctrl+Z brings back the lines as they were.
// Fill would not do here: setPlainText clears the undo history. The entries are written in the
// area's current encoding, which AllLines uses to read them back.
void TfrmSetEDitor::ReplaceAsOneEdit(Area& area, const std::vector<std::string>& entries, int line) {
    QTextDocument* doc = area.Edit->document();
    QTextCursor all(doc);
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(QString::fromUtf8(ListToAreaText(entries, area.Encoding)));
    all.endEditBlock();
    // A line of -1 becomes 0, the first line.
    area.Edit->setTextCursor(QTextCursor(doc->findBlockByNumber(std::max(line, 0))));
    area.Edit->ensureCursorVisible();
}

// Takes two versions of a cleanup and runs the second when the set's entries carry tags. The work
// is done on a copy of the lines, so cancelling at the question leaves the area untouched.
void TfrmSetEDitor::RunCleanup(Cleanup operation, Cleanup tagged) {
    Guarded(this, [this, operation, tagged] {
        const std::vector<std::string> lines = ActiveLines();
        const bool tags = model_.Set.Options.Tags;
        std::vector<std::string> result = (tags ? tagged : operation)(lines);
        // When nothing changes, no undo step is made and the document is not marked as edited.
        if (result == lines)
            return;
        // btnRemoveBlankClick passes the same function twice, so comparing the two pointers spares
        // that command the question about lost tags.
        if (const std::vector<std::string> lost =
                tags && tagged != operation ? TagsLostByCleanup(lines) : std::vector<std::string>();
            !lost.empty()) {
            std::string names;
            for (const std::string& tag : lost)
                names += (names.empty() ? "" : ", ") + tag;
            if (!CurrentPrompts().Confirm(this,
                                          ToDisplay("Entries that differ only in their tags are duplicates. "
                                                    "Deleting them loses the tags " +
                                                    names + ", which the entries kept do not carry. Go on?"),
                                          true))
                return;
        }
        QPlainTextEdit* edit = ActiveArea();
        // The caret's line is read before the text is replaced, since the replacement moves the
        // caret.
        ReplaceAsOneEdit(AreaOf(edit), result,
                         LineAfterCleanup(lines, edit->textCursor().blockNumber(), result));
    });
}

void TfrmSetEDitor::btnDeleteDuplicatesClick() {
    RunCleanup(&DeleteDuplicates, &DeleteTaggedDuplicates);
}
void TfrmSetEDitor::btnRemoveBlankClick() {
    RunCleanup(&RemoveBlankLines, &RemoveBlankLines);
}
void TfrmSetEDitor::btnSortClick() {
    RunCleanup(&SortEntries, &SortTaggedEntries);
}

void TfrmSetEDitor::SetOptionsClick() {
    Guarded(this, [this] {
        const SetContents& set = model_.Set;
        // NumberOfSets is the index of the last section, not a count: 2 means three sections,
        // hence the + 1. For a set without sections it can be -1, which gives an empty range.
        const std::vector<std::string> sections(set.SectionNames.begin(),
                                                set.SectionNames.begin() + std::max(set.NumberOfSets + 1, 0));
        auto dialog = std::make_unique<TfrmSetOptions>(this, set.Options, sections);
        if (dialog->exec() != QDialog::Accepted)
            return;
        const SetOptions options = dialog->Options();
        // Options live in the definition file, which the lists' Save never writes: they take
        // effect at once, like a saved list.
        SaveSetOptions(model_, options);
        UpdateTemplates();
        // An undo writes the definition file back as it was: it would take these back too.
        lastReshape_.reset();
        mnuUndoReshape->setEnabled(false);
        UpdateStatus();
    });
}

// Row numbers carry meaning: sections take rows 0 to NumberOfSets and helper lists follow. With
// NumberOfSets 2 and two helper lists, the helpers are rows 3 and 4. PickedList, ShownSection and
// GoToProblem rely on this order, so neither group may be sorted or mixed.
void TfrmSetEDitor::FillChooser() {
    // clear() changes the current row, so callers block the combo box's signals around this
    // method.
    cboSections->clear();
    for (int i = 0; i <= model_.Set.NumberOfSets; ++i)
        cboSections->addItem(ToDisplay(model_.Set.SectionNames[static_cast<size_t>(i)]));
    // Helper lists follow the sections, marked: they have no tick box and no report row.
    QFont marked = cboSections->font();
    marked.setItalic(true);
    for (const HelperList& helper : model_.Set.HelperLists) {
        cboSections->addItem(ToDisplay(helper.Name) + " (helper list)");
        const int at = cboSections->count() - 1;
        cboSections->setItemData(at, marked, Qt::FontRole);
        cboSections->setItemData(
            at, "A helper list: entries draw from it with {{" + ToDisplay(helper.Name) + "}}",
            Qt::ToolTipRole);
    }
}

// Finds the entries, the saved copy and the name behind a chooser row. The row must not be
// negative, as it becomes an index without a check. The pointers lead into model_ and must not be
// kept over a reshape, which may move the lists.
TfrmSetEDitor::Picked TfrmSetEDitor::PickedList(int pick) const {
    const int helper = HelperOfPick(model_, pick);
    if (helper >= 0) {
        const auto at = static_cast<size_t>(helper);
        return {&model_.Set.HelperEntries[at], &model_.SavedHelperEntries[at],
                model_.Set.HelperLists[at].Name};
    }
    const auto at = static_cast<size_t>(pick);
    return {&model_.Set.SectionLists[at], &model_.SavedSectionLists[at], model_.Set.SectionNames[at]};
}

// Gives -1 for a helper list and also when no row is chosen, so the section commands need just one
// test.
int TfrmSetEDitor::ShownSection() const {
    const int pick = cboSections->currentIndex();
    return pick <= model_.Set.NumberOfSets ? pick : -1;
}

void TfrmSetEDitor::ShowSections() {
    // Keeps cboSectionsClick from running while the rows are rebuilt; the area is filled from the
    // model below.
    const QSignalBlocker quiet(cboSections);
    FillChooser();
    const int shown = SectionAreaPick(model_);
    cboSections->setCurrentIndex(shown);
    if (shown >= 0) {
        const Picked list = PickedList(shown);
        // The list may hold edits that were taken into the model but not saved. Comparing it with
        // the saved copy keeps the area marked as edited in that case.
        Fill(sections_, *list.List, *list.List != *list.Saved);
    } else if (cboSections->count() > 0) {
        cboSections->setCurrentIndex(0);
        if (const auto* section = SwitchSection(model_, 0, nullptr))
            Fill(sections_, *section, false);
    } else {
        // No section and no helper list is left, so the area is emptied rather than left with the
        // text of a removed list.
        Fill(sections_, {}, false);
    }
    setWindowTitle("Set Editor (" + PathToQt(ExtractFileName(model_.Set.SetFile)) + ")");
    UpdateMarkers();
    UpdateStatus();
}

// Runs one change to the set's structure, or takes the last one back. With undo true, reshape is
// not used and may be null; otherwise it must point to a change.
void TfrmSetEDitor::RunReshape(const Reshape* reshape, bool undo) {
    // Has to come first: ShowSections refills the section area from the model, and typed text not
    // yet taken there would be lost.
    TakeAreasIntoLists();
    // A renamed set's kept scenes go on opening their scenes under the new name.
    const SetRenameFollower keptFollow = [this](Transaction& transaction, const std::string& oldName,
                                                const std::string& newName) {
        StageKeptScenesRename(transaction, installation_, oldName, newName);
    };
    // The name is kept now because the call below may change it, and ShapeChanged reports the old
    // and the new one.
    const std::string before = model_.Set.SetName;
    if (undo) {
        if (!lastReshape_)
            return;
        const ReshapeUndo last = *lastReshape_;
        UndoReshape(model_, last, trash_.get(), keptFollow);
        // Cleared after UndoReshape has returned, so an undo that fails can be tried again.
        lastReshape_.reset();
    } else {
        // If ReshapeSet throws, the assignment does not happen and the undo of the change before
        // it stays. There is one level of undo: a new reshape replaces the last.
        lastReshape_ = ReshapeSet(model_, *reshape, trash_.get(), keptFollow);
    }
    mnuUndoReshape->setEnabled(lastReshape_.has_value());
    ShowSections();
    // Sent after each reshape, not just after a rename; for the others the two names are the same.
    emit ShapeChanged(ToDisplay(before), ToDisplay(model_.Set.SetName));
}

void TfrmSetEDitor::AddSectionClick() {
    Guarded(this, [this] {
        const QString name = CurrentPrompts().AskText(this, "Add Section", "Name of the new section:");
        if (name.isEmpty())
            return;
        const std::string bytes = name.toStdString();
        const QString file = CurrentPrompts().AskText(
            this, "Add Section", "File name of its list (no folder):", ToDisplay(SuggestListFileName(bytes)));
        if (file.isEmpty())
            return;
        // After the section shown, so that the new one comes where the writer is.
        const int at = ShownSection() < 0 ? -1 : ShownSection() + 1;
        // With section 1 shown the new one goes to place 2. With a helper list shown, or nothing,
        // the place is -1 and the row is chosen below.
        const Reshape add{Reshape::Kind::AddSection, at, -1, bytes, PathFromQt(file)};
        RunReshape(&add, false);
        // NumberOfSets is read after the reshape, so it is the index of the last section as the
        // set now stands. Choosing the row makes cboSectionsClick show the list.
        cboSections->setCurrentIndex(at < 0 ? model_.Set.NumberOfSets : at);
    });
}

void TfrmSetEDitor::RenameSectionClick() {
    Guarded(this, [this] {
        // Below 0 for a helper list, whose name is changed by RenameHelperListClick instead.
        const int section = ShownSection();
        if (section < 0)
            return;
        const QString name = CurrentPrompts().AskText(this, "Rename Section",
                                                      "New name of the section:", cboSections->currentText());
        if (name.isEmpty())
            return;
        const Reshape rename{Reshape::Kind::RenameSection, section, -1, name.toStdString(), {}};
        RunReshape(&rename, false);
    });
}

void TfrmSetEDitor::RemoveSectionClick() {
    Guarded(this, [this] {
        const int section = ShownSection();
        if (section < 0)
            return;
        if (!CurrentPrompts().Confirm(this,
                                      "Remove the section \"" + cboSections->currentText() +
                                          "\"?\nIts list file goes to the trash, or to \"Deleted sets\".",
                                      true))
            return;
        const Reshape remove{Reshape::Kind::RemoveSection, section, -1, {}, {}};
        RunReshape(&remove, false);
    });
}

void TfrmSetEDitor::MoveSectionUpClick() {
    Guarded(this, [this] {
        const int section = ShownSection();
        // Covers the first section, which cannot go higher, and -1 for a helper list.
        if (section <= 0)
            return;
        const Reshape move{Reshape::Kind::MoveSection, section, section - 1, {}, {}};
        RunReshape(&move, false);
    });
}

void TfrmSetEDitor::MoveSectionDownClick() {
    Guarded(this, [this] {
        const int section = ShownSection();
        // NumberOfSets is the last section's index, so that section cannot move down into the
        // helper lists' rows.
        if (section < 0 || section >= model_.Set.NumberOfSets)
            return;
        const Reshape move{Reshape::Kind::MoveSection, section, section + 1, {}, {}};
        RunReshape(&move, false);
    });
}

void TfrmSetEDitor::RenameSetClick() {
    Guarded(this, [this] {
        const QString name = CurrentPrompts().AskText(this, "Rename Set",
                                                      "New name of the set:", ToDisplay(model_.Set.SetName));
        if (name.isEmpty())
            return;
        const Reshape rename{Reshape::Kind::RenameSet, -1, -1, name.toStdString(), {}};
        RunReshape(&rename, false);
    });
}

void TfrmSetEDitor::NewHelperListClick() {
    Guarded(this, [this] {
        const QString name =
            CurrentPrompts().AskText(this, "New Helper List", "Name of the new helper list:");
        if (name.isEmpty())
            return;
        const std::string bytes = name.toStdString();
        const QString file = CurrentPrompts().AskText(
            this, "New Helper List",
            "File name of its list (no folder):", ToDisplay(SuggestListFileName(bytes)));
        if (file.isEmpty())
            return;
        const Reshape add{Reshape::Kind::AddHelper, -1, -1, bytes, PathFromQt(file)};
        RunReshape(&add, false);
        // Helper lists come after the sections in the chooser, so the last row is taken for the
        // new one.
        cboSections->setCurrentIndex(cboSections->count() - 1);
    });
}

void TfrmSetEDitor::RenameHelperListClick() {
    Guarded(this, [this] {
        const int helper = HelperOfPick(model_, cboSections->currentIndex());
        if (helper < 0)
            return;
        // The name offered comes from the model: the chooser's own text has " (helper list)" added
        // to it.
        const QString name =
            CurrentPrompts().AskText(this, "Rename Helper List", "New name of the helper list:",
                                     ToDisplay(model_.Set.HelperLists[static_cast<size_t>(helper)].Name));
        if (name.isEmpty())
            return;
        const Reshape rename{Reshape::Kind::RenameHelper, helper, -1, name.toStdString(), {}};
        RunReshape(&rename, false);
    });
}

void TfrmSetEDitor::RemoveHelperListClick() {
    Guarded(this, [this] {
        const int helper = HelperOfPick(model_, cboSections->currentIndex());
        if (helper < 0)
            return;
        if (!CurrentPrompts().Confirm(
                this,
                "Remove the helper list \"" +
                    ToDisplay(model_.Set.HelperLists[static_cast<size_t>(helper)].Name) +
                    "\"?\nIts list file goes to the trash, or to \"Deleted sets\".",
                true))
            return;
        const Reshape remove{Reshape::Kind::RemoveHelper, helper, -1, {}, {}};
        RunReshape(&remove, false);
    });
}

// Moves the chooser of the page in front by one row and does not wrap: with three rows, a step
// down from row 2 asks for row 3 and nothing happens. An empty chooser, at row -1, is left alone
// too.
void TfrmSetEDitor::StepList(int step) {
    QComboBox* lists = PageControl1->DetailsInFront() ? cboDetails : cboSections;
    const int next = lists->currentIndex() + step;
    if (lists->currentIndex() >= 0 && next >= 0 && next < lists->count())
        lists->setCurrentIndex(next); // the switch runs as for a pick
}

void TfrmSetEDitor::PreviousListClick() {
    Guarded(this, [this] { StepList(-1); });
}

void TfrmSetEDitor::NextListClick() {
    Guarded(this, [this] { StepList(1); });
}

void TfrmSetEDitor::UndoClick() {
    Guarded(this, [this] {
        // Undo is switched off while a list fills, so the fill has to end before undo() can do
        // anything.
        FinishFilling();
        ActiveArea()->undo();
    });
}

void TfrmSetEDitor::RedoClick() {
    Guarded(this, [this] {
        FinishFilling();
        ActiveArea()->redo();
    });
}

void TfrmSetEDitor::UndoReshapeClick() {
    Guarded(this, [this] { RunReshape(nullptr, true); });
}

void TfrmSetEDitor::btnImportFromDiskClick() {
    Guarded(this, [this] {
        const QString chosen = CurrentPrompts().OpenFileName(this, dlgOpen);
        if (chosen.isEmpty())
            return;
        // Replaces the text of the active area. It is marked as edited so that the next switch or
        // save takes it into the list. The file is read before Fill starts, so an error in reading
        // leaves the area as it was.
        Fill(AreaOf(ActiveArea()), LoadListFile(PathFromQt(chosen)), true);
    });
}

void TfrmSetEDitor::btnCopyClick() {
    Guarded(this, [this] {
        FinishFilling();
        const QString text = SelectedText(ActiveArea());
        // With nothing selected, the clipboard keeps what it had.
        if (!text.isEmpty())
            CurrentPrompts().SetClipboard(QString(), text);
    });
}

void TfrmSetEDitor::btnPasteClick() {
    Guarded(this, [this] {
        // The area is read-only until its list is complete, and text inserted in the middle of a
        // fill would be mixed with the parts still to come.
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
        // The clipboard is set before the text is removed, so a failure there leaves the selection
        // in place.
        CurrentPrompts().SetClipboard(QString(), text);
        edit->textCursor().removeSelectedText();
    });
}

// Serves the toolbar button and a dropped file alike. The two differ in choose, which asks the
// user or returns the dropped path; it is passed on as a function, so the file dialog opens just
// when AssignSectionPicture calls for a file.
void TfrmSetEDitor::AssignPicture(bool detailsPage, int line, const std::function<QString()>& choose) {
    TakeAreasIntoLists();
    QString chosen;
    // Tested before the section checks below, because a helper list's row is beyond the last
    // section and is no index into SectionLists.
    if (!detailsPage && HelperOfPick(model_, cboSections->currentIndex()) >= 0) {
        StatusBar1->showMessage("Pictures belong to section entries: a helper list's entries have none.");
        return;
    }
    const int section = cboSections->currentIndex();
    // The line after the last line end is no entry: say so rather than fail.
    if (!detailsPage && section >= 0 && section <= model_.Set.NumberOfSets &&
        line >= static_cast<int>(model_.Set.SectionLists[static_cast<size_t>(section)].size())) {
        StatusBar1->showMessage("Put the caret on an entry to give it a picture.");
        return;
    }
    // The function passed in also stores the path in chosen, which the status message needs once
    // the picture is assigned.
    const AssignPictureResult result =
        AssignSectionPicture(model_, detailsPage, section, line, [&chosen, &choose] {
            chosen = choose();
            return PathFromQt(chosen);
        });
    switch (result) {
    case AssignPictureResult::DetailsPage:
        CurrentPrompts().ShowMessage(this, "Can Only Select Images For Sections");
        break;
    case AssignPictureResult::BlankEntry:
        StatusBar1->showMessage("A blank line cannot have a picture: type the entry first.");
        break;
    case AssignPictureResult::Assigned: {
        const std::string& entry =
            model_.Set.SectionLists[static_cast<size_t>(section)][static_cast<size_t>(line)];
        StatusBar1->showMessage("Picture " + QFileInfo(chosen).fileName() + " assigned to \"" +
                                ToDisplay(entry) + "\".");
        // The text did not change, so the marker timer was not started and the new mark has to be
        // drawn here.
        UpdateMarkers();
        break;
    }
    case AssignPictureResult::NoSection:
    case AssignPictureResult::Cancelled:
        break;
    }
}

void TfrmSetEDitor::ToolButton4Click() {
    Guarded(this, [this] {
        FinishFilling();
        // The caret is taken from the sections even when the details are in front; in that case
        // the result is DetailsPage and the user gets the message about it.
        AssignPicture(PageControl1->DetailsInFront(), memSections->textCursor().blockNumber(),
                      [this] { return CurrentPrompts().OpenFileName(this, dlgPicture); });
    });
}

void TfrmSetEDitor::DropFiles(QPlainTextEdit* edit, const QPoint& position, const QStringList& paths) {
    Guarded(this, [this, edit, position, &paths] {
        FinishFilling();
        PageControl1->ShowPageOf(edit);
        // One drop may carry both kinds. The text files are appended first, then the picture is
        // assigned.
        QStringList pictures, texts;
        for (const QString& path : paths)
            (IsPictureFile(path) ? pictures : texts) << path;
        if (!texts.isEmpty()) {
            QString added;
            for (const QString& path : texts) {
                const std::vector<std::string> entries = LoadListFile(PathFromQt(path));
                // The encoding is detected for each file by itself, so files with different
                // encodings can be dropped together.
                added += QString::fromUtf8(ListToAreaText(entries, DetectListEncoding(entries)));
            }
            QTextCursor end(edit->document());
            end.movePosition(QTextCursor::End);
            // The edit block makes the whole drop a single undo step, however many files it had.
            end.beginEditBlock();
            // A block's length counts its line end, so an empty last line has length 1. A longer
            // one needs a "\n" first, or the first new entry would join the last old one.
            if (end.block().length() > 1) // the last line has no line end yet
                end.insertText("\n");
            end.insertText(added);
            end.endEditBlock();
            edit->setTextCursor(end);
        }
        if (!pictures.isEmpty()) {
            const QTextCursor at = edit->cursorForPosition(position);
            edit->setTextCursor(QTextCursor(at.block()));
            // Just the first picture is used, since a drop points at one entry.
            const QString picture = pictures.front();
            AssignPicture(edit == memDetails, at.blockNumber(), [&picture] { return picture; });
        }
    });
}

void TfrmSetEDitor::btnHelpClick() {
    Guarded(this, [this] { OpenHelpPage(this, installation_.HelpPagesDir(), "help/Editor.html"); });
}

void TfrmSetEDitor::FindClick() {
    Guarded(this, [this] {
        const QString selected = SelectedText(ActiveArea());
        // A selection over several lines is not used as the search text; the bar then opens with
        // an empty string.
        FindBar->Open(selected.contains('\n') ? QString() : selected);
    });
}

void TfrmSetEDitor::FindNextClick() {
    Guarded(this, [this] { Find(false); });
}

void TfrmSetEDitor::FindPreviousClick() {
    Guarded(this, [this] { Find(true); });
}

void TfrmSetEDitor::FindCloseClick() {
    Guarded(this, [this] {
        FindBar->hide();
        ActiveArea()->setFocus();
    });
}

void TfrmSetEDitor::Find(bool backward) {
    const QString needle = FindBar->Text();
    // With nothing to look for, Find Next and Find Previous open the find bar instead.
    if (needle.isEmpty()) {
        FindClick();
        return;
    }
    FinishFilling();
    QPlainTextEdit* edit = ActiveArea();
    QTextDocument* doc = edit->document();
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (FindBar->MatchCase())
        flags |= QTextDocument::FindCaseSensitively;
    // Qt searches on from the end of the selection, or from its start when going backward. As the
    // last match is still selected, each call finds the next one and not the same again.
    QTextCursor found = doc->find(needle, edit->textCursor(), flags);
    bool wrapped = false;
    if (found.isNull()) {
        // The second search starts at the top, or at the end when going backward, and covers the
        // whole text. A match that is the sole one is therefore found again and reported as
        // wrapped.
        QTextCursor from(doc);
        if (backward)
            from.movePosition(QTextCursor::End);
        found = doc->find(needle, from, flags);
        wrapped = true;
    }
    if (found.isNull()) {
        StatusBar1->showMessage("\"" + needle + "\" was not found.");
        return;
    }
    // Selects the match, which is also what the next search goes on from.
    edit->setTextCursor(found);
    edit->ensureCursorVisible();
    if (wrapped)
        StatusBar1->showMessage(backward ? "Went on from the end." : "Went on from the top.");
    else
        StatusBar1->clearMessage();
}

// Called after a load and after the options change. SetEnabled returns at once when its flag stays
// the same, as when one set with templates follows another, so the explicit recolouring below is
// needed.
void TfrmSetEDitor::UpdateTemplates() {
    const bool on = model_.Set.Options.Templates;
    detailsTemplates_->SetEnabled(on);
    sectionsTemplates_->SetEnabled(on);
    if (on) {
        // A name known now may have been unknown when a line was coloured.
        detailsTemplates_->rehighlight();
        sectionsTemplates_->rehighlight();
    }
    pnlPreview->setVisible(on);
}

void TfrmSetEDitor::UpdatePreview() {
    if (!model_.Set.Options.Templates)
        return;
    QPlainTextEdit* edit = ActiveArea();
    // The entry comes from the area as typed, but the lists its tags draw from are those in
    // model_. Edits to the other area count once TakeAreasIntoLists has run, as it does for Draw
    // Again.
    const std::string entry = edit->textCursor().block().text().toStdString();
    if (!HasTemplate(entry)) {
        lblPreview->setText("Preview: the entry under the caret has no {{...}}.");
        return;
    }
    const bool detailsPage = edit == memDetails;
    // The row is checked before it is used as an index: there are three detail names, and a
    // chooser without rows gives -1. An empty list name is passed in those cases.
    const int index = detailsPage ? cboDetails->currentIndex() : cboSections->currentIndex();
    const std::string list = detailsPage ? (index >= 0 && index < 3 ? kDetailListNames[index] : "")
                                         : (index >= 0 ? PickedList(index).Name : "");
    // UpdateStatus calls this at each move of the caret and each change of the text. The seed is
    // passed in unchanged there; btnPreviewAgainClick is what moves it on to ask for other
    // samples.
    const TemplatePreview preview = PreviewTemplate(model_.Set, entry, list, previewSeed_, 3);
    QString text = "Preview:";
    if (!preview.Error.empty())
        text += " " + ToDisplay(preview.Error);
    for (const std::string& sample : preview.Samples)
        text += "\n" + ToDisplay(sample);
    lblPreview->setText(text);
}

void TfrmSetEDitor::btnPreviewAgainClick() {
    Guarded(this, [this] {
        ++previewSeed_;
        TakeAreasIntoLists();
        UpdatePreview();
    });
}

// Gives the problem of the tag at that place. An empty string stands for templates being off, no
// tag there, or a tag without a problem, and eventFilter then hides the tooltip.
QString TfrmSetEDitor::TagToolTip(QPlainTextEdit* edit, int line, int column) const {
    if (!model_.Set.Options.Templates)
        return {};
    const QString text = edit->document()->findBlockByNumber(line).text();
    const auto tag = TemplateHighlighter::TagAt(text, column);
    if (!tag)
        return {};
    const std::string problem = TagProblem(model_.Set, text.mid(tag->first, tag->second).toStdString());
    return ToDisplay(problem);
}

void TfrmSetEDitor::CheckSetClick() {
    Guarded(this, [this] {
        FinishFilling();
        TakeAreasIntoLists();
        std::vector<SetProblem> problems = CheckSetContents(model_.Set);
        const SetOptions& options = model_.Set.Options;
        // Exclusions and decks can be checked without templates, so the message about missing
        // templates is for a set that has none of the three.
        if (!options.Templates && options.Exclude.empty() && !options.HasDecks()) {
            CurrentPrompts().ShowMessage(this, "This set does not use templates: add them with Set Options.");
            return;
        }
        if (problems.empty()) {
            CurrentPrompts().ShowMessage(this, options.Templates
                                                   ? "No problems found in the set's templates."
                                                   : "No problems found in the set's rules and decks.");
            return;
        }
        // The dialog gets its own copy of the problems in the same order, so the index from
        // Chosen() fits the vector kept here.
        auto dialog = std::make_unique<TfrmCheckSet>(this, problems);
        if (dialog->exec() == QDialog::Accepted && dialog->Chosen() >= 0)
            GoToProblem(problems[static_cast<size_t>(dialog->Chosen())]);
    });
}

// Looks for the problem's list by name, details first. The tests for edit stop the search at the
// first match, so a section with the same name as a detail list is not reached.
void TfrmSetEDitor::GoToProblem(const SetProblem& problem) {
    QPlainTextEdit* edit = nullptr;
    for (int d = 0; d < 3 && !edit; ++d)
        if (problem.List == kDetailListNames[d]) {
            cboDetails->setCurrentIndex(d);
            // When the row is already the current one, setCurrentIndex sends no signal, so the
            // handler is called directly. After a real change it runs a second time, on text that
            // is by then unedited.
            cboDetailsClick();
            edit = memDetails;
        }
    // Sections, then helper lists: the chooser's order.
    for (int i = 0; i < cboSections->count() && !edit; ++i)
        if (problem.List == PickedList(i).Name) {
            cboSections->setCurrentIndex(i);
            cboSectionsClick();
            edit = memSections;
        }
    if (!edit)
        return;
    // The line may lie beyond the part of a long list shown so far, and its block would not exist
    // yet.
    FinishFilling();
    PageControl1->ShowPageOf(edit);
    edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(std::max(problem.Line - 1, 0))));
    edit->setFocus();
}

void TfrmSetEDitor::UpdateStatus() {
    // The section commands act on a section, the helper list commands on a helper list.
    const bool helper = HelperOfPick(model_, cboSections->currentIndex()) >= 0;
    // Add Section and Rename Set do not need a section to be shown, so they stay enabled for a
    // helper list as well. The separators are in this list too, and setting their state does no
    // harm.
    for (QAction* action : mnuSections->actions())
        if (action->objectName() != "mnuAddSection" && action->objectName() != "mnuRenameSet")
            action->setEnabled(!helper);
    for (QAction* action : mnuHelperLists->actions())
        if (action->objectName() != "mnuNewHelperList")
            action->setEnabled(helper);
    QPlainTextEdit* edit = ActiveArea();
    const Area& area = AreaOf(edit);
    // This runs at each caret move, so it reads running totals and does not go through the list.
    // LineTotals covers the lines in the document, which are too few while a fill is under way;
    // ListTotals then stands in with the counts Fill made.
    const WeightTotals& totals = area.Pending.isEmpty() ? *area.LineTotals : area.ListTotals;
    const bool weighted = model_.Set.Options.Weights;
    // The entries a draw can give: a blank line, or a weight of 0, is never drawn.
    const uint64_t entries = weighted ? totals.Drawable : totals.Plain;
    lblEntries->setText(entries == 1 ? QString("1 entry") : QString("%1 entries").arg(entries));
    const QTextCursor caret = edit->textCursor();
    // Qt counts lines and columns from 0, the status bar from 1.
    lblCaret->setText(
        QString("Line %1, Column %2").arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1));
    // The line's share is worked out against the same kind of total as the option asks for:
    // weights against weights, or one entry against the number of entries.
    lblChance->setText(QString::fromStdString(EntryChanceText(caret.block().text().toStdString(),
                                                              weighted ? totals.Weighted : totals.Plain,
                                                              weighted, model_.Set.Options.Tags)));
    UpdatePreview();
}

// A line's share of its area's weight totals, taken off when the document deletes the line.
class TfrmSetEDitor::LineWeight final : public QTextBlockUserData {
public:
    // Works out the line's share and adds it to the totals at once, so creating the object is
    // enough to count a line. Without tags it copies just the end of the line, which keeps very
    // long lines cheap.
    LineWeight(std::shared_ptr<WeightTotals> totals, const QTextBlock& line, bool tagged)
        : totals_(std::move(totals)) {
        // A weight is at most " ^1000" at the line's end, all ASCII: the line's last seven
        // characters decide it, and whether anything stands before it. Tags after it take the
        // whole line.
        constexpr int kTail = 7;
        // A block's length includes its line end, which is not part of the entry.
        const int length = line.length() - 1;
        plain_ = length > 0 ? 1 : 0;
        if (tagged) {
            weighted_ = EntryChanceWeight(line.text().toStdString(), true, true);
        } else {
            const std::string tail = line.text().right(kTail).toStdString();
            // "big cat ^20" has 11 characters, so just "cat ^20" is looked at and the weight is
            // still whole. A line of seven characters or fewer is complete in the tail and goes
            // through EntryChanceWeight, which also judges blank lines and lines that are nothing
            // but a weight.
            weighted_ = length > kTail ? SplitWeight(tail).Weight : EntryChanceWeight(tail, true);
        }
        totals_->Plain += plain_;
        totals_->Weighted += weighted_;
        totals_->Drawable += weighted_ > 0 ? 1 : 0;
    }
    // Takes off the numbers stored at creation instead of working them out again: by now the
    // line's text or the set's options may be different, and the totals would drift.
    ~LineWeight() override {
        totals_->Plain -= plain_;
        totals_->Weighted -= weighted_;
        totals_->Drawable -= weighted_ > 0 ? 1 : 0;
    }

private:
    // Shared with the Area, because the document destroys its lines' data when it is itself
    // deleted, and that can come after the Area is gone.
    std::shared_ptr<WeightTotals> totals_;
    uint32_t plain_;
    uint32_t weighted_;
};

// Counts again the lines that the positions from and to touch. A change inside one line costs one
// line, however long the list is.
void TfrmSetEDitor::WeighLines(Area& area, int from, int to) {
    // Only the end of a line and its emptiness matter to the chance, so the text's encoding
    // does not. Replacing a line's share deletes the old one, which takes it off first.
    const QTextDocument* doc = area.Edit->document();
    // A position beyond the end gives an invalid block, which no line equals, so the loop then
    // runs to the last line.
    const QTextBlock last = doc->findBlock(to);
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        // The block takes ownership of the new object. It must not be shared between blocks or
        // deleted here.
        b.setUserData(new LineWeight(area.LineTotals, b, model_.Set.Options.Tags));
        if (b == last)
            break;
    }
}

// Tints the lines of the section shown that have a picture. The list of marks starts empty and is
// set at the end in any case, so with no section, no picture file or an unreadable one the old
// marks disappear.
void TfrmSetEDitor::UpdateMarkers() {
    // A redraw still waiting for the timer is covered by this one.
    markerTimer_->stop();
    QList<QTextEdit::ExtraSelection> marks;
    const int section = model_.LastSectionIndex;
    if (section != -1) {
        const std::string& list = model_.Set.SectionFilenames[static_cast<size_t>(section)];
        try {
            if (FileExists(list + kPictureFileExtension)) {
                const SectionPictureFile pictures(list);
                const bool weighted = model_.Set.Options.Weights;
                QTextCharFormat tint;
                tint.setBackground(QColor(255, 232, 160));
                // Extends the tint over the width of the area. It works on a cursor without a
                // selection, which is why the mark's cursor is merely placed in the line.
                tint.setProperty(QTextFormat::FullWidthSelection, true);
                for (QTextBlock b = memSections->document()->begin(); b.isValid(); b = b.next()) {
                    if (b.length() <= 1)
                        continue;
                    // As the report finds it: the entry's text, then the entry with its weight.
                    const std::string entry = EntryBytes(b.text(), sections_.Encoding);
                    const std::string text(SplitEntry(entry, weighted, model_.Set.Options.Tags).Text);
                    // In a set with weights, "wolf ^20" is looked up as "wolf" first and then as
                    // "wolf ^20", so a picture filed under either name counts. Without weights the
                    // second lookup is skipped.
                    if (pictures.Find(text).empty() && !(weighted && !pictures.Find(entry).empty()))
                        continue;
                    QTextEdit::ExtraSelection mark;
                    mark.cursor = QTextCursor(b);
                    mark.format = tint;
                    marks << mark;
                }
            }
        } catch (const std::exception&) {
            // An unreadable picture file marks nothing; the picture command reports it.
        }
    }
    memSections->setExtraSelections(marks);
}

// Read from the marks that are set, so after typing it can lag behind the text until the marker
// timer has run.
QList<int> TfrmSetEDitor::MarkedLines() const {
    QList<int> lines;
    for (const QTextEdit::ExtraSelection& mark : memSections->extraSelections())
        lines << mark.cursor.blockNumber();
    return lines;
}

void TfrmSetEDitor::keyPressEvent(QKeyEvent* event) {
    // Escape closes an open find bar first; the window only at the next one.
    if (event->key() == Qt::Key_Escape && FindBar->isVisible()) {
        FindCloseClick();
        return;
    }
    // An Escape that gets this far makes QDialog call reject(), which asks about unsaved changes.
    QDialog::keyPressEvent(event);
}

void TfrmSetEDitor::MenuItem8Click() {
    Guarded(this, [this] { close(); });
}

// Asks the model to judge the lists together with what the areas hold, without taking that text
// into the lists first.
bool TfrmSetEDitor::HasUnsavedChanges() {
    FinishFilling();
    const auto details = EditedLines(details_);
    const auto sections = SectionAreaPick(model_) == -1 ? std::nullopt : EditedLines(sections_);
    return quorvane::HasUnsavedChanges(model_, details ? &*details : nullptr,
                                       sections ? &*sections : nullptr);
}

bool TfrmSetEDitor::ConfirmClose() {
    // Stays false unless a branch below allows closing. An error in checking or saving leaves the
    // function early, Guarded reports it, and the window stays open with the edits.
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
    // closing_ is set when reject() has already asked, so the question comes once per attempt.
    if (!closing_ && !ConfirmClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog; without the flag that would ask a
    // second time.
    closing_ = true;
    QDialog::closeEvent(event);
    // Reset, because the dialog object may be shown again and must then ask anew.
    closing_ = false;
}

void TfrmSetEDitor::reject() {
    // Escape closes the window like the close box, asking first.
    if (closing_ || ConfirmClose()) {
        // Set in this direction too, so a close event that comes out of QDialog::reject passes
        // without another question.
        closing_ = true;
        QDialog::reject();
        closing_ = false;
    }
}

} // namespace quorvane::gui
