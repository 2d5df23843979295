/*
 * Compares annotations field by field without tolerance and keeps the numbers of step marks
 * consecutive. The two meet in stepNumber: it takes part in the comparison, so a renumbering that
 * changes it makes an annotation unequal to its earlier copy.
 */
#include "document/annotation.h"

#include "document/exact_equality.h"

#include <algorithm>

namespace quibbet {

namespace {

bool sameControlPoint(const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Two absent points are equal; past the check above, a present `a` means `b` is present too,
    // so both dereferences are valid.
    return !a || exactlyEqual(*a, *b);
}

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
    // Passing both end iterators makes lists of different length unequal instead of reading past
    // the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](QPointF p, QPointF q) { return exactlyEqual(p, q); });
}

} // namespace

bool operator==(const Annotation& a, const Annotation& b) {
    // Written out by hand, so a field added to Annotation has to be added here as well or changes
    // to it compare as equal.
    return a.id == b.id && a.kind == b.kind && exactlyEqual(a.rect, b.rect) &&
           exactlyEqual(a.start, b.start) && exactlyEqual(a.end, b.end) && a.text == b.text &&
           a.color == b.color && a.strokeWidth == b.strokeWidth && a.linePattern == b.linePattern &&
           a.blurRadius == b.blurRadius && a.fontSize == b.fontSize &&
           a.arrowPathStyle == b.arrowPathStyle && a.arrowHeadStyle == b.arrowHeadStyle &&
           sameControlPoint(a.arrowControlPoint, b.arrowControlPoint) &&
           a.textAppearance == b.textAppearance && a.sticker == b.sticker &&
           samePoints(a.points, b.points) && a.stepNumber == b.stepNumber;
}

void renumberSteps(std::vector<Annotation>& annotations) {
    int next = 1;
    for (Annotation& annotation : annotations) {
        if (annotation.kind == AnnotationKind::step) {
            annotation.stepNumber = next++;
        }
    }
}

} // namespace quibbet
