#pragma once

#include "document/annotation.h"
#include "geometry/resize_handle.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace quibbet {

// Pure geometry of annotations in canvas pixels (x right, y down): drag
// rectangles, arrow paths, painted bounds, hit tests and resizing.
namespace AnnotationGeometry {

// Below this a segment counts as a point.
inline constexpr double degenerateLength = 1e-6;
// Sideways offset of a new bend, as a fraction of the segment.
inline constexpr double bendFactor = 0.2;
// No side of a resized box gets smaller than this.
inline constexpr double minimumResizedSide = 16;
// Arrow bounds use at least this stroke width so hairlines still have area.
inline constexpr double minimumBoundsStroke = 0.01;
inline constexpr double miterLimit = 10;
// Distances a user aims at, in view points.
inline constexpr double handleHitRadius = 9;
inline constexpr double rectangleHitSlack = 3;
inline constexpr double segmentHitMinimum = 10;
inline constexpr double segmentHitExtra = 4;

// The standardised rectangle spanned by a drag from `from` to `to`.
QRectF shapeRect(QPointF from, QPointF to);

// A fresh bend: the midpoint pushed 0.2 of the length to the right of the
// direction of travel on screen.
QPointF initialControl(QPointF start, QPointF end);

// The stored control point, else the fresh bend; whatever the path style.
QPointF control(const Annotation& annotation);

// The point halfway along the quadratic curve start-control-end: where the
// bend handle sits.
QPointF midpoint(const Annotation& annotation);

// The control point that makes the curve from `start` to `end` pass through
// `point` halfway along: the inverse of `midpoint`, for dragging the bend.
QPointF controlThrough(QPointF point, QPointF start, QPointF end);

// Length of an arrow head on a segment `length` long drawn `strokeWidth` wide.
double headLength(double length, double strokeWidth);
// Half the width of the head's base (from the shaft to one wing tip).
double headHalfWidth(ArrowHeadStyle style, double length, double strokeWidth);

struct ArrowPaths {
    QPainterPath shaft; // stroked when drawn
    QPainterPath head;  // filled head: closed triangle; open head: chevron, stroked
};

// The shaft and head of an arrow; both are empty for a segment shorter than
// `degenerateLength`. A straight shaft under a filled head stops at the head's
// base. (Lines are plain segments from start to end and do not use these.)
ArrowPaths paths(const Annotation& annotation);

// `path` stroked `width` wide with round caps and joins: every point within
// half the width of the path.
QPainterPath strokeOutline(const QPainterPath& path, double width);

// The area the annotation paints. Zero-size at `start` for a degenerate arrow.
QRectF paintedBounds(const Annotation& annotation);

// A pen stroke stretched so that its painted box becomes `rect` (dragged by a
// handle); the stroke keeps its width.
Annotation resizedPen(const Annotation& pen, const QRectF& rect);

// Whether `point` hits the arrow, with `tolerance` canvas pixels of slack
// (the stroke tested is at least twice the tolerance wide).
bool hits(QPointF point, const Annotation& arrow, double tolerance);

// The annotation with new endpoints; a bend keeps its place relative to the
// segment, and `rect` becomes the painted bounds.
Annotation changingEndpoint(const Annotation& annotation, QPointF start, QPointF end);

// `rect` with the edges that `handle` owns moved by `delta`; each side's
// magnitude stays at least 16 (the origin is not corrected, and a side
// dragged across its opposite keeps its negative size).
QRectF resized(const QRectF& rect, ResizeHandle handle, QPointF delta);

// `rect` scaled uniformly by dragging `handle` by `delta`, keeping the
// opposite side or corner fixed and the shorter side at least 16. The
// proportions kept are those of `rect`; a `preservingAspectRatio` that is not
// positive and finite, or an empty `rect`, falls back to the free resize.
QRectF resized(const QRectF& rect, ResizeHandle handle, QPointF delta,
               double preservingAspectRatio);

} // namespace AnnotationGeometry

} // namespace quibbet
