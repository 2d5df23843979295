// Cropping: the one edit that changes the pixels. The image, the canvas extent
// and the annotations move together, and the history keeps the image on both
// sides of the step (see CanvasSnapshot).

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/annotation_transforms.h"
#include "performance/performance_telemetry.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

void EditorModel::setCropSelection(std::optional<QRectF> rect) {
    if (cropSelection_.has_value() == rect.has_value() &&
        (!rect || exactlyEqual(*cropSelection_, *rect))) {
        return;
    }
    cropSelection_ = rect;
    Q_EMIT cropSelectionChanged();
}

bool EditorModel::applyCrop() {
    finishInlineTextEditing();
    if (!cropSelection_) {
        return false;
    }
    const QRectF rect = *cropSelection_;
    setCropSelection(std::nullopt);
    return cropCanvas(rect);
}

bool EditorModel::cropCanvas(const QRectF& rect) {
    finishInlineTextEditing();
    if (image_.isNull()) {
        return false;
    }
    const QRectF visible(canvasOrigin_, imageSize_);
    const QRectF wanted = rect.normalized().intersected(visible);
    if (!std::isfinite(wanted.left()) || !std::isfinite(wanted.top()) ||
        !std::isfinite(wanted.right()) || !std::isfinite(wanted.bottom())) {
        return false;
    }
    // Whole pixels, so the image is cut on its own grid.
    const double left = std::round(wanted.left());
    const double top = std::round(wanted.top());
    const double right = std::round(wanted.right());
    const double bottom = std::round(wanted.bottom());
    if (!(right - left >= 1) || !(bottom - top >= 1)) {
        return false;
    }
    const QRectF cut(left, top, right - left, bottom - top);

    // The new image holds what the cut shows of the old one; where the cut
    // reaches into canvas grown around annotations, it stays transparent.
    // (QImage::copy fills what lies outside the image with zeros.)
    QImage cropped = image_.copy(cut.toRect());
    if (cropped.isNull()) {
        return false;
    }

    const auto operation =
        services_.telemetry->beginOperation(TelemetryEvent::canvasCropped, std::nullopt, {});
    CanvasSnapshot previous = snapshot();
    previous.image = image_;
    const QPointF shift(-left, -top);
    std::vector<Annotation> kept;
    kept.reserve(annotations_.size());
    for (const Annotation& annotation : annotations_) {
        const QRectF painted = AnnotationGeometry::paintedBounds(annotation).normalized();
        // A mark of no area (a degenerate arrow) counts by its corner.
        const bool touches =
            painted.isEmpty() ? cut.contains(painted.topLeft()) : painted.intersects(cut);
        if (!touches) {
            continue;
        }
        Annotation moved = translated(annotation, shift);
        if (moved.kind == AnnotationKind::blur) {
            // Its patch blurs the pixels that remain, so it ends at the edge.
            moved.rect = moved.rect.normalized().intersected(QRectF(QPointF(0, 0), cut.size()));
        }
        kept.push_back(std::move(moved));
    }
    if (selectedAnnotationID_ && std::none_of(kept.begin(), kept.end(), [&](const Annotation& a) {
            return a.id == *selectedAnnotationID_;
        })) {
        setSelectedAnnotationID(std::nullopt);
    }
    setImage(std::move(cropped));
    setAnnotations(std::move(kept));
    setCanvasOrigin(QPointF(0, 0));
    setImageSize(cut.size());
    recalculateCanvasExtent();
    bumpImageRevision();
    recordUndo(std::move(previous));
    markEdited();
    // The context is the document after the cut: its new size and marks.
    operation->end(telemetrySnapshot().telemetryAttributes());
    return true;
}

} // namespace quibbet
