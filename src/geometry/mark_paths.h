#pragma once

#include "document/annotation.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace quibbet::AnnotationGeometry {

// A pen stroke drops points closer than this to the last one it kept, in
// view points, so the spline is not bent by the jitter of the pointer.
inline constexpr double penPointSpacing = 1.5;

// A smooth curve through every point: a centripetal Catmull-Rom spline as
// cubic Bézier pieces (unlike the uniform one it forms no loops or cusps,
// and stays close to the points at sharp turns).
// One point gives a path of that point alone; none an empty path.
QPainterPath penPath(const std::vector<QPointF>& points);

// `points` with `point` appended unless it lies within `spacing` of the last
// one; whether it was appended.
bool appendPenPoint(std::vector<QPointF>& points, QPointF point, double spacing);

// A highlighter's band: the rectangle `strokeWidth` wide around the segment
// from start to end, flat at both ends, as one closed polygon (so a
// translucent fill never covers any pixel twice). Empty for a band of no length.
QPainterPath highlighterBand(const Annotation& highlighter);

// The circle of a step: the largest circle centred in its box.
QRectF stepCircle(const Annotation& step);

// Where the points of a pen stroke land when its box `from` is stretched
// onto `to` (either box may have a negative size; an empty side maps onto
// the middle of the new one).
std::vector<QPointF> mappedPoints(const std::vector<QPointF>& points, const QRectF& from,
                                  const QRectF& to);

} // namespace quibbet::AnnotationGeometry
