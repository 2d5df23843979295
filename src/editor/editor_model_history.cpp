// History of the editor model: undo and redo stacks, live-edit transactions,
// starting over, and ending whatever edit is running before a command acts.

#include "editor/editor_model.h"

namespace quibbet {

void EditorModel::recordUndo(CanvasSnapshot previous) {
    undoStack_.push_back(std::move(previous));
    while (undoStack_.size() > static_cast<std::size_t>(maximumUndoSteps)) {
        undoStack_.pop_front();
    }
    redoStack_.clear();
    bumpHistoryRevision();
}

void EditorModel::markEdited() {
    forgetClearedDocument();
    setHasUnsavedChanges(true);
    setStatusMessage(std::nullopt);
    bumpCanvasRevision();
}

void EditorModel::restore(const CanvasSnapshot& snapshot) {
    setCanvasNote(snapshot.canvasNote);
    // A note that comes back is never hidden; an empty one leaves the panel as it is.
    if (!snapshot.canvasNote.isEmpty()) {
        setCanvasNoteExpanded(true);
    }
    if (snapshot.image) {
        setImage(*snapshot.image);
        bumpImageRevision();
    }
    setAnnotations(snapshot.annotations);
    setImageSize(snapshot.imageSize);
    setCanvasOrigin(snapshot.canvasOrigin);
}

void EditorModel::clearHistory() {
    undoStack_.clear();
    redoStack_.clear();
    bumpHistoryRevision();
}

void EditorModel::undo() {
    stepHistory(undoStack_, redoStack_);
}

void EditorModel::redo() {
    stepHistory(redoStack_, undoStack_);
}

void EditorModel::stepHistory(std::deque<CanvasSnapshot>& from, std::deque<CanvasSnapshot>& to) {
    finishInlineTextEditing();
    if (from.empty()) {
        return;
    }
    CanvasSnapshot entry = std::move(from.back());
    from.pop_back();
    // The opposite stack takes no limit: it never holds more than the other gave up.
    CanvasSnapshot current = snapshot();
    if (entry.image) {
        // Stepping over a crop: the way back needs the pixels of this side.
        current.image = image_;
    }
    to.push_back(std::move(current));
    bumpHistoryRevision();
    restore(entry);
    setSelectedAnnotationID(std::nullopt);
    // Even a return to the saved state counts as unsaved: the saved file is
    // not tracked, only whether anything happened since.
    setHasUnsavedChanges(true);
    bumpCanvasRevision();
}

void EditorModel::commitTransaction(const CanvasSnapshot& previous) {
    if (snapshot() == previous) {
        return;
    }
    recordUndo(previous);
    markEdited();
}

void EditorModel::noteCanvasChange() {
    bumpCanvasRevision();
}

void EditorModel::noteAnnotationGeometryChange() {
    recalculateCanvasExtent();
    bumpCanvasRevision();
}

void EditorModel::notePendingTextEdit() {
    markEdited();
}

void EditorModel::finishInlineTextEditing() {
    finishCanvasNoteEditing();
    if (commitInlineTextEditing) {
        commitInlineTextEditing();
    }
    endTextSizeAdjustment();
    commitAppearanceTransaction();
    isInlineTextEditing_ = false;
}

void EditorModel::purgeCanvas() {
    finishInlineTextEditing();
    const bool hadNoAnnotations = annotations_.empty();
    startDocument(blankImage(blankCanvasSize_), blankCanvasSize_, std::nullopt);
    // Views that cache per-annotation state rebuild on this even when the
    // list was already empty.
    if (hadNoAnnotations) {
        Q_EMIT annotationsChanged();
    }
}

void EditorModel::clearCanvas() {
    finishInlineTextEditing();
    ClearedDocument cleared{
        image_,     snapshot(), sourceURL_, hasUnsavedChanges_, isCanvasNoteExpanded_,
        undoStack_, redoStack_};
    purgeCanvas();
    clearedDocument_ = std::move(cleared);
    Q_EMIT clearedDocumentChanged();
    setStatusMessage(tr(canvasClearedMessage));
}

void EditorModel::undoClear() {
    if (!clearedDocument_) {
        return;
    }
    finishInlineTextEditing();
    ClearedDocument cleared = std::move(*clearedDocument_);
    loadDocument(std::move(cleared.image), cleared.canvas, std::move(cleared.sourceURL),
                 cleared.unsaved);
    setCanvasNoteExpanded(cleared.noteExpanded);
    undoStack_ = std::move(cleared.undoStack);
    redoStack_ = std::move(cleared.redoStack);
    bumpHistoryRevision();
}

void EditorModel::forgetClearedDocument() {
    if (clearedDocument_) {
        clearedDocument_.reset();
        Q_EMIT clearedDocumentChanged();
    }
}

void EditorModel::startDocument(QImage image, QSizeF size, std::optional<QString> sourceURL) {
    forgetClearedDocument();
    openedEditable_ = false;
    setImage(std::move(image));
    setImageSize(size);
    setCanvasOrigin(QPointF(0, 0));
    setSourceURL(std::move(sourceURL));
    setAnnotations({});
    setCanvasNote(QString());
    setCanvasNoteExpanded(false);
    setSelectedAnnotationID(std::nullopt);
    setActiveTool(AnnotationTool::arrow);
    setCropSelection(std::nullopt);
    setHasUnsavedChanges(false);
    clearHistory();
    setStatusMessage(std::nullopt);
    bumpImageRevision();
    bumpCanvasRevision();
}

void EditorModel::presentError(const QString& message) {
    setErrorMessage(message);
    setShowingError(true);
    setStatusMessage(std::nullopt);
}

} // namespace quibbet
