/*
 * Defines equality of annotations field by field, id included, with geometry going through
 * exactlyEqual.
 */
#include "document/annotation.h"

#include "document/exact_equality.h"

namespace quibbet {

namespace {

bool sameControlPoint(const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Presence already matches here, so an empty a means both are empty and equal.
    return !a || exactlyEqual(*a, *b);
}

} // namespace

// TextRenderCache reuses images on this result, so a new field that affects drawn text must be
// compared here or stale renders stay on screen.
bool operator==(const Annotation& a, const Annotation& b) {
    return a.id == b.id && a.kind == b.kind && exactlyEqual(a.rect, b.rect) &&
           exactlyEqual(a.start, b.start) && exactlyEqual(a.end, b.end) && a.text == b.text &&
           a.color == b.color && a.strokeWidth == b.strokeWidth &&
           a.linePattern == b.linePattern && a.blurRadius == b.blurRadius &&
           a.fontSize == b.fontSize && a.arrowPathStyle == b.arrowPathStyle &&
           a.arrowHeadStyle == b.arrowHeadStyle &&
           sameControlPoint(a.arrowControlPoint, b.arrowControlPoint) &&
           a.textAppearance == b.textAppearance && a.sticker == b.sticker;
}

} // namespace quibbet
