// The canvas note's editing transaction: live changes while the note editor
// has the edit, one history entry when it ends, and a clean document returned
// to clean when the text ends where it began.

#include "editor/editor_model.h"

namespace quibbet {

void EditorModel::beginCanvasNoteEditing() {
    if (noteTransaction_) {
        return;
    }
    finishInlineTextEditing();
    noteTransaction_ = snapshot();
    noteEditingWasDirty_ = hasUnsavedChanges_;
    setCanvasNoteEditing(true);
}

void EditorModel::previewCanvasNote(const QString& text) {
    if (text == canvasNote_) {
        return;
    }
    if (!noteTransaction_) {
        beginCanvasNoteEditing();
    }
    setCanvasNote(text);
    setHasUnsavedChanges(noteEditingWasDirty_ ||
                         (noteTransaction_ && text != noteTransaction_->canvasNote));
    setStatusMessage(std::nullopt);
}

void EditorModel::endCanvasNoteEditing() {
    setCanvasNoteEditing(false);
    if (!noteTransaction_) {
        return;
    }
    CanvasSnapshot before = std::move(*noteTransaction_);
    noteTransaction_.reset();
    if (before.canvasNote == canvasNote_) {
        setHasUnsavedChanges(noteEditingWasDirty_);
        return;
    }
    recordUndo(std::move(before));
    setHasUnsavedChanges(true);
    setStatusMessage(std::nullopt);
}

void EditorModel::finishCanvasNoteEditing() {
    if (!isCanvasNoteEditing_ && !noteTransaction_) {
        return;
    }
    if (commitCanvasNoteEditing) {
        commitCanvasNoteEditing();
    }
    endCanvasNoteEditing();
}

void EditorModel::clearCanvasNote() {
    finishInlineTextEditing();
    if (canvasNote_.isEmpty()) {
        return;
    }
    CanvasSnapshot previous = snapshot();
    setCanvasNote(QString());
    recordUndo(std::move(previous));
    setHasUnsavedChanges(true);
    setStatusMessage(std::nullopt);
}

} // namespace quibbet
