// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's session commands: history, keep, re-roll, codes and copies of the scene shown,
// remembered ticks and placement, dropped exchange files.
#include "core/platform/CompareEntries.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/QuorvaneError.h"
#include "core/scene/SceneCode.h"
#include "core/scene/SceneRender.h"
#include "core/scene/SearchHost.h"
#include "core/session/KeptScenes.h"
#include "core/setstore/SetIndex.h"
#include "gui/app/KeptScenesPanel.h"
#include "gui/app/MainOptionPages.h"
#include "gui/app/ReportView.h"
#include "gui/app/SessionStrip.h"
#include "gui/app/uMain.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Icons.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTextTableCell>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace quorvane::gui {

namespace {

// Turns the writer's clicks, keys, links and drops into calls on session_, then redraws the window
// from the scene that session_.Shown() gives. BuildSessionControls must run before
// ConnectSessionHandlers, which connects the actions, strip and panel the first one creates.
// Menus, re-roll links and the context menu all name a row by a SceneRowId, and ReRollRowClick or
// LockRowClick acts on it. Both end by way of ShowHistoryEntry, which renders a marked copy of the
// scene and calls UpdateSessionControls. Padlocks and arrows exist in that copy alone; CopyScene
// renders the stored scene.
constexpr char kPickASetFirst[] = "Pick a set first";

// The three single rows use the scene's own labels; the other two are named after their section.
// Participants count from 0 in the row and from 1 in the caption, so participant 0 of a section
// named Guests reads "Guests, participant 1".
QString RowCaption(const Scene& scene, const SceneRowId& row) {
    switch (row.Row) {
    case SceneRowId::Kind::Lead:
        return ToDisplay(scene.Labels.MainLead);
    case SceneRowId::Kind::Scene:
        return ToDisplay(scene.Labels.Scene);
    case SceneRowId::Kind::Situation:
        return ToDisplay(scene.Labels.Situation);
    case SceneRowId::Kind::Section:
    case SceneRowId::Kind::Participant:
        break;
    }
    QString name;
    // Sections are found by their Number, not by their place in the list. A number the scene does
    // not have leaves the name empty.
    for (const SceneSection& s : scene.Sections)
        if (s.Number == row.Section)
            name = ToDisplay(MarkupToText(s.Name));
    if (row.Row == SceneRowId::Kind::Section)
        return name;
    return QString("%1, participant %2").arg(name).arg(row.Participant + 1);
}

// Harem participants stand one to a line, each opened by its number ("2.) ", after its picture);
// a line without one continues the participant above it, whose entry held a line break.
int32_t ParticipantOnLine(const QTextTableCell& cell, int position, size_t participants) {
    // The whole cell is selected to get its text. Qt marks a line break in selected text with
    // U+2028 and a new block with U+2029, not with a newline, so kBreak splits on those two.
    QTextCursor all = cell.firstCursorPosition();
    const int start = all.position();
    all.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    static const QRegularExpression kBreak(QString("[%1%2]").arg(QChar(0x2028)).arg(QChar(0x2029)));
    // U+FFFC is the character Qt puts in the text where a picture stands. Skipping it and spaces
    // lets a number behind a picture still count as the start of the line.
    static const QRegularExpression kNumbered(QString("^[\\s%1]*(\\d+)\\.\\) ").arg(QChar(0xFFFC)));
    const QString text = all.selectedText();
    const QStringList lines = text.split(kBreak);
    qsizetype line = text.left(position - start).count(kBreak);
    // The search goes upwards until a line opens with a number from 1 to participants. A line such
    // as "7.) " in a cell of three is therefore taken as text of the entry above it. When no line
    // qualifies, the first participant is the answer.
    for (; line >= 0 && line < lines.size(); --line) {
        const QRegularExpressionMatch m = kNumbered.match(lines[line]);
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (n >= 1 && static_cast<size_t>(n) <= participants)
            return n - 1;
    }
    return 0;
}

// The rows a menu offers: a section's only participant is the section itself, so it is not
// offered twice.
std::vector<SceneRowId> MenuRows(const Scene& scene) {
    std::vector<SceneRowId> rows;
    for (const SceneRowId& row : SceneRows(scene)) {
        if (row.Row == SceneRowId::Kind::Participant) {
            const auto section = std::find_if(scene.Sections.begin(), scene.Sections.end(),
                                              [&](const SceneSection& s) { return s.Number == row.Section; });
            // A section with two or more participants keeps its own row and theirs. A participant
            // row whose section is not found is kept as well.
            if (section != scene.Sections.end() && section->Participants.size() < 2)
                continue;
        }
        rows.push_back(row);
    }
    return rows;
}

// A menu entry that answers the first of its letters no entry before it took, so each row is one
// key away in the open menu; an "&" of a set's own names shows as itself.
QString WithAccelerator(const QString& caption, QString& taken) {
    // The caller passes the same taken string for all entries of one menu, and it grows with each
    // letter used. Starting empty, "Lead" becomes "&Lead" and takes l; "Lot" then becomes "L&ot"
    // and takes o. A caption with no free letter gets no mark.
    QString out;
    bool marked = false;
    for (const QChar c : caption) {
        if (!marked && c.isLetterOrNumber() && !taken.contains(c.toLower())) {
            taken += c.toLower();
            out += '&';
            marked = true;
        }
        out += c;
        // Qt reads a doubled "&" as one shown "&". With a already taken, "A & B" becomes "A &&
        // &B".
        if (c == '&')
            out += '&';
    }
    return out;
}

// The report view's re-roll links: one click re-rolls a row. They are drawn into the view only,
// so Save To File, the renderers and the clipboard never hold them.
constexpr char kReRollScheme[] = "quorvane-reroll";
// A locked row's padlock, told apart from a padlock of the set's own texts by its tooltip.
constexpr char kLockedMarkTitle[] = "Locked";

// The part of a re-roll link after its scheme. ReRollRowOf reads it back, so the two must change
// together. Participant 0 of section 3 gives "section/3/0", and the whole link is
// "quorvane-reroll:section/3/0".
std::string ReRollAddress(const SceneRowId& row) {
    switch (row.Row) {
    case SceneRowId::Kind::Lead:
        return "lead";
    case SceneRowId::Kind::Scene:
        return "scene";
    case SceneRowId::Kind::Situation:
        return "situation";
    case SceneRowId::Kind::Section:
        return "section/" + std::to_string(row.Section);
    case SceneRowId::Kind::Participant:
        break;
    }
    return "section/" + std::to_string(row.Section) + "/" + std::to_string(row.Participant);
}

// The reverse of ReRollAddress. The links have no slashes after the scheme, so path() returns the
// rest whole: "section/3/0" splits into three parts. A wrong word, a part that is not a number or
// a fourth part gives no row instead of a guessed one.
std::optional<SceneRowId> ReRollRowOf(const QUrl& url) {
    const QStringList parts = url.path().split('/');
    if (parts.size() == 1 && parts[0] == "lead")
        return SceneRowId::Lead();
    if (parts.size() == 1 && parts[0] == "scene")
        return SceneRowId::SceneRow();
    if (parts.size() == 1 && parts[0] == "situation")
        return SceneRowId::Situation();
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != "section")
        return std::nullopt;
    bool ok = false;
    const int section = parts[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (parts.size() == 2)
        return SceneRowId::WholeSection(section);
    // toInt sets ok again for this part, so the earlier success with the section number does not
    // count for the participant.
    const int participant = parts[2].toInt(&ok);
    return ok ? std::optional(SceneRowId::OneParticipant(section, participant)) : std::nullopt;
}

// The link as the report's own bytes: its tooltip names the row in the scene's encoding.
std::string ReRollLink(const SceneRowId& row, std::string_view rowName) {
    std::string title = "Re-roll ";
    // The name is reduced to plain text first and escaped afterwards, so that a quote or an angle
    // bracket in it cannot end the title attribute or open a tag. Other bytes pass through
    // unchanged, which keeps the scene's encoding intact.
    for (const char c : MarkupToText(rowName)) {
        switch (c) {
        case '&':
            title += "&amp;";
            break;
        case '<':
            title += "&lt;";
            break;
        case '>':
            title += "&gt;";
            break;
        case '"':
            title += "&quot;";
            break;
        default:
            title += c;
        }
    }
    return std::string("<a href=\"") + kReRollScheme + ":" + ReRollAddress(row) + "\" title=\"" + title +
           "\" style=\"text-decoration: none\">&nbsp;&#8635;</a>";
}

// The ending alone decides, in upper or lower case; the contents are not looked at here.
// dragEnterEvent and DropFiles both ask this, so what is accepted on entry is what gets imported.
bool IsExchangeFile(const QString& path) {
    return path.endsWith(".qimpf", Qt::CaseInsensitive);
}

} // namespace

