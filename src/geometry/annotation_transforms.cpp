/*
 * Returns moved or scaled copies of an annotation and leaves the argument as it was. Both change
 * the rectangle, endpoints, bend and points whatever the kind, then handle sticker data last.
 */
#include "geometry/annotation_transforms.h"

#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"

namespace quibbet {

Annotation translated(const Annotation& annotation, QPointF offset) {
    Annotation result = annotation;
    result.rect.translate(offset);
    result.start += offset;
    result.end += offset;
    if (result.arrowControlPoint) {
        *result.arrowControlPoint += offset;
    }
    for (QPointF& point : result.points) {
        point += offset;
    }
    // The sticker's data must move first, because its painted bounds are computed from it.
    if (result.sticker) {
        StickerNoteGeometry::translate(*result.sticker, offset);
        result.rect = AnnotationGeometry::paintedBounds(result);
    }
    return result;
}

Annotation scaled(const Annotation& annotation, double factor) {
    Annotation result = annotation;
    // Negative sides come back positive here, while a translation keeps them. Scaling is about the
    // canvas origin: a factor of 2 takes (10,20) to (20,40).
    const QRectF r = annotation.rect.normalized();
    result.rect = QRectF(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
    result.start *= factor;
    result.end *= factor;
    if (result.arrowControlPoint) {
        *result.arrowControlPoint *= factor;
    }
    for (QPointF& point : result.points) {
        point *= factor;
    }
    result.strokeWidth *= factor;
    result.fontSize *= factor;
    result.textAppearance.scaleMetrics(factor);
    if (result.sticker) {
        StickerNoteGeometry::scale(*result.sticker, factor);
        result.rect = AnnotationGeometry::paintedBounds(result);
    }
    return result;
}

} // namespace quibbet
