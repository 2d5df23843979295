// Style changes of the selection and the tool defaults, and the live gestures
// (appearance transactions, font-size adjustments) that group them into one
// undo step or cancel them.

#include "editor/editor_model.h"

namespace quibbet {

void EditorModel::setDefaultFontSize(double size) {
    if (defaultFontSize_ != size) {
        defaultFontSize_ = size;
        Q_EMIT defaultFontSizeChanged();
    }
}

void EditorModel::setDefaultTextAppearance(TextAppearance appearance) {
    if (!(defaultTextAppearance_ == appearance)) {
        defaultTextAppearance_ = std::move(appearance);
        Q_EMIT defaultTextAppearanceChanged();
    }
}

void EditorModel::beginAppearanceTransaction() {
    if (isEditingText()) {
        finishInlineTextEditing();
    }
    if (appearanceTransaction_) {
        return;
    }
    appearanceWasDirty_ = hasUnsavedChanges_;
    appearanceTransaction_ = snapshot();
}

void EditorModel::endAppearanceTransaction() { commitAppearanceTransaction(); }

void EditorModel::commitAppearanceTransaction() {
    if (!appearanceTransaction_) {
        return;
    }
    CanvasSnapshot previous = std::move(*appearanceTransaction_);
    appearanceTransaction_.reset();
    commitTransaction(previous);
}

void EditorModel::cancelAppearanceTransaction() {
    if (!appearanceTransaction_) {
        return;
    }
    CanvasSnapshot previous = std::move(*appearanceTransaction_);
    appearanceTransaction_.reset();
    restore(previous);
    setHasUnsavedChanges(appearanceWasDirty_);
    bumpCanvasRevision();
}

void EditorModel::endTextSizeAdjustment() {
    if (!textSizeAdjustment_) {
        return;
    }
    const bool onAnnotation = std::holds_alternative<TextSizeOnAnnotation>(*textSizeAdjustment_);
    textSizeAdjustment_.reset();
    if (onAnnotation) {
        endAppearanceTransaction();
    }
}

void EditorModel::cancelTextSizeAdjustment() {
    if (!textSizeAdjustment_) {
        return;
    }
    auto adjustment = std::move(*textSizeAdjustment_);
    textSizeAdjustment_.reset();
    if (std::holds_alternative<TextSizeOnAnnotation>(adjustment)) {
        cancelAppearanceTransaction();
    } else {
        auto& before = std::get<TextSizeOnDefaults>(adjustment);
        setDefaultFontSize(before.fontSize);
        setDefaultTextAppearance(std::move(before.appearance));
    }
}

} // namespace quibbet