// Creates the menus, actions, strip, status bar and context menu entries. The report splitter, the
// report view, PopupMenu1, the option pages, the set list and the Generate button must exist
// already, because they are extended or read here.
void TfrmMain::BuildSessionControls(QVBoxLayout* root) {
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName("mnuMain");
    root->setMenuBar(mnuMain);

    // An action made without a key gets an empty shortcut, as Copy Code does. The window is the
    // parent of these actions, so they live as long as it does, whichever menu they are shown in.
    auto action = [this](const char* name, const QString& text, QKeySequence key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    // File
    actSaveToFile = action("actSaveToFile", "&Save To File...", QKeySequence::Save);
    actImport = action("actImport", "&Import...", QKeySequence(Qt::CTRL | Qt::Key_I));
    actExport = action("actExport", "&Export Set...", QKeySequence(Qt::CTRL | Qt::Key_E));
    actQuit = action("actQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuFile = mnuMain->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuFile->addActions({actSaveToFile, actImport, actExport});
    mnuFile->addSeparator();
    mnuFile->addAction(actQuit);

    // Edit
    actCopy = action("actCopy", "&Copy", QKeySequence::Copy);
    // The report view's own Ctrl+C copies its selection; the menu's item only shows the key.
    actCopy->setShortcutContext(Qt::WidgetShortcut);
    actCopyAsText = action("actCopyAsText", "Copy as &Text", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    actCopyAsMarkdown =
        action("actCopyAsMarkdown", "Copy as &Markdown", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actCopyCode = action("actCopyCode", "Copy Co&de");
    mnuEdit = mnuMain->addMenu("&Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuEdit->addActions({actCopy, actCopyAsText, actCopyAsMarkdown, actCopyCode});

    // Scene
    actGenerate = action("actGenerate", "&Generate", QKeySequence(Qt::CTRL | Qt::Key_G));
    actHistoryBack = action("actHistoryBack", "&Back", QKeySequence(Qt::ALT | Qt::Key_Left));
    actHistoryBack->setIcon(ThemeIcon(IconKind::Back));
    actHistoryForward = action("actHistoryForward", "&Forward", QKeySequence(Qt::ALT | Qt::Key_Right));
    actHistoryForward->setIcon(ThemeIcon(IconKind::Next));
    actKeep = action("actKeep", "&Keep", QKeySequence(Qt::CTRL | Qt::Key_K));
    actOpenKept = action("actOpenKept", "Open Kept &Scenes");
    actOpenCode = action("actOpenCode", "&Open Code...", QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuScene = mnuMain->addMenu("&Scene");
    mnuScene->setObjectName("mnuScene");
    mnuScene->addAction(actGenerate);
    mnuScene->addSeparator();
    mnuScene->addActions({actHistoryBack, actHistoryForward});
    mnuScene->addSeparator();
    mnuScene->addActions({actKeep, actOpenKept});
    mnuScene->addSeparator();
    mnuScene->addAction(actOpenCode);
    // Stays empty here. ConnectSessionHandlers has it filled whenever it is about to open, since
    // its rows depend on the scene shown at that moment.
    mnuReRoll = mnuScene->addMenu("&Re-roll");
    actReshuffleDecks = action("actReshuffleDecks", "Reshuffle &Decks");
    mnuScene->addSeparator();
    mnuScene->addAction(actReshuffleDecks);
    mnuReRoll->setObjectName("mnuReRoll");
    mnuReRoll->setToolTipsVisible(true);

    // View
    actKeptPanel = action("actKeptPanel", "&Kept Scenes", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    actKeptPanel->setCheckable(true);
    mnuView = mnuMain->addMenu("&View");
    mnuView->setObjectName("mnuView");
    mnuView->addAction(actKeptPanel);
    QMenu* style = mnuView->addMenu("Report &Style");
    style->setObjectName("mnuReportStyle");
    // An action group is exclusive by default, so ticking one style unticks the other. That is why
    // other methods need to ask only actStyleReading which style is on.
    auto* styles = new QActionGroup(this);
    actStyleClassic = action("actStyleClassic", "&Classic");
    actStyleReading = action("actStyleReading", "&Reading");
    for (QAction* a : {actStyleClassic, actStyleReading}) {
        a->setCheckable(true);
        styles->addAction(a);
        style->addAction(a);
    }
    actStyleClassic->setChecked(true);
    // The panel starts hidden to agree with actKeptPanel, which starts unticked. RestorePlacement
    // ticks that action when the panel was open at the last save.
    kept_ = new KeptScenesPanel(splitReport);
    splitReport->addWidget(kept_);
    splitReport->setStretchFactor(0, 3);
    splitReport->setStretchFactor(1, 1);
    kept_->hide();
    // The splitter drops the hidden panel's handle now rather than when it is first shown,
    // where the report view would be laid out at the narrower width first and then again.
    splitReport->refresh();

    // Sets
    actSetEditor = action("actSetEditor", "Set &Editor...");
    actNewSet = action("actNewSet", "&New Set...", QKeySequence::New);
    mnuSets = mnuMain->addMenu("Se&ts");
    mnuSets->setObjectName("mnuSets");
    mnuSets->addActions({actSetEditor, actNewSet});
    mnuSets->addSeparator();
    actUndoDelete = action("actUndoDelete", "&Undo Delete");
    // UpdateSessionControls does not touch this action, so code that makes a deletion undoable has
    // to enable it itself.
    actUndoDelete->setEnabled(false);
    mnuSets->addAction(actUndoDelete);

    // Help
    actHelp = action("actHelp", "&Help", QKeySequence::HelpContents);
    actAbout = action("actAbout", "&About");
    mnuHelp = mnuMain->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");
    mnuHelp->addActions({actHelp, actAbout});

    // Added to the window too, so the shortcuts work with the menu bar hidden or elsewhere.
    addActions({actSaveToFile, actImport, actExport, actQuit, actCopyAsText, actCopyAsMarkdown, actGenerate,
                actHistoryBack, actHistoryForward, actKeep, actOpenCode, actKeptPanel, actNewSet, actHelp});

    // Under the report: the history, the code of the scene shown, Keep.
    strip_ = new SessionStrip(actHistoryBack->icon(), actHistoryForward->icon());
    root->addWidget(strip_);
    stbMain = new QStatusBar(this);
    stbMain->setObjectName("stbMain");
    stbMain->setSizeGripEnabled(false);
    lblStatus = new QLabel(stbMain);
    lblStatus->setObjectName("lblStatus");
    // The label reads its text as HTML, which the Show Folder link needs. Messages should go
    // through ShowStatus, which escapes them; a raw "<" set directly would be read as a tag.
    lblStatus->setTextFormat(Qt::RichText);
    stbMain->addWidget(lblStatus, 1);
    root->addWidget(stbMain);

    actReRollThisRow = new QAction("Re-roll this row", PopupMenu1);
    actReRollThisRow->setObjectName("actReRollThisRow");
    actPopupCopyAsText = new QAction("Copy as Text", PopupMenu1);
    actPopupCopyAsText->setObjectName("actPopupCopyAsText");
    actPopupCopyAsMarkdown = new QAction("Copy as Markdown", PopupMenu1);
    actPopupCopyAsMarkdown->setObjectName("actPopupCopyAsMarkdown");
    PopupMenu1->addAction(actPopupCopyAsText);
    PopupMenu1->addAction(actPopupCopyAsMarkdown);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(actReRollThisRow);
    actLockThisRow = new QAction("Lock this row", PopupMenu1);
    actLockThisRow->setObjectName("actLockThisRow");
    actLockThisRow->setCheckable(true);
    PopupMenu1->addAction(actLockThisRow);
    // Connected before the menu is popped up, so the menu knows its row when it opens. A menu
    // opened by the keyboard is asked for at the caret.
    // A screen reader hears no tooltip: the view itself says what its arrows do.
    sysHTML->setAccessibleDescription(
        "The scene shown. The arrow after a row's name re-rolls that row; Tab reaches each arrow.");
    connect(sysHTML, &ReportView::ContextMenuAsked, this,
            [this](const QPoint& pos) { contextRow_ = RowAtViewportPoint(pos); });

    pages_->AddTickButtons();

    setAcceptDrops(true);
    // Comes last because it reads and sets controls made above. New actions start enabled, so
    // without this call Copy and Keep would be offered before there is a scene.
    UpdateSessionControls();
}

// Menu, strip and context menu entries for the same command share one handler, so they behave
// alike. Call this once: a second call would connect the signals again and run a handler twice for
// one click.
void TfrmMain::ConnectSessionHandlers() {
    connect(actSaveToFile, &QAction::triggered, this, &TfrmMain::btnSaveToFileClick);
    connect(actImport, &QAction::triggered, this, &TfrmMain::btnSetOrganizerClick);
    connect(actExport, &QAction::triggered, this, &TfrmMain::ExportSetClick);
    connect(actQuit, &QAction::triggered, this, &QWidget::close);
    connect(actCopy, &QAction::triggered, this, &TfrmMain::MenuItem1Click);
    // UpdateSessionControls disables the button but not this action, so the shortcut can arrive
    // with no usable set. The button's state decides here.
    connect(actGenerate, &QAction::triggered, this, [this] {
        if (btnGenerate->isEnabled())
            btnGenerateClick();
    });
    connect(actSetEditor, &QAction::triggered, this, &TfrmMain::btnSetEditorClick);
    connect(actNewSet, &QAction::triggered, this, &TfrmMain::NewSetClick);
    connect(actHelp, &QAction::triggered, this, &TfrmMain::BitBtn3Click);
    // This one is connected to toggled, which also fires when RestorePlacement calls setChecked,
    // so a saved open panel really opens. The style actions use triggered, which only the user
    // sets off; RestorePlacement therefore calls SetReading itself.
    connect(actKeptPanel, &QAction::toggled, this, &TfrmMain::KeptPanelToggled);
    connect(actStyleClassic, &QAction::triggered, this, &TfrmMain::ReportStyleClick);
    connect(actStyleReading, &QAction::triggered, this, &TfrmMain::ReportStyleClick);
    connect(kept_, &KeptScenesPanel::OpenClicked, this, &TfrmMain::KeptOpenClick);
    connect(kept_, &KeptScenesPanel::NoteEdited, this, &TfrmMain::KeptNoteEdited);
    connect(kept_, &KeptScenesPanel::RemoveClicked, this, &TfrmMain::KeptRemoveClick);
    connect(kept_, &KeptScenesPanel::UndoClicked, this, &TfrmMain::KeptUndoClick);
    connect(kept_, &KeptScenesPanel::Reordered, this, &TfrmMain::KeptReordered);
    connect(kept_, &KeptScenesPanel::CopyAllClicked, this, &TfrmMain::KeptCopyAllClick);
    connect(kept_, &KeptScenesPanel::ExportClicked, this, &TfrmMain::KeptExportClick);
    connect(cboSets, &QComboBox::currentIndexChanged, this, [this] { RefreshKeptPanel(); });
    connect(actAbout, &QAction::triggered, this, &TfrmMain::btnAboutClick);
    connect(actCopyAsText, &QAction::triggered, this, &TfrmMain::CopyAsTextClick);
    connect(actCopyAsMarkdown, &QAction::triggered, this, &TfrmMain::CopyAsMarkdownClick);
    connect(actPopupCopyAsText, &QAction::triggered, this, &TfrmMain::CopyAsTextClick);
    connect(actPopupCopyAsMarkdown, &QAction::triggered, this, &TfrmMain::CopyAsMarkdownClick);
    connect(actCopyCode, &QAction::triggered, this, &TfrmMain::btnCopyCodeClick);
    connect(actUndoDelete, &QAction::triggered, this, &TfrmMain::actUndoDeleteClick);
    connect(strip_, &SessionStrip::CopyCodeClicked, this, &TfrmMain::btnCopyCodeClick);
    connect(strip_, &SessionStrip::CopyMarkdownClicked, this, &TfrmMain::CopyAsMarkdownClick);
    connect(actHistoryBack, &QAction::triggered, this, &TfrmMain::btnHistoryBackClick);
    connect(actHistoryForward, &QAction::triggered, this, &TfrmMain::btnHistoryForwardClick);
    connect(strip_, &SessionStrip::BackClicked, this, &TfrmMain::btnHistoryBackClick);
    connect(strip_, &SessionStrip::ForwardClicked, this, &TfrmMain::btnHistoryForwardClick);
    connect(actKeep, &QAction::triggered, this, &TfrmMain::btnKeepClick);
    connect(strip_, &SessionStrip::KeepClicked, this, &TfrmMain::btnKeepClick);
    connect(actOpenKept, &QAction::triggered, this, &TfrmMain::OpenKeptScenesClick);
    // The address of the link is ignored, because the one link ShowStatus can add is Show Folder.
    connect(lblStatus, &QLabel::linkActivated, this, [this] { OpenKeptFolderClick(); });
    connect(actOpenCode, &QAction::triggered, this, &TfrmMain::OpenCodeClick);
    connect(actReshuffleDecks, &QAction::triggered, this, &TfrmMain::ReshuffleDecksClick);
    connect(pages_, &MainOptionPages::TickAllClicked, this, &TfrmMain::TickAllClick);
    connect(pages_, &MainOptionPages::UntickAllClicked, this, &TfrmMain::UntickAllClick);
    connect(mnuReRoll, &QMenu::aboutToShow, this, [this] { FillReRollMenu(mnuReRoll, std::nullopt); });
    connect(cboSets, &QComboBox::currentIndexChanged, this, [this] { UpdateSessionControls(); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        // contextRow_ was set by ContextMenuAsked just before. It is empty when the menu was asked
        // for outside a row, and both row entries are then disabled.
        const std::optional<SceneRowId>& row = contextRow_;
        actReRollThisRow->setEnabled(row.has_value() && btnGenerate->isEnabled());
        // The row is stored with the action as three integers, kind, section and participant, so
        // that the click uses the row the menu opened for. Lock this row reads the same data, so
        // the order here must match both handlers below.
        actReRollThisRow->setData(
            row ? QVariant::fromValue(QList<int>{static_cast<int>(row->Row), row->Section, row->Participant})
                : QVariant());
        actLockThisRow->setEnabled(actReRollThisRow->isEnabled());
        actLockThisRow->setChecked(row && IsLocked(*row));
        const bool shown = session_.Shown() != nullptr;
        actPopupCopyAsText->setEnabled(shown);
        actPopupCopyAsMarkdown->setEnabled(shown);
    });
    connect(actLockThisRow, &QAction::triggered, this, [this] {
        // Without a row the data is an invalid QVariant, which converts to an empty list; the size
        // test then stops the click before r[0] is read.
        const QList<int> r = actReRollThisRow->data().value<QList<int>>();
        if (r.size() == 3)
            LockRowClick(SceneRowId{static_cast<SceneRowId::Kind>(r[0]), r[1], r[2]});
    });
    connect(actReRollThisRow, &QAction::triggered, this, [this] {
        const QList<int> r = actReRollThisRow->data().value<QList<int>>();
        if (r.size() == 3)
            ReRollRowClick(SceneRowId{static_cast<SceneRowId::Kind>(r[0]), r[1], r[2]});
    });
}

void TfrmMain::FillReRollMenu(QMenu* menu, const std::optional<SceneRowId>&) {
    menu->clear();
    const HistoryEntry* shown = session_.Shown();
    if (!shown) {
        menu->addAction("No scene to re-roll yet")->setEnabled(false);
        return;
    }
    // clear() leaves the Lock menu of the last opening; it goes, so only this one is found.
    qDeleteAll(menu->findChildren<QMenu*>("mnuLock", Qt::FindDirectChildrenOnly));
    QMenu* lock = new QMenu(menu);
    lock->setObjectName("mnuLock");
    // Rows and their Lock entries sit in two menus, and letters need to be distinct only within
    // one menu, so each has its own string.
    QString taken, lockTaken;
    for (const SceneRowId& row : MenuRows(shown->Scene)) {
        const QString caption = RowCaption(shown->Scene, row);
        QAction* a = menu->addAction(WithAccelerator(caption, taken));
        // The row is captured by value because the click comes long after the loop, when a
        // reference to its variable would be dangling.
        connect(a, &QAction::triggered, this, [this, row] { ReRollRowClick(row); });
        QAction* l = lock->addAction(WithAccelerator(caption, lockTaken));
        l->setCheckable(true);
        l->setChecked(IsLocked(row));
        connect(l, &QAction::triggered, this, [this, row] { LockRowClick(row); });
    }
    // The title is given its letter after the rows, so a row has the first choice and Lock takes
    // what is left in the same menu.
    lock->setTitle(WithAccelerator("Lock", taken));
    menu->addSeparator();
    menu->addMenu(lock);
}

// Uses the same MenuRows and RowCaption as FillReRollMenu, so the order and words match the menu,
// but without accelerator marks or the Lock entry. Without a scene the list is empty, while the
// menu shows a disabled line.
QStringList TfrmMain::ReRollMenuCaptions() const {
    QStringList out;
    if (const HistoryEntry* shown = session_.Shown())
        for (const SceneRowId& row : MenuRows(shown->Scene))
            out << RowCaption(shown->Scene, row);
    return out;
}

void TfrmMain::UpdateSessionControls() {
    // A set listed in the set index whose set file is gone cannot give a scene either.
    QString pickFirst;
    // pickFirst is both the reason shown as a tooltip and the test itself: when it stays empty the
    // selected set can be used. The selection is checked first because the path below is built
    // from the selected name.
    if (cboSets->currentIndex() < 0) {
        pickFirst = kPickASetFirst;
    } else if (const std::string file = SetDefinitionPath(SetsDir, SelectedSetName()); !FileExists(file)) {
        pickFirst = QString("%1: the set file \"%2\" is missing").arg(kPickASetFirst, ToDisplay(file));
    }
    const bool haveSet = pickFirst.isEmpty();
    btnGenerate->setEnabled(haveSet);
    btnGenerate->setToolTip(pickFirst);
    mnuReRoll->setEnabled(haveSet);
    mnuReRoll->menuAction()->setToolTip(pickFirst);
    // What follows depends on the history, not on the set list. A scene already drawn can still be
    // copied or stepped through while no set is selected and Generate is disabled.
    const SceneHistory& history = session_.History();
    const bool shown = history.Current() != nullptr;
    strip_->ShowPlace(shown ? std::optional(history.Position()) : std::nullopt, history.Size(),
                      history.CanGoBack(), history.CanGoForward());
    actHistoryBack->setEnabled(history.CanGoBack());
    actHistoryForward->setEnabled(history.CanGoForward());
    for (QAction* a : {actCopyCode, actKeep, actCopyAsText, actCopyAsMarkdown})
        a->setEnabled(shown);
}

// ---- History ----

std::shared_ptr<const SceneSet> TfrmMain::LoadedSceneSet() {
    // One copy per loaded set, shared by every scene drawn from it.
    if (!loadedSceneSet_ || loadedSceneSet_->Name != SelectedSetName())
        loadedSceneSet_ = std::make_shared<const SceneSet>(SceneSet{SelectedSetName(), SetsRecord, MaleList});
    // Scenes share this object, so one drawn earlier keeps its set after another is loaded. The
    // test above compares the name alone: a set reloaded with new contents under the same name
    // needs loadedSceneSet_ reset first, or the old copy is returned.
    return loadedSceneSet_;
}

// A row is locked when every lock LocksOf gives for it is held in locks_. If it gives three locks
// for a section and two are held, the section counts as unlocked, and the next click locks all
// three.
bool TfrmMain::IsLocked(const SceneRowId& row) const {
    const HistoryEntry* shown = session_.Shown();
    if (!shown)
        return false;
    const std::vector<SceneLock> wanted = LocksOf(shown->Scene, {row});
    // A row with nothing to lock must stop here, since the loop below would find nothing missing
    // and report it as locked.
    if (wanted.empty())
        return false;
    for (const SceneLock& w : wanted)
        if (std::find(locks_.begin(), locks_.end(), w) == locks_.end())
            return false;
    return true;
}

void TfrmMain::LockRowClick(const SceneRowId& row) {
    Guarded(this, [this, row] {
        const HistoryEntry* shown = session_.Shown();
        if (!shown)
            return;
        // Read before locks_ changes below, because the state at the click decides between locking
        // and unlocking.
        const bool locked = IsLocked(row);
        // Locks belong to the set of one scene at a time. Locking a row of a scene from another
        // set drops those held for the previous one.
        if (!SameName(locksSet_, shown->Scene.Recipe.SetName))
            locks_.clear();
        locksSet_ = shown->Scene.Recipe.SetName;
        // Locking and unlocking share this loop: the old lock of the row goes in both cases, and
        // only locking adds one again.
        for (const SceneLock& lock : LocksOf(shown->Scene, {row})) {
            // One lock a row: a new text replaces the one locked before.
            std::erase_if(locks_, [&](const SceneLock& l) { return l.Row == lock.Row; });
            if (!locked)
                locks_.push_back(lock);
        }
        ShowHistoryEntry();
    });
}

// Marks go into a copy while labels and names are read from the untouched scene, so the tooltip of
// a link does not pick up a padlock. Padlocks are put in front of a text and arrows behind it. The
// result is meant for rendering in the view only.
Scene TfrmMain::MarkedScene(const Scene& scene) const {
    // The view marks what Generate keeps; Save To File writes the report without marks.
    Scene marked = scene;
    // WithoutViewMarks recognises this mark by its title and by the character U+1F512, which is
    // 128274 in decimal. A change to either has to be made there too, or copied text would keep
    // the padlocks.
    const std::string padlock = std::string("<span title=\"") + kLockedMarkTitle + "\">&#128274; </span>";
    for (const SceneLock& lock : locks_) {
        if (!HasRow(scene, lock.Row))
            continue;
        // A padlock is drawn only where the scene still has the locked text. After a step back to
        // a scene with a different lead, the lock is still held but that lead shows no padlock.
        switch (lock.Row.Row) {
        case SceneRowId::Kind::Lead:
            if (scene.MainLead == lock.Text)
                marked.Labels.MainLead = padlock + scene.Labels.MainLead;
            break;
        case SceneRowId::Kind::Scene:
            if (scene.Setting == lock.Text)
                marked.Labels.Scene = padlock + scene.Labels.Scene;
            break;
        case SceneRowId::Kind::Situation:
            if (scene.Situation == lock.Text)
                marked.Labels.Situation = padlock + scene.Labels.Situation;
            break;
        case SceneRowId::Kind::Section:
        case SceneRowId::Kind::Participant:
            // The cast turns a negative participant into a huge number, which fails the size test
            // before any access. The comparison reads the copy being marked, so it relies on there
            // being one lock a row: a text that already has its padlock would not match again.
            for (SceneSection& s : marked.Sections)
                if (s.Number == lock.Row.Section &&
                    static_cast<size_t>(lock.Row.Participant) < s.Participants.size() &&
                    s.Participants[static_cast<size_t>(lock.Row.Participant)].Text == lock.Text)
                    s.Participants[static_cast<size_t>(lock.Row.Participant)].Text = padlock + lock.Text;
            break;
        }
    }
    // Each row of the Re-roll menu, one click away: the labels' links stand for their rows, a
    // participant's follows its text.
    marked.Labels.MainLead += ReRollLink(SceneRowId::Lead(), scene.Labels.MainLead);
    marked.Labels.Scene += ReRollLink(SceneRowId::SceneRow(), scene.Labels.Scene);
    if (scene.Situation)
        marked.Labels.Situation += ReRollLink(SceneRowId::Situation(), scene.Labels.Situation);
    // MenuRows leaves out the participant of a one-person section, so such a section has a single
    // arrow, at its name. Lead, scene and situation rows match neither kind tested below; their
    // links were added above.
    for (const SceneRowId& row : MenuRows(scene)) {
        // The index serves both scenes, because marked is a copy with the same sections in the
        // same places.
        for (size_t i = 0; i < scene.Sections.size(); ++i) {
            const SceneSection& s = scene.Sections[i];
            if (s.Number != row.Section)
                continue;
            if (row.Row == SceneRowId::Kind::Section)
                marked.Sections[i].Name += ReRollLink(row, s.Name);
            else if (row.Row == SceneRowId::Kind::Participant)
                marked.Sections[i].Participants[static_cast<size_t>(row.Participant)].Text += ReRollLink(
                    row, MarkupToText(s.Name) + ", participant " + std::to_string(row.Participant + 1));
        }
    }
    return marked;
}

// The view's mode is switched before the scene is rendered for it. The scene itself stays the same
// and the history does not move.
void TfrmMain::ReportStyleClick() {
    Guarded(this, [this] {
        sysHTML->SetReading(actStyleReading->isChecked());
        ShowHistoryEntry();
    });
}

void TfrmMain::ShowHistoryEntry() {
    if (const HistoryEntry* shown = session_.Shown()) {
        if (actStyleReading->isChecked()) {
            // The colours are taken from the palette at each rendering and passed as "#rrggbb"
            // text. A document already shown keeps its colours until this method runs again.
            const QPalette pal = sysHTML->palette();
            ReadingColours colours;
            colours.Text = pal.color(QPalette::Text).name().toStdString();
            colours.Base = pal.color(QPalette::Base).name().toStdString();
            colours.Muted = pal.color(QPalette::PlaceholderText).name().toStdString();
            ShowDocument(RenderReading(MarkedScene(shown->Scene), colours).Lines);
        } else {
            ShowDocument(RenderReport(MarkedScene(shown->Scene)).Lines);
        }
        // The entry's own lines are kept in place of what was just shown, so they hold no padlocks
        // or arrows and do not depend on the chosen style.
        ReportLines = shown->Lines;
        strip_->ShowCode(QString::fromStdString(shown->Code));
    }
    // Runs without a scene as well, so that the copy and keep actions are switched off when there
    // is nothing to act on.
    UpdateSessionControls();
}

void TfrmMain::btnHistoryBackClick() {
    Guarded(this, [this] {
        // The view is redrawn only when a step was taken. The shortcut at the first scene leaves
        // the document, and the reader's place in it, alone.
        if (session_.GoBack())
            ShowHistoryEntry();
    });
}

void TfrmMain::btnHistoryForwardClick() {
    Guarded(this, [this] {
        if (session_.GoForward())
            ShowHistoryEntry();
    });
}

// ---- Re-roll ----

void TfrmMain::ReRollRowClick(const SceneRowId& row) {
    Guarded(this, [this, row] {
        // Checked again here because the call can come from the menus or from a link in the view.
        // A new row is drawn from a set, so a scene on show is not enough.
        if (!session_.Shown() || cboSets->currentIndex() < 0)
            return;
        // The order matters: ReRollShown changes which scene is shown, ShowHistoryEntry draws it,
        // and ShowSceneNotes then reads the notes of that new scene.
        session_.ReRollShown(row);
        ShowHistoryEntry();
        ShowSceneNotes();
    });
}

// The result tells the caller whether the link was a re-roll link, not whether a row was
// re-rolled. "quorvane-reroll:section/x", or any re-roll link while Generate is disabled, does
// nothing and still returns true, so it is not treated as an ordinary link.
bool TfrmMain::FollowReRollLink(const QUrl& url) {
    if (url.scheme() != kReRollScheme)
        return false;
    if (const std::optional<SceneRowId> row = ReRollRowOf(url); row && btnGenerate->isEnabled())
        ReRollRowClick(*row);
    return true;
}

// Takes the arrows and padlocks that MarkedScene added out of a selection. It works on a temporary
// document, so the report in the view is not changed.
QTextDocumentFragment TfrmMain::WithoutViewMarks(const QTextDocumentFragment& selection) {
    const QString prefix = QString(kReRollScheme) + ":";
    const QString padlock = QString::fromUcs4(U"\U0001F512");
    // A selection with neither mark is returned as it came, without a round trip through a second
    // document. A padlock from the set's own texts passes this quick test but is kept below,
    // because its tooltip is not the one MarkedScene gives.
    if (!selection.toHtml().contains(prefix) && !selection.toPlainText().contains(padlock))
        return selection;
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(selection);
    // The places are collected first and removed afterwards, since removing text during the walk
    // would upset the block and fragment iterators. A fragment is a run of text in one format, so
    // a link or a marked padlock can be told by its format.
    std::vector<std::pair<int, int>> marks;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (format.anchorHref().startsWith(prefix) ||
                (format.toolTip() == kLockedMarkTitle && f.text().startsWith(padlock)))
                marks.emplace_back(f.position(), f.length());
        }
    // Removal runs from the end so that earlier positions stay right. With marks at 5 (length 2)
    // and 20 (length 3), removing the first one first would move the second to 18.
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        QTextCursor c(&copy);
        c.setPosition(mark->first);
        c.setPosition(mark->first + mark->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    return QTextDocumentFragment(&copy);
}

// The point must be in viewport coordinates, as cursorForPosition expects and ContextMenuAsked
// delivers.
std::optional<SceneRowId> TfrmMain::RowAtViewportPoint(const QPoint& point) const {
    return RowAtCursor(sysHTML->cursorForPosition(point));
}

std::optional<SceneRowId> TfrmMain::RowAtCaret() const {
    return RowAtCursor(sysHTML->textCursor());
}

// Finds the row from the cursor's place in the table, using the counts of the scene shown. It
// holds only while the view shows that scene, with one table row a section in the order of
// scene.Sections.
std::optional<SceneRowId> TfrmMain::RowAtCursor(const QTextCursor& cursor) const {
    const HistoryEntry* shown = session_.Shown();
    if (!shown)
        return std::nullopt;
    QTextTable* table = cursor.currentTable();
    if (!table)
        return std::nullopt;
    const Scene& scene = shown->Scene;
    // Counted from the table's end, the rows are the sections, the count row, the Scene row and
    // the situation row; whatever heads the table comes before the lead.
    const int rows = table->rows();
    // With 10 table rows, a situation and 4 sections: situation is 9, setting 8, count 7,
    // firstSection 3 and lead 2, leaving rows 0 and 1 as the heading. Without a situation the
    // others move down by one row, and situation is -1, which no cell's row equals.
    const int situation = scene.Situation ? rows - 1 : -1;
    const int setting = scene.Situation ? rows - 2 : rows - 1;
    const int count = setting - 1;
    const int firstSection = count - static_cast<int>(scene.Sections.size());
    const int lead = firstSection - 1;
    const QTextTableCell cell = table->cellAt(cursor);
    const int r = cell.row();
    if (r == situation)
        return SceneRowId::Situation();
    if (r == setting)
        return SceneRowId::SceneRow();
    if (r == lead)
        return SceneRowId::Lead();
    // The count row and anything above the lead cannot be re-rolled. This also keeps the index
    // below within scene.Sections.
    if (r < firstSection || r >= count)
        return std::nullopt;
    const SceneSection& section = scene.Sections[static_cast<size_t>(r - firstSection)];
    // The section's name stands for the whole section; in harem mode each line beside it is one
    // participant. A single entry is the whole section either way.
    if (!scene.Harem() || cell.column() == 0 || section.Participants.empty())
        return SceneRowId::WholeSection(section.Number);
    // The position is counted from the start of the document; ParticipantOnLine subtracts the
    // start of the cell itself.
    return SceneRowId::OneParticipant(
        section.Number, ParticipantOnLine(cell, cursor.position(), section.Participants.size()));
}

// ---- Codes ----

void TfrmMain::btnCopyCodeClick() {
    Guarded(this, [this] {
        if (const HistoryEntry* shown = session_.Shown()) {
            CurrentPrompts().SetClipboard(QString(), QString::fromStdString(shown->Code));
            ShowStatus("Copied the scene's code.", false);
        }
    });
}

void TfrmMain::ReshuffleDecksClick() {
    Guarded(this, [this] {
        session_.ReshuffleDecks();
        ShowStatus("The decks are shuffled again: the next scenes deal from full decks.", false);
    });
}

void TfrmMain::OpenCodeClick() {
    Guarded(this, [this] {
        // A blank answer ends the command without a message; only typed text is tried as a code.
        const QString typed = CurrentPrompts().AskText(this, "Open Code", "Code of a scene:");
        if (typed.trimmed().isEmpty())
            return;
        OpenSceneCode(typed);
    });
}

// Serves both the Open Code prompt and the kept scenes panel. The code is read and its set looked
// up before anything in the window changes, so a wrong code or an unlisted set leaves the scene,
// the selection and the ticks as they were. Errors after that point are not caught here; both
// callers run it inside Guarded.
void TfrmMain::OpenSceneCode(const QString& typed) {
    {
        SceneRecipe recipe;
        try {
            recipe = session_.RecipeOfCode(typed.toStdString(), ReadSearchHost(layout_.SettingsFile));
        } catch (const QuorvaneError& e) {
            // A mistyped code is the writer's slip, not a fault of the program.
            CurrentPrompts().ShowMessage(this, ToDisplay(e.what()));
            return;
        }
        const std::vector<std::string> names = SetNames();
        const std::optional<size_t> at = FindSetName(names, recipe.SetName);
        if (!at) {
            CurrentPrompts().ShowMessage(
                this, ToDisplay("The set \"" + recipe.SetName + "\" of this code is not in the set list."));
            return;
        }
        SelectAndLoadSet(names[*at]);
        // Must follow SelectAndLoadSet, because LoadedSceneSet takes the selected name together
        // with SetsRecord and MaleList. The result is kept for the warning at the end.
        const bool changed = session_.Open(LoadedSceneSet(), recipe);
        // The options of the code become the window's, so the next Generate draws alike.
        const SceneOptions& o = session_.Shown()->Scene.Recipe.Options;
        // The length test comes before the access, and list entries beyond SectionChecked are
        // unticked. Five entries with the values true, false, true end with only the first and
        // third ticked.
        for (int i = 0; i < chklbSections->count(); ++i)
            chklbSections->item(i)->setCheckState(static_cast<size_t>(i) < o.SectionChecked.size() &&
                                                          o.SectionChecked[static_cast<size_t>(i)]
                                                      ? Qt::Checked
                                                      : Qt::Unchecked);
        ApplyOptionSettings(OptionSettingsOf(o));
        ShowHistoryEntry();
        ShowSceneNotes();
        // The message comes last, so the opened scene, its options and its notes are already in
        // place behind it.
        if (changed)
            CurrentPrompts().ShowMessage(this, kSetChangedWarning);
    }
}

// ---- Copies and keep ----

void TfrmMain::CopyScene(int format) {
    // The format arrives as an int and is cast back below, so it must be a value of SceneFormat;
    // the two click handlers pass Text and Markdown.
    const HistoryEntry* shown = session_.Shown();
    if (!shown)
        return;
    // Pictures by their absolute paths: the clipboard has no folder of its own.
    const auto f = static_cast<SceneFormat>(format);
    CurrentPrompts().SetClipboard(QString(), ToDisplay(DocumentText(f, RenderScenes(f, {shown->Scene}))));
    ShowStatus(f == SceneFormat::Markdown ? "Copied the scene as Markdown." : "Copied the scene as text.",
               false);
}

void TfrmMain::CopyAsTextClick() {
    Guarded(this, [this] { CopyScene(static_cast<int>(SceneFormat::Text)); });
}

void TfrmMain::CopyAsMarkdownClick() {
    Guarded(this, [this] { CopyScene(static_cast<int>(SceneFormat::Markdown)); });
}

void TfrmMain::btnKeepClick() {
    Guarded(this, [this] {
        // RefuseChange is asked only when there is a scene to keep, and a true answer ends the
        // command before Keep is called.
        if (!session_.Shown() || RefuseChange())
            return;
        try {
            // The time is local and goes down to the minute. Keep may return no result; the status
            // line then stays as it was, while the panel is refreshed in either case.
            const std::optional<KeepResult> kept =
                session_.Keep(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm").toStdString());
            if (kept)
                ShowStatus(ToDisplay(KeepMessage(*kept, session_.Shown()->Scene.Recipe.SetName)), true);
            RefreshKeptPanel();
        } catch (const QuorvaneError& e) {
            // The sets are untouched and the kept file stays as it was: nothing for the error report.
            CurrentPrompts().ShowMessage(this, ToDisplay(KeepFailedMessage(session_.KeptScenesPath(), e)));
        }
    });
}

// Joins the scene's notes with single spaces and shows them in the status line. It uses
// notesShown_ to tell its own text from other messages there, so that a scene without notes clears
// only notes.
void TfrmMain::ShowSceneNotes() {
    const HistoryEntry* shown = session_.Shown();
    std::string text;
    if (shown)
        for (const std::string& note : shown->Scene.Notes)
            text += (text.empty() ? "" : " ") + note;
    // Another scene's notes go; any other message stays.
    if (text.empty() && !notesShown_.isEmpty() && lblStatus->text() == notesShown_)
        lblStatus->clear();
    notesShown_.clear();
    if (text.empty())
        return;
    ShowStatus(ToDisplay(text), false);
    // Read back from the label because the text there is escaped HTML. A note with an "&" in it
    // would not equal its raw form at the next comparison and would stay on show.
    notesShown_ = lblStatus->text();
}

// The text is escaped before the link is added, so the link is the only markup the label receives
// from here, whatever a set name or path contains.
void TfrmMain::ShowStatus(const QString& text, bool withFolder) {
    QString html = text.toHtmlEscaped();
    if (withFolder)
        html += QString(" &nbsp;<a href=\"folder\">Show Folder</a>");
    lblStatus->setText(html);
}

QString TfrmMain::StatusText() const {
    // Gives the message as a reader sees it, with escapes undone. When the folder link is on show,
    // its words "Show Folder" are part of the result.
    return QTextDocumentFragment::fromHtml(lblStatus->text()).toPlainText();
}

void TfrmMain::OpenKeptFolderClick() {
    Guarded(this, [this] {
        // The path is resolved before its folder is taken, because a relative path would not make
        // a usable local file address.
        const std::string folder = ExtractFilePath(ResolvePath(session_.KeptScenesPath()));
        CurrentPrompts().OpenUrl(QUrl::fromLocalFile(PathToQt(folder)));
    });
}

void TfrmMain::OpenKeptScenesClick() {
    Guarded(this, [this] {
        const std::string path = session_.KeptScenesPath();
        if (!FileExists(path)) {
            CurrentPrompts().ShowMessage(this,
                                         "No scene has been kept yet. Keep (Ctrl+K) adds the scene shown.");
            return;
        }
        CurrentPrompts().OpenUrl(QUrl::fromLocalFile(PathToQt(ResolvePath(path))));
    });
}

// ---- The set list, ticks and placement ----

void TfrmMain::SelectAndLoadSet(const std::optional<std::string>& preferred,
                                const std::optional<std::string>& fallback) {
    // The choice falls through three steps: the preferred name, then the fallback, then the first
    // set in the list. If B is preferred but gone and the fallback A exists, A is loaded; if both
    // are gone, index 0 is.
    const std::vector<std::string> names = SetNames();
    std::optional<size_t> at;
    if (preferred)
        at = FindSetName(names, *preferred);
    if (!at && fallback)
        at = FindSetName(names, *fallback);
    if (!at && !names.empty())
        at = 0;
    if (!at) {
        cboSets->setCurrentIndex(-1);
        return;
    }
    // A change of index fires currentIndexChanged at once, so the kept panel and the session
    // controls are updated for the new name before its set is loaded.
    cboSets->setCurrentIndex(static_cast<int>(*at));
    LoadSet(SetDefinitionPath(SetsDir, names[*at]));
    // Set only after LoadSet has returned. During the load it still names the set before, and if
    // the load throws, it is not moved to a set that did not arrive.
    loadedSetName_ = names[*at];
}

// Ticks are stored as positions in the list under the name of the loaded set, and replace those
// stored before. A set with nothing ticked gets an empty list, which differs from having no entry.
// They must be taken while the list still shows that set.
void TfrmMain::RememberTicks() {
    if (!loadedSetName_)
        return;
    std::vector<int32_t>& ticked = ticks_[*loadedSetName_];
    ticked.clear();
    for (int i = 0; i < chklbSections->count(); ++i)
        if (chklbSections->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i);
}

// Only adds ticks and does not take any away, so the list has to be filled for the loaded set
// before this runs. A set without stored ticks keeps the list as it is.
void TfrmMain::RestoreTicks() {
    if (!loadedSetName_)
        return;
    const auto found = ticks_.find(*loadedSetName_);
    if (found == ticks_.end())
        return;
    // A set may have fewer sections than when its ticks were stored. Positions 0 and 4 on a list
    // of three tick only the first entry.
    for (int32_t i : found->second)
        if (i < chklbSections->count())
            chklbSections->item(i)->setCheckState(Qt::Checked);
}

void TfrmMain::TickAllClick() {
    Guarded(this, [this] {
        for (int i = 0; i < chklbSections->count(); ++i)
            chklbSections->item(i)->setCheckState(Qt::Checked);
    });
}

void TfrmMain::UntickAllClick() {
    Guarded(this, [this] {
        for (int i = 0; i < chklbSections->count(); ++i)
            chklbSections->item(i)->setCheckState(Qt::Unchecked);
    });
}

TWindowPlacement TfrmMain::CurrentPlacement() const {
    TWindowPlacement p;
    // The position is the frame's, as move() takes it back; the size is the inner one, as
    // resize() takes it. Saving the inner position would move the window by its frame at
    // every start.
    const QRect inner = isMaximized() ? normalGeometry() : geometry();
    // Without a native window handle the margins are zero. Otherwise an inner left of 108 with a
    // frame of 8 is saved as 100, which move() then turns back into an inner left of 108.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    p.Left = inner.x() - frame.left();
    p.Top = inner.y() - frame.top();
    p.Width = inner.width();
    p.Height = inner.height();
    p.Maximized = isMaximized();
    p.Page = pages_->PageIndex();
    p.KeptPanel = actKeptPanel->isChecked();
    // RestorePlacement takes 1 as Reading and any other number as Classic.
    p.ReportStyle = actStyleReading->isChecked() ? 1 : 0;
    return p;
}

void TfrmMain::RestorePlacement() {
    const TWindowPlacement p = ReadWindowPlacement(layout_.SettingsFile);
    // A page number outside the range is ignored, and the page already open stays.
    if (p.Page >= 0 && p.Page < MainOptionPages::kPageCount)
        ShowPage(p.Page);
    // Opening the panel relies on the toggled connection made in ConnectSessionHandlers, so the
    // handlers must be connected before this runs.
    actKeptPanel->setChecked(p.KeptPanel);
    (p.ReportStyle == 1 ? actStyleReading : actStyleClassic)->setChecked(true);
    sysHTML->SetReading(p.ReportStyle == 1);
    // Without a usable size the window keeps its default placement. The page, panel and style
    // above have been restored by then, as they do not depend on it.
    if (p.Width <= 0 || p.Height <= 0)
        return;
    QRect wanted(p.Left, p.Top, p.Width, p.Height);
    // A window saved on a screen that is gone opens where it can be seen.
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The size is cut to the screen first: 2400 by 900 on an area of 1920 by 1040 becomes 1920
        // by 900. Then only the centre is tested, so a window that hangs partly over an edge is
        // left there.
        wanted.setSize(wanted.size().boundedTo(area.size()));
        if (!area.contains(wanted.center()))
            wanted.moveCenter(area.center());
    }
    resize(wanted.size());
    move(wanted.topLeft());
    // Maximising comes after resize and move, so the window has its normal size and place to
    // return to.
    if (p.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// ---- Dropped files ----

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // One local exchange file among those dragged is enough to accept. Otherwise the event is not
    // accepted and no drop follows.
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile() && IsExchangeFile(url.toLocalFile())) {
                event->acceptProposedAction();
                return;
            }
}

// Passes on the paths of all local files, exchange files or not; DropFiles sorts out which to
// import, so a mixed drop brings in only the sets.
void TfrmMain::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(paths);
}

void TfrmMain::DropFiles(const QStringList& paths) {
    // One Guarded covers the whole loop, so an import that throws ends it and the paths after that
    // one are not imported.
    Guarded(this, [this, &paths] {
        for (const QString& path : paths)
            if (IsExchangeFile(path))
                ImportSet(PathFromQt(path));
    });
}

} // namespace quorvane::gui
