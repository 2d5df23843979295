/*
 * Edits a sticker's message in place, in a text editor laid over its note. Starting records a
 * snapshot and the unsaved flag, each keystroke previews the text in the model and moves the
 * editor along, and finishing writes the message and recomputes the bounds. The shared
 * textEditing_ state ties the steps together, so positioning and finishing need its sticker id to
 * be set.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/inline_text_editor.h"
#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"
#include "stickers/sticker_catalog.h"

#include <algorithm>

namespace quibbet {

// Returns a copy of the selected sticker, or nothing unless its text box is enabled and the
// catalog knows its asset.
std::optional<Annotation> AnnotationCanvasView::editableStickerMessage() const {
    if (!model_) {
        return std::nullopt;
    }
    std::optional<Annotation> selected = model_->selectedAnnotation();
    if (!selected || selected->kind != AnnotationKind::sticker || !selected->sticker ||
        !selected->sticker->textBoxEnabled || !stickerCatalog().asset(selected->sticker->assetID)) {
        return std::nullopt;
    }
    return selected;
}

void AnnotationCanvasView::beginSelectedStickerMessageEditing() {
    const std::optional<Annotation> sticker = editableStickerMessage();
    if (!sticker) {
        return;
    }
    // Already editing this sticker: focus is enough, and a restart would replace the original
    // snapshot with a half-typed one.
    if (textEditor_ && textEditing_.stickerMessageID == sticker->id) {
        textEditor_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The other editor must finish while textEditing_ still describes it, since that state is
    // overwritten below.
    if (textEditor_) {
        finishTextEditing();
    }
    model_->beginSelectedStickerMessageEdit();
    model_->setInlineTextEditing(true);
    textEditing_ = TextEditing{};
    textEditing_.stickerMessageID = sticker->id;
    textEditing_.stickerMessageOriginalSnapshot = model_->canvasSnapshot();
    textEditing_.wasDirty = model_->hasUnsavedChanges();
    stickerNoteTransition_.reset();

    auto* editor = new InlineTextEditor(this);
    editor->setObjectName(QStringLiteral("sticker-message-inline-editor"));
    editor->setAccessibleName(AnnotationCanvasView::tr("Sticker message text"));
    editor->setPlainText(sticker->sticker->message);
    installTextEditor(editor);
}

void AnnotationCanvasView::positionStickerMessageEditor() {
    // The sticker is looked up by id each time, as the model's list changes while typing.
    const std::vector<Annotation>& annotations = model_->annotations();
    const auto found = std::find_if(annotations.cbegin(), annotations.cend(), [&](const auto& a) {
        return a.id == *textEditing_.stickerMessageID;
    });
    if (found == annotations.cend() || !found->sticker) {
        return;
    }
    syncViewport();
    const StickerAnnotationData& sticker = *found->sticker;
    textEditor_->placeStickerMessage(
        sticker, viewport_.imageToView(StickerNoteGeometry::textRect(sticker)), displayScale());
}

void AnnotationCanvasView::stickerMessageChanged() {
    // The model moves the note along as the message grows.
    model_->previewSelectedStickerMessage(textEditor_->toPlainText());
    positionTextEditor();
    update();
}

void AnnotationCanvasView::finishStickerMessageEditing(const QString& message) {
    std::vector<Annotation> annotations = model_->annotations();
    const auto found = std::find_if(annotations.begin(), annotations.end(), [&](const auto& a) {
        return a.id == *textEditing_.stickerMessageID;
    });
    if (found == annotations.end() || !found->sticker) {
        return;
    }
    // Order matters: the note's position depends on the message, and the painted bounds depend on
    // the note.
    found->sticker->message = message;
    StickerNoteGeometry::positionNote(*found->sticker);
    found->rect = AnnotationGeometry::paintedBounds(*found);
    model_->setAnnotations(std::move(annotations));
    model_->recalculateCanvasExtent();
    // Without a recorded snapshot the canvas is compared with itself and counts as unchanged.
    const CanvasSnapshot previous =
        textEditing_.stickerMessageOriginalSnapshot.value_or(model_->canvasSnapshot());
    model_->endAppearanceTransaction();
    // Typing a letter and deleting it again leaves an equal canvas, so the earlier unsaved flag is
    // put back.
    if (model_->canvasSnapshot() == previous) {
        model_->restoreUnsavedChanges(textEditing_.wasDirty);
    }
}

} // namespace quibbet
