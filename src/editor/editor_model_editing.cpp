// Adding and deleting annotations, placing stickers and the commands of the
// selected sticker's artwork and speech note.

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"
#include "performance/performance_telemetry.h"
#include "stickers/sticker_catalog.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

namespace {

// Changes the annotation list as whole undo steps: a command takes a snapshot, alters a copy of
// the list, installs it, refits the canvas extent, then records the snapshot and marks the
// document edited. Several sticker commands leave that sequence to updateSelected and supply only
// the change. Whenever artwork or note changes, the note is placed first and repaint runs after
// it, because the painted bounds depend on the note's place. Typing a sticker message differs:
// beginSelectedStickerMessageEdit keeps a snapshot in the appearance transaction, and the previews
// that follow record no step of their own.
template <class E> std::string raw(E value) {
    return rawValue(value).toStdString();
}

// The painted bounds follow the artwork and note after every change.
void repaint(Annotation& annotation) {
    annotation.rect = AnnotationGeometry::paintedBounds(annotation);
}

// Describes an annotation by its kind and style tokens only; text, messages and positions are left
// out. Stickers and blurs carry no colour.
TelemetryAttributes addedAttributes(const Annotation& annotation) {
    TelemetryAttributes attributes{
        {TelemetryAttribute::annotationKind, TelemetryValue::string(raw(annotation.kind))},
        {TelemetryAttribute::preferenceSchema, TelemetryValue::integer(1)},
    };
    const auto colour = TelemetryValue::string(raw(PreferenceToken::colour(annotation.color)));
    switch (annotation.kind) {
    case AnnotationKind::arrow:
        attributes.emplace(TelemetryAttribute::colour, colour);
        attributes.emplace(TelemetryAttribute::arrowPreset,
                           TelemetryValue::string(raw(annotation.arrowPathStyle)));
        break;
    case AnnotationKind::line:
        attributes.emplace(TelemetryAttribute::colour, colour);
        attributes.emplace(TelemetryAttribute::linePattern,
                           TelemetryValue::string(raw(annotation.linePattern)));
        break;
    case AnnotationKind::text:
        attributes.emplace(TelemetryAttribute::colour, colour);
        attributes.emplace(TelemetryAttribute::textPreset,
                           TelemetryValue::string(raw(annotation.textAppearance.preset)));
        break;
    case AnnotationKind::square:
    case AnnotationKind::circle:
    case AnnotationKind::step:
    case AnnotationKind::highlighter:
    case AnnotationKind::pen:
        attributes.emplace(TelemetryAttribute::colour, colour);
        break;
    case AnnotationKind::sticker:
        // A sticker annotation without sticker data is reported as other, so the missing optional
        // is not dereferenced.
        attributes.emplace(
            TelemetryAttribute::sticker,
            TelemetryValue::string(raw(annotation.sticker
                                           ? PreferenceToken::sticker(annotation.sticker->assetID)
                                           : PreferenceSticker::other)));
        break;
    case AnnotationKind::blur:
        break;
    }
    return attributes;
}

} // namespace

// Callers divide by the result, so it must never be zero: 0.5 stays 0.5, 0.001 becomes 0.01, and
// -2 becomes 1.
double EditorModel::usableScale(double scale) {
    // A scale that is no scale at all (NaN, infinite, zero or negative) is
    // taken as 1 rather than as the smallest scale, which would make a sticker
    // a hundred times its size.
    if (!std::isfinite(scale) || scale <= 0) {
        return 1;
    }
    return std::max(scale, 0.01);
}

void EditorModel::addAnnotation(const Annotation& annotation) {
    // Ended before the snapshot, so a running note edit does not become part of the step that adds
    // the annotation.
    finishCanvasNoteEditing();
    const auto operation = services_.telemetry->beginOperation(
        TelemetryEvent::annotationAdded, std::nullopt, addedAttributes(annotation));
    // No image is stored with the snapshot, unlike in cropCanvas, because the pixels stay the
    // same.
    CanvasSnapshot previous = snapshot();
    std::vector<Annotation> list = annotations_;
    list.push_back(annotation);
    setAnnotations(std::move(list));
    // Must follow setAnnotations, since the extent is computed from annotations_.
    recalculateCanvasExtent();
    setSelectedAnnotationID(annotation.id);
    recordUndo(std::move(previous));
    markEdited();
    operation->end(telemetrySnapshot().telemetryAttributes());
}

