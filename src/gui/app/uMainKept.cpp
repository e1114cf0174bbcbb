// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's kept scenes panel: what the writer does there goes through the kept scenes
// file, one change at a time under the installation lock, and the panel shows the file after it.
#include "core/platform/Files.h"
#include "core/platform/QuorvaneError.h"
#include "core/session/KeptScenes.h"
#include "gui/app/KeptScenesPanel.h"
#include "gui/app/uMain.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/Prompts.h"
#include "gui/common/QtText.h"

#include <QAction>
#include <QComboBox>

namespace quorvane::gui {

// Handlers for the kept scenes panel follow one pattern: they run inside Guarded, hand an edit to
// ChangeKeptScenes as a callback, and then call RefreshKeptPanel to read the file again and
// redraw. Removed entries collect in removedKept_, a stack in memory that Remove pushes and Undo
// pops, and whose state enables the panel's Undo. Copy and export change nothing in the kept file;
// they read it and render it as Markdown.
void TfrmMain::RefreshKeptPanel() {
    if (!kept_ || !kept_->isVisibleTo(this))
        return;
    try {
        const KeptScenesFile file = ReadKeptScenes(installation_);
        kept_->Show(file, cboSets->currentIndex() >= 0 ? SelectedSetName() : std::string());
    } catch (const QuorvaneError& e) {
        // Nothing is written while the file cannot be read; the panel says why.
        kept_->ShowProblem(ToDisplay(e.what()));
    }
    kept_->SetCanUndo(!removedKept_.empty());
}

void TfrmMain::KeptPanelToggled(bool shown) {
    Guarded(this, [this, shown] {
        // The visibility must change first: RefreshKeptPanel returns early for a hidden panel, so
        // the other order would open it with old contents.
        kept_->setVisible(shown);
        RefreshKeptPanel();
    });
}

void TfrmMain::KeptOpenClick() {
    Guarded(this, [this] {
        if (kept_->SelectedIsScene())
            OpenSceneCode(QString::fromLatin1(kept_->SelectedKey()));
    });
}

void TfrmMain::KeptNoteEdited(const QByteArray& key, const QString& note) {
    Guarded(this, [&] {
        const std::string code = key.toStdString();
        const std::string text = note.toStdString(); // the kept file is UTF-8
        ChangeKeptScenes(installation_, [&](KeptScenesFile& file) { SetKeptNote(file, code, text); });
        RefreshKeptPanel();
    });
}

void TfrmMain::KeptRemoveClick() {
    Guarded(this, [this] {
        const std::string key = kept_->SelectedKey().toStdString();
        // With no key there is nothing to remove, and the file is not rewritten.
        if (key.empty())
            return;
        ChangeKeptScenes(installation_, [&](KeptScenesFile& file) {
            // Only an entry that RemoveKept gave back goes on the undo stack, so Undo has no step
            // that restores nothing.
            if (std::optional<RemovedKept> removed = RemoveKept(file, key))
                removedKept_.push_back(std::move(*removed));
        });
        RefreshKeptPanel();
    });
}

void TfrmMain::KeptUndoClick() {
    Guarded(this, [this] {
        if (removedKept_.empty())
            return;
        // The entry is copied here and popped only after ChangeKeptScenes has returned. If the
        // write throws, it is still on the stack and Undo can be tried again.
        const RemovedKept removed = removedKept_.back();
        ChangeKeptScenes(installation_, [&](KeptScenesFile& file) { RestoreKept(file, removed); });
        removedKept_.pop_back();
        RefreshKeptPanel();
    });
}

void TfrmMain::KeptReordered() {
    Guarded(this, [this] {
        const std::vector<std::string> order = kept_->OrderShown();
        // With no set selected the name passed on is empty, the same rule as in RefreshKeptPanel.
        const std::string set = cboSets->currentIndex() >= 0 ? SelectedSetName() : std::string();
        ChangeKeptScenes(installation_, [&](KeptScenesFile& file) { ReorderKept(file, set, order); });
        RefreshKeptPanel();
    });
}

void TfrmMain::KeptCopyAllClick() {
    Guarded(this, [this] {
        const std::string folder = ExtractFilePath(ResolvePath(session_.KeptScenesPath()));
        // The clipboard has no folder: pictures by their absolute paths.
        const std::string markdown =
            KeptScenesMarkdown(ReadKeptScenes(installation_), SelectedSetName(), folder, std::string());
        CurrentPrompts().SetClipboard(QString(), ToDisplay(markdown));
        ShowStatus("Copied the kept scenes as Markdown.", false);
    });
}

void TfrmMain::KeptExportClick() {
    Guarded(this, [this] {
        FileDialogSpec spec;
        spec.Title = "Export Kept Scenes";
        spec.Filter = "Markdown Files|*.md";
        spec.DefaultSuffix = "md";
        spec.ConfirmOverwrite = true;
        const QString fileName = CurrentPrompts().SaveFileName(this, spec);
        if (fileName.isEmpty())
            return;
        const std::string path = PathFromQt(fileName);
        const std::string folder = ExtractFilePath(ResolvePath(session_.KeptScenesPath()));
        // The folder written to is what picture paths are made relative to. An empty target stands
        // for absolute paths, as in KeptCopyAllClick, so a path without a folder becomes "./"
        // instead.
        std::string target = ExtractFilePath(ResolvePath(path));
        if (target.empty())
            target = "./";
        WriteFileAtomic(path,
                        KeptScenesMarkdown(ReadKeptScenes(installation_), SelectedSetName(), folder, target));
        ShowStatus("Exported the kept scenes to " + fileName + ".", false);
    });
}

} // namespace quorvane::gui
