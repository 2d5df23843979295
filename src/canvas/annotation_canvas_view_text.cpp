/*
 * Runs an inline text editing session, from opening the editor over an annotation to storing its
 * text in the model. textEditing_ holds the session: a new box stays a draft outside the document,
 * while an existing one is changed in the document as the user types, with a snapshot of the state
 * before. Each change refits the box and moves the editor, and finishTextEditing places, commits
 * or deletes the result. A sticker message shares the editor and its teardown but leaves its text
 * to separate methods.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/canvas_gestures.h"
#include "canvas/inline_text_editor.h"
#include "editor/editor_model.h"
#include "geometry/text_annotation_layout.h"

#include <QApplication>

#include <algorithm>

namespace quibbet {

namespace {

// Spaces and line breaks alone count as blank, so a box holding nothing else is treated as empty.
bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

bool AnnotationCanvasView::isTextEditorOpen() const {
    return textEditor_ != nullptr;
}

std::optional<QUuid> AnnotationCanvasView::editingAnnotationID() const {
    return textEditing_.annotationID;
}

std::optional<Annotation> AnnotationCanvasView::editingDraftAnnotation() const {
    return textEditing_.draft;
}

std::optional<QUuid> AnnotationCanvasView::editingStickerMessageID() const {
    return textEditing_.stickerMessageID;
}

// Returns a copy, looked up by id on each call because edits replace the model's whole list. The
// result is empty when no text is being edited or the annotation has left the document.
std::optional<Annotation> AnnotationCanvasView::editedTextAnnotation() const {
    if (textEditing_.draft) {
        return textEditing_.draft;
    }
    if (!model_ || !textEditing_.annotationID) {
        return std::nullopt;
    }
    const std::vector<Annotation>& annotations = model_->annotations();
    const auto found = std::find_if(annotations.cbegin(), annotations.cend(), [&](const auto& a) {
        return a.id == *textEditing_.annotationID;
    });
    if (found == annotations.cend()) {
        return std::nullopt;
    }
    return *found;
}

void AnnotationCanvasView::openTextEditor(const Annotation& annotation, bool isNew) {
    if (!model_) {
        return;
    }
    // The open session must end before textEditing_ is overwritten, or its text would be lost.
    if (textEditor_) {
        finishTextEditing();
    }
    // Comes after finishTextEditing, which turns this flag off.
    model_->setInlineTextEditing(true);
    textEditing_ = TextEditing{};
    // Read before any edit, so that a session that changes nothing can put the unsaved state back.
    textEditing_.wasDirty = model_->hasUnsavedChanges();
    if (isNew) {
        textEditing_.draft = annotation;
        model_->setSelectedAnnotationID(std::nullopt);
    } else {
        textEditing_.annotationID = annotation.id;
        // An existing annotation changes in the document with every edit, so the state to compare
        // and commit against has to be taken now.
        textEditing_.originalSnapshot = model_->canvasSnapshot();
        model_->setSelectedAnnotationID(annotation.id);
    }

    auto* editor = new InlineTextEditor(this);
    // The text goes in before installTextEditor connects textChanged; otherwise filling the editor
    // would count as an edit.
    editor->setPlainText(annotation.text);
    installTextEditor(editor);
}

void AnnotationCanvasView::installTextEditor(InlineTextEditor* editor) {
    textEditor_ = editor;
    editor->moveCursor(QTextCursor::End);
    connect(editor, &QPlainTextEdit::textChanged, this, &AnnotationCanvasView::editedTextChanged);
    // Deferred: the editor may lose focus in the middle of an event it is
    // still handling, and only the editor that is still open is finished.
    const QPointer<InlineTextEditor> sender(editor);
    connect(editor, &InlineTextEditor::editingEnded, this, [this, sender] {
        QMetaObject::invokeMethod(
            this,
            [this, sender] {
                if (sender && textEditor_ == sender) {
                    finishTextEditing();
                }
            },
            Qt::QueuedConnection);
    });
    // textEditor_ is already set, so this call hides the side buttons.
    syncStickerNoteSideButtons();
    positionTextEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    update();
}

void AnnotationCanvasView::positionTextEditor() {
    if (!textEditor_) {
        return;
    }
    if (textEditing_.stickerMessageID) {
        positionStickerMessageEditor();
        return;
    }
    const std::optional<Annotation> annotation = editedTextAnnotation();
    if (!annotation) {
        return;
    }
    // The editor is placed through viewport_, so that has to be current first.
    syncViewport();
    textEditor_->place(*annotation, viewport_.imageToView(annotation->rect), displayScale());
}

void AnnotationCanvasView::editedTextChanged() {
    if (!textEditor_ || !model_) {
        return;
    }
    if (textEditing_.stickerMessageID) {
        stickerMessageChanged();
        return;
    }
    const QString text = textEditor_->toPlainText();
    if (textEditing_.draft) {
        // Clearing the editor leaves the draft at its last text and size. finishTextEditing reads
        // the editor and not the draft, so an emptied new box is still dropped.
        if (!isBlank(text)) {
            textEditing_.draft->text = text;
            textEditing_.draft->rect = TextAnnotationLayout::fittedRect(
                CanvasGestures::widenedForWords(*textEditing_.draft), false);
            model_->notePendingTextEdit();
        }
    } else if (std::optional<Annotation> existing = editedTextAnnotation()) {
        // Blank text is accepted here, so the user can clear a box and type again; it is deleted
        // only when editing ends. Unlike a draft, the box isn't widened for long words.
        existing->text = text;
        existing->rect = TextAnnotationLayout::fittedRect(*existing, false);
        std::vector<Annotation> annotations = model_->annotations();
        std::replace_if(
            annotations.begin(), annotations.end(),
            [&](const Annotation& a) { return a.id == existing->id; }, *existing);
        model_->setAnnotations(std::move(annotations));
        model_->notePendingTextEdit();
    }
    positionTextEditor();
    update();
}

void AnnotationCanvasView::finishTextEditing() {
    if (!model_) {
        return;
    }
    // Without an editor there is no session to store, but the model's editing flag is still
    // cleared.
    if (!textEditor_) {
        model_->setInlineTextEditing(false);
        return;
    }
    const QString text = textEditor_->toPlainText();
    InlineTextEditor* editor = textEditor_;
    // The keyboard comes back to the canvas only when the editor still had
    // it: a click into another field (the note, a settings field) keeps
    // that field focused and its edit running.
    const QWidget* focused = QApplication::focusWidget();
    const bool reclaimFocus = !focused || focused == editor || focused == this;
    // Cleared before hiding, which can take the focus away and end the editing. With the pointer
    // null and the connections gone, that can't finish this session a second time.
    textEditor_ = nullptr;
    editor->disconnect(this);
    editor->hide();
    // The editor may still be handling an event further up the call stack, so it isn't deleted at
    // once.
    editor->deleteLater();

    const bool wasStickerMessage = textEditing_.stickerMessageID.has_value();
    if (wasStickerMessage) {
        finishStickerMessageEditing(text);
    } else if (textEditing_.draft) {
        if (!isBlank(text)) {
            Annotation placed = *textEditing_.draft;
            placed.text = text;
            placed.rect =
                TextAnnotationLayout::fittedRect(CanvasGestures::widenedForWords(placed), true);
            model_->addPlacedAnnotation(placed);
        } else {
            // The draft never reached the document, so the unsaved state goes back to what it was
            // on opening.
            model_->restoreUnsavedChanges(textEditing_.wasDirty);
        }
    } else if (textEditing_.annotationID) {
        std::vector<Annotation> annotations = model_->annotations();
        const auto found =
            std::find_if(annotations.begin(), annotations.end(),
                         [&](const Annotation& a) { return a.id == *textEditing_.annotationID; });
        // If the annotation was removed during editing, nothing is stored or committed.
        if (found != annotations.end()) {
            if (!isBlank(text)) {
                found->text = text;
                found->rect = TextAnnotationLayout::fittedRect(*found, false);
                model_->setAnnotations(std::move(annotations));
            } else {
                // Emptying an existing box deletes it, and the selection is cleared so that it
                // doesn't name a missing annotation.
                annotations.erase(found);
                model_->setAnnotations(std::move(annotations));
                model_->setSelectedAnnotationID(std::nullopt);
            }
            model_->recalculateCanvasExtent();
            // The snapshot from opening covers every edit since, so the session is committed as a
            // whole and not per keystroke.
            const CanvasSnapshot previous =
                textEditing_.originalSnapshot.value_or(model_->canvasSnapshot());
            model_->commitTransaction(previous);
            // Text typed and taken back again leaves the annotations equal, and then the document
            // shouldn't count as changed by this session.
            if (model_->annotations() == previous.annotations) {
                model_->restoreUnsavedChanges(textEditing_.wasDirty);
            }
        }
    }

    // Reset only here, because the branches above still read the draft, the id, the snapshot and
    // wasDirty.
    textEditing_ = TextEditing{};
    model_->setInlineTextEditing(false);
    if (reclaimFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    model_->noteCanvasChange();
    syncStickerNoteSideButtons();
    update();
}

} // namespace quibbet