// Builds a sticker centred on the given canvas point but does not add it to the document. Returns
// nothing, after showing an error, when the default artwork is not in the catalog.
std::optional<Annotation> EditorModel::makeSticker(QPointF at, double viewScale) {
    const std::optional<StickerAsset> asset = stickerCatalog().asset(defaultStickerAssetID_);
    if (!asset) {
        presentError(stickerCatalog().error().value_or(tr(stickerUnavailableMessage)));
        return std::nullopt;
    }
    // Dividing by the view scale keeps the size on screen steady: a default width of 100 at scale
    // 2 gives 50 canvas units, unless the minimum is larger.
    const double width =
        std::max(defaultStickerWidth_ / usableScale(viewScale), minimumStickerWidth);
    // The ratio is height over width, so width 50 with ratio 1.2 gives height 60.
    const double height = width * asset->visibleAspectRatio();
    StickerAnnotationData sticker{
        .assetID = asset->id(),
        .artworkFrame = QRectF(at.x() - width / 2, at.y() - height / 2, width, height),
        .noteWidth = 2.4 * width,
        .fontSize = 0.1 * width,
    };
    StickerNoteGeometry::positionNote(sticker);
    Annotation annotation{.kind = AnnotationKind::sticker, .sticker = std::move(sticker)};
    repaint(annotation);
    return annotation;
}

void EditorModel::deleteSelected() {
    // Runs before the selection is read and the snapshot taken, so pending text is settled first
    // and stays out of the deletion's step.
    finishInlineTextEditing();
    if (!selectedAnnotationID_) {
        return;
    }
    CanvasSnapshot previous = snapshot();
    const QUuid id = *selectedAnnotationID_;
    std::vector<Annotation> list = annotations_;
    std::erase_if(list, [&](const Annotation& a) { return a.id == id; });
    setAnnotations(std::move(list));
    setSelectedAnnotationID(std::nullopt);
    recalculateCanvasExtent();
    recordUndo(std::move(previous));
    markEdited();
}

// --- The selected sticker --------------------------------------------------------

std::optional<Annotation> EditorModel::selectedSticker() const {
    // Returns a copy whose sticker data is certain to be present, so callers may dereference it
    // unchecked. Changing the copy does not change the document.
    std::optional<Annotation> selected = selectedAnnotation();
    if (!selected || selected->kind != AnnotationKind::sticker || !selected->sticker) {
        return std::nullopt;
    }
    return selected;
}

bool EditorModel::stickerArtworkExists(const Annotation& sticker) const {
    return sticker.sticker && stickerCatalog().asset(sticker.sticker->assetID).has_value();
}

void EditorModel::setSelectedStickerAsset(const QString& assetID) {
    const std::optional<Annotation> selected = selectedSticker();
    if (!selected) {
        return;
    }
    const std::optional<StickerAsset> asset = stickerCatalog().asset(assetID);
    // Kept as a copy because the preference record below needs the old artwork after the
    // annotation has changed.
    const QString old = selected->sticker->assetID;
    if (!asset || assetID == old) {
        return;
    }
    updateSelected([&](Annotation& a) {
        StickerAnnotationData& sticker = *a.sticker;
        sticker.assetID = assetID;
        QRectF frame = sticker.artworkFrame;
        const double height = frame.width() * asset->visibleAspectRatio();
        // A lone sticker keeps its centre; one with a note keeps its top, so
        // the note beside it does not jump.
        const double top = sticker.textBoxEnabled ? frame.top() : frame.center().y() - height / 2;
        // QRectF::setTop keeps the bottom edge and so alters the height; setHeight has to come
        // second.
        frame.setTop(top);
        frame.setHeight(height);
        sticker.artworkFrame = frame;
        StickerNoteGeometry::positionNote(sticker);
        repaint(a);
    });
    recordStickerPreference(PreferenceContext::selection, old, assetID);
}

