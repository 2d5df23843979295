/*
 * Paints an annotation scaled and centred inside a widget or a given frame. Painting passes
 * through one path: the fitting step computes a placed copy for a size, and the drawing step
 * shifts the painter to the frame and renders that copy, leaving the source annotation untouched.
 */
#include "ui/annotation_preset_preview.h"

#include "geometry/annotation_geometry.h"
#include "geometry/annotation_transforms.h"
#include "rendering/annotation_drawing.h"

#include <QPainter>

#include <algorithm>

namespace quibbet {

AnnotationPresetPreview::AnnotationPresetPreview(std::optional<Annotation> annotation,
                                                 QWidget* parent)
    : QWidget(parent), annotation_(std::move(annotation)) {}

void AnnotationPresetPreview::setAnnotation(std::optional<Annotation> annotation) {
    annotation_ = std::move(annotation);
    update();
}

std::optional<Annotation> AnnotationPresetPreview::fitted(const Annotation& annotation,
                                                          QSizeF size) {
    const QRectF e = AnnotationGeometry::paintedBounds(annotation);
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes,
    // before the divisions below.
    if (!(e.width() > 0) || !(e.height() > 0)) {
        return std::nullopt;
    }
    // Leaves 3 units on each side and keeps proportions: bounds of 80 by 10 in a 46 by 26 area
    // give min(40/80, 20/10) = 0.5. An area under 6 units gives scale 0, not a negative one.
    const double s = std::min(std::max(0.0, size.width() - 6) / e.width(),
                              std::max(0.0, size.height() - 6) / e.height());
    Annotation moved = translated(annotation, -e.topLeft());
    moved = scaled(moved, s);
    // Centres the result; in that example the offset is (3, 10.5).
    return translated(
        moved, QPointF((size.width() - s * e.width()) / 2, (size.height() - s * e.height()) / 2));
}

void AnnotationPresetPreview::draw(QPainter& painter, const Annotation& annotation,
                                   const QRectF& frame) {
    const std::optional<Annotation> placed = fitted(annotation, frame.size());
    if (!placed) {
        return;
    }
    // Save and restore keep the translation and antialiasing from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(frame.topLeft());
    AnnotationDrawing::draw(painter, *placed);
    painter.restore();
}

void AnnotationPresetPreview::paintEvent(QPaintEvent*) {
    if (!annotation_) {
        return;
    }
    QPainter painter(this);
    draw(painter, *annotation_, QRectF(rect()));
}

Annotation toolbarLinePreview(LinePattern pattern, const RGBA& color) {
    return Annotation{.kind = AnnotationKind::line,
                      .start = {5, 20},
                      .end = {32.8, 20},
                      .color = color,
                      .strokeWidth = 2.2,
                      .linePattern = pattern};
}

} // namespace quibbet