// Switching the note off only clears the flag, so its message and side are still there when it is
// switched on again.
void EditorModel::toggleSelectedStickerTextBox(bool on) {
    const std::optional<Annotation> selected = selectedSticker();
    if (!selected || selected->sticker->textBoxEnabled == on || !stickerArtworkExists(*selected)) {
        return;
    }
    updateSelected([&](Annotation& a) {
        a.sticker->textBoxEnabled = on;
        if (on) {
            StickerNoteGeometry::positionNote(*a.sticker);
        }
        repaint(a);
    });
    if (on) {
        requestStickerMessageEdit();
    }
}

void EditorModel::showSelectedStickerNote(StickerNotePosition side) {
    finishInlineTextEditing();
    const std::optional<Annotation> selected = selectedSticker();
    const std::optional<std::size_t> index = selectedIndex();
    if (!selected || !index || selected->sticker->textBoxEnabled ||
        !stickerArtworkExists(*selected)) {
        return;
    }
    // Always its own step, even inside an appearance gesture: the note
    // appearing is a separate thing the user did.
    CanvasSnapshot previous = snapshot();
    std::vector<Annotation> list = annotations_;
    // The index still fits, because annotations_ has not changed since it was looked up.
    Annotation& a = list[*index];
    a.sticker->textBoxEnabled = true;
    a.sticker->notePosition = side;
    StickerNoteGeometry::positionNote(*a.sticker);
    repaint(a);
    setAnnotations(std::move(list));
    recalculateCanvasExtent();
    recordUndo(std::move(previous));
    markEdited();
    requestStickerMessageEdit();
}

// Also works while the note is hidden; the side is then stored for later.
void EditorModel::setSelectedStickerNotePosition(StickerNotePosition side) {
    const std::optional<Annotation> selected = selectedSticker();
    if (!selected || selected->sticker->notePosition == side) {
        return;
    }
    updateSelected([&](Annotation& a) {
        a.sticker->notePosition = side;
        StickerNoteGeometry::positionNote(*a.sticker);
        repaint(a);
    });
}

void EditorModel::updateSelectedStickerFontSize(double fontSize) {
    if (!selectedSticker()) {
        return;
    }
    // The size arrives in screen units: 24 at display scale 2 is stored as 12. The minimum applies
    // to the stored size.
    const double canvasSize =
        std::max(fontSize / usableScale(canvasDisplayScale_), minimumStickerFontSize);
    updateSelected([&](Annotation& a) {
        a.sticker->fontSize = canvasSize;
        StickerNoteGeometry::positionNote(*a.sticker);
        repaint(a);
    });
}

void EditorModel::requestStickerMessageEdit() {
    if (editSelectedStickerMessage) {
        editSelectedStickerMessage();
    }
}

void EditorModel::beginSelectedStickerMessageEdit() {
    if (!selectedSticker()) {
        return;
    }
    // The message editor has just opened: ending every edit here would close
    // it, so only a running canvas-note edit is finished (its own undo step)
    // before the transaction is opened directly.
    finishCanvasNoteEditing();
    // A transaction already open keeps its earlier snapshot, so the message joins that step.
    if (!appearanceTransaction_) {
        appearanceWasDirty_ = hasUnsavedChanges_;
        appearanceTransaction_ = snapshot();
    }
    isInlineTextEditing_ = true;
}

// Shows the text as it is typed.
void EditorModel::previewSelectedStickerMessage(const QString& text) {
    const std::optional<Annotation> selected = selectedSticker();
    const std::optional<std::size_t> index = selectedIndex();
    if (!selected || !index || !stickerArtworkExists(*selected) ||
        selected->sticker->message == text) {
        return;
    }
    std::vector<Annotation> list = annotations_;
    Annotation& a = list[*index];
    a.sticker->message = text;
    StickerNoteGeometry::positionNote(*a.sticker);
    repaint(a);
    setAnnotations(std::move(list));
    recalculateCanvasExtent();
    // Set directly instead of through markEdited, which would also drop the cleared document and
    // the status message.
    setHasUnsavedChanges(true);
    // Needed even after the extent call, which bumps the revision only when the extent changed.
    bumpCanvasRevision();
}

} // namespace quibbet
