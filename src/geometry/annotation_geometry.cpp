/*
 * Computes where annotations lie in canvas pixels and how dragging reshapes them. The bend
 * functions share one quadratic curve: a control point is stored or derived, and the curve's
 * halfway point converts to and from it. Arrow paths are built in one place, and both the painted
 * bounds and the hit test stroke those same paths, so they follow one outline. Functions that
 * reshape an annotation work on a copy and recompute its rectangle last, from the geometry already
 * changed.
 */
#include "geometry/annotation_geometry.h"

#include "geometry/mark_paths.h"
#include "geometry/sticker_note_geometry.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace quibbet::AnnotationGeometry {

namespace {

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

double dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

QRectF grown(const QRectF& rect, double by) {
    return rect.adjusted(-by, -by, by, by);
}

QRectF arrowBounds(const Annotation& arrow) {
    const ArrowPaths p = paths(arrow);
    const double width = std::max(arrow.strokeWidth, minimumBoundsStroke);
    const QRectF shaft = strokeOutline(p.shaft, width).boundingRect();
    const QRectF head = arrow.arrowHeadStyle == ArrowHeadStyle::filled
                            ? p.head.boundingRect()
                            : strokeOutline(p.head, width).boundingRect();
    // QRectF::united skips empty rectangles, so a zero-area piece adds nothing.
    const QRectF bounds = shaft.united(head);
    // A degenerate arrow has empty paths; it still reports its position, with zero size.
    if (bounds.isEmpty()) {
        return QRectF(arrow.start, QSizeF(0, 0));
    }
    return bounds;
}

} // namespace

QRectF shapeRect(QPointF from, QPointF to) {
    return QRectF(std::min(from.x(), to.x()), std::min(from.y(), to.y()),
                  std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
}

QPointF initialControl(QPointF start, QPointF end) {
    // Turning d by 90 degrees gives the sideways push. From (0,0) to (100,0), d is (100,0) and the
    // control point is (50,20), below the segment since y runs down.
    const QPointF d = end - start;
    return {(start.x() + end.x()) * 0.5 - d.y() * bendFactor,
            (start.y() + end.y()) * 0.5 + d.x() * bendFactor};
}

QPointF control(const Annotation& annotation) {
    return annotation.arrowControlPoint.value_or(initialControl(annotation.start, annotation.end));
}

QPointF midpoint(const Annotation& annotation) {
    // This is the quadratic curve at t = 0.5, where the ends weigh a quarter each and the control
    // point a half. With ends (0,0) and (100,0) and control (50,20) it gives (50,10), so the curve
    // bends half as far as its control point.
    return (annotation.start + 2 * control(annotation) + annotation.end) * 0.25;
}

QPointF controlThrough(QPointF point, QPointF start, QPointF end) {
    // Solves the midpoint formula for the control point. Dragging the bend to (50,10) between
    // (0,0) and (100,0) gives (100,20) - (50,0) = (50,20).
    return 2 * point - (start + end) * 0.5;
}

double headLength(double length, double strokeWidth) {
    // The head grows with the stroke from a floor of 12, but takes at most 55% of the segment so
    // that a short arrow keeps some shaft. A stroke of 6 gives 18 on a segment of 100 and 11 on
    // one of 20.
    return std::min(0.55 * length, std::max(3 * strokeWidth, 12.0));
}

double headHalfWidth(ArrowHeadStyle style, double length, double strokeWidth) {
    // A filled head ignores the segment's length, while an open one is capped at 35% of it. For
    // length 20 and stroke 6 the filled half width is 14.4 and the open one 7.
    if (style == ArrowHeadStyle::filled) {
        return std::max(2.4 * strokeWidth, 10.0);
    }
    return std::min(0.35 * length, std::max(1.8 * strokeWidth, 6.0));
}

ArrowPaths paths(const Annotation& annotation) {
    ArrowPaths result;
    const QPointF s = annotation.start;
    const QPointF e = annotation.end;
    const double segmentLength = length(e - s);
    // Written as a negated comparison so that a NaN length also returns empty paths. Past this
    // point the segment is long enough to divide by.
    if (!(segmentLength > degenerateLength)) {
        return result;
    }
    const bool quadratic = annotation.arrowPathStyle == ArrowPathStyle::quadratic;
    const QPointF c = control(annotation);
    // The head points along the curve's last tangent, which runs from the
    // control point to the tip.
    QPointF v = e - (quadratic ? c : s);
    // A control point lying on the tip leaves no tangent to follow. The straight segment replaces
    // it, and its length was checked above, so the division below is sound.
    if (length(v) < degenerateLength) {
        v = e - s;
    }
    const QPointF u = v / length(v);
    const QPointF n(-u.y(), u.x());
    const double w = annotation.strokeWidth;
    const double h = headLength(segmentLength, w);
    const double b = headHalfWidth(annotation.arrowHeadStyle, segmentLength, w);
    // The base lies h behind the tip and the wings b to either side of it. For a filled arrow from
    // (0,0) to (100,0) with stroke 4, h is 12 and b is 10, so the base is (88,0) and the wings are
    // (88,10) and (88,-10).
    const QPointF base = e - u * h;
    const QPointF wing1 = base + n * b;
    const QPointF wing2 = base - n * b;
    const bool filled = annotation.arrowHeadStyle == ArrowHeadStyle::filled;

    result.shaft.moveTo(s);
    if (quadratic) {
        // The curve runs to the tip under a filled head too; only a straight shaft is shortened.
        result.shaft.quadTo(c, e);
    } else {
        // A filled head covers the tip, so the shaft stops at its base and
        // its cap cannot poke through the point.
        result.shaft.lineTo(filled ? base : e);
    }
    if (filled) {
        result.head.moveTo(e);
        result.head.lineTo(wing1);
        result.head.lineTo(wing2);
        result.head.closeSubpath();
    } else {
        result.head.moveTo(wing1);
        result.head.lineTo(e);
        result.head.lineTo(wing2);
    }
    return result;
}

QPainterPath strokeOutline(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(miterLimit);
    QPainterPath outline = stroker.createStroke(path);
    // An outline can overlap itself where the path turns. Winding fill counts the overlaps as
    // inside, while the odd-even rule could leave holes that contains would miss.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

QRectF paintedBounds(const Annotation& annotation) {
    const double halfStroke = annotation.strokeWidth / 2;
    switch (annotation.kind) {
    case AnnotationKind::sticker:
        if (annotation.sticker) {
            // Measured from the sticker's own data; the stored rectangle serves only when that
            // data is absent.
            return StickerNoteGeometry::paintedBounds(*annotation.sticker);
        }
        return annotation.rect.normalized();
    case AnnotationKind::arrow:
        return arrowBounds(annotation);
    case AnnotationKind::line:
        return grown(shapeRect(annotation.start, annotation.end), halfStroke);
    case AnnotationKind::square:
    case AnnotationKind::circle:
        return grown(annotation.rect.normalized(), halfStroke);
    case AnnotationKind::highlighter: {
        const QRectF band = highlighterBand(annotation).boundingRect();
        // A band without area is reduced to a zero-size rectangle at its start, as for a
        // degenerate arrow.
        return band.isEmpty() ? QRectF(annotation.start, QSizeF(0, 0)) : band;
    }
    case AnnotationKind::pen:
        // Without points there is no path to measure, so the stored rectangle stands.
        if (annotation.points.empty()) {
            return annotation.rect.normalized();
        }
        return grown(penPath(annotation.points).boundingRect(), halfStroke);
    case AnnotationKind::blur:
    case AnnotationKind::text:
    case AnnotationKind::step:
        return annotation.rect.normalized();
    }
    return annotation.rect.normalized();
}

// Maps the points from the curve's present box into the requested box less half a stroke on each
// side. The stroke is left out of the mapping because its width does not stretch with the box.
Annotation resizedPen(const Annotation& pen, const QRectF& rect) {
    Annotation result = pen;
    const double half = pen.strokeWidth / 2;
    // The box of the points themselves: the painted box without the stroke.
    auto inner = [half](const QRectF& r) {
        // A side dragged across its opposite is negative, so its inset changes sign to still
        // shrink it. With a stroke of 4, a width of 50 becomes 46 and a width of -50 becomes -46.
        const double x = r.width() < 0 ? -half : half;
        const double y = r.height() < 0 ? -half : half;
        return r.adjusted(x, y, -x, -y);
    };
    // The curve's own box, which a bend may carry past the points.
    result.points = mappedPoints(pen.points, penPath(pen.points).boundingRect(), inner(rect));
    // Measured from the moved points instead of copied from the request, which may have negative
    // sides.
    result.rect = paintedBounds(result);
    return result;
}

bool hits(QPointF point, const Annotation& arrow, double tolerance) {
    const ArrowPaths p = paths(arrow);
    // Half of this width lies on each side of the path, so the reach is the larger of half the
    // stroke and the tolerance. A stroke of 4 with a tolerance of 10 is tested 20 wide.
    const double width = std::max(arrow.strokeWidth, 2 * tolerance);
    if (strokeOutline(p.shaft, width).contains(point)) {
        return true;
    }
    if (strokeOutline(p.head, width).contains(point)) {
        return true;
    }
    // The stroked outline above covers only the rim of the triangle; a point deep inside a large
    // filled head is found here.
    if (arrow.arrowHeadStyle == ArrowHeadStyle::filled) {
        QPainterPath head = p.head;
        head.setFillRule(Qt::WindingFill);
        return head.contains(point);
    }
    return false;
}

Annotation changingEndpoint(const Annotation& annotation, QPointF start, QPointF end) {
    Annotation result = annotation;
    result.start = start;
    result.end = end;
    // A stored control point is carried along even while the arrow is drawn straight. A curved
    // arrow without one gets its derived bend written into the result.
    const bool keepsBend = annotation.arrowControlPoint.has_value() ||
                           annotation.arrowPathStyle != ArrowPathStyle::straight;
    if (keepsBend) {
        const QPointF s = annotation.start;
        const QPointF d = annotation.end - s;
        const double squaredLength = dot(d, d);
        // The squared length is compared, so the old segment must be longer than about 0.001 for
        // its bend to be measured against it. A shorter one gets a fresh bend.
        if (squaredLength > degenerateLength) {
            // The bend's coordinates along and across the old segment, in
            // units of its length, rebuilt on the new one.
            const QPointF c = control(annotation) - s;
            // For a segment from (0,0) to (100,0) with control (50,20), along is 0.5 and across is
            // 0.2. Moving the end to (0,200) puts the control at (0,100) + 0.2 * (-200,0) =
            // (-40,100).
            const double along = dot(c, d) / squaredLength;
            const double across = (d.x() * c.y() - d.y() * c.x()) / squaredLength;
            const QPointF newD = end - start;
            result.arrowControlPoint = start + along * newD + across * QPointF(-newD.y(), newD.x());
        } else {
            result.arrowControlPoint = initialControl(start, end);
        }
    }
    result.rect = paintedBounds(result);
    return result;
}

QRectF resized(const QRectF& rect, ResizeHandle handle, QPointF delta) {
    double x = rect.x();
    double y = rect.y();
    double width = rect.width();
    double height = rect.height();
    const double dx = delta.x();
    const double dy = delta.y();
    // Handles on the left or top move the origin and take the same amount off the side, which
    // leaves the opposite edge in place. Moving the left edge by 10 adds 10 to x and subtracts 10
    // from the width.
    switch (handle) {
    case ResizeHandle::topLeft:
        x += dx;
        y += dy;
        width -= dx;
        height -= dy;
        break;
    case ResizeHandle::top:
        y += dy;
        height -= dy;
        break;
    case ResizeHandle::topRight:
        y += dy;
        width += dx;
        height -= dy;
        break;
    case ResizeHandle::right:
        width += dx;
        break;
    case ResizeHandle::bottomRight:
        width += dx;
        height += dy;
        break;
    case ResizeHandle::bottom:
        height += dy;
        break;
    case ResizeHandle::bottomLeft:
        x += dx;
        width -= dx;
        height += dy;
        break;
    case ResizeHandle::left:
        x += dx;
        width -= dx;
        break;
    }
    // Only the magnitude is tested, and the replacement is positive. A width of 40 dragged by -30
    // at the right edge becomes 16, while dragging it by -60 leaves -20.
    if (std::abs(width) < minimumResizedSide) {
        width = minimumResizedSide;
    }
    if (std::abs(height) < minimumResizedSide) {
        height = minimumResizedSide;
    }
    return QRectF(x, y, width, height);
}

QRectF resized(const QRectF& rect, ResizeHandle handle, QPointF delta,
               double preservingAspectRatio) {
    const QRectF r = rect.normalized();
    const double width = r.width();
    const double height = r.height();
    // The negated comparisons also send NaN sizes and ratios to the free resize.
    if (!(width > 0) || !(height > 0) || !std::isfinite(preservingAspectRatio) ||
        !(preservingAspectRatio > 0)) {
        return resized(rect, handle, delta);
    }
    // The smallest scale that keeps both sides at 16 or more: a 200 x 100 box may shrink to 0.16,
    // which is 32 x 16. A box with a side already below 16 may grow but not shrink.
    const double minimumScale =
        (width < minimumResizedSide || height < minimumResizedSide)
            ? 1.0
            : std::max(minimumResizedSide / width, minimumResizedSide / height);
    // An edge handle sets the scale from its own axis alone: 50 to the right on a width of 200
    // gives 1.25. Dragging past the opposite edge makes the value negative, and the minimum below
    // then applies, so unlike the free resize this one does not flip the box.
    double raw = 0;
    switch (handle) {
    case ResizeHandle::top:
        raw = (height - delta.y()) / height;
        break;
    case ResizeHandle::bottom:
        raw = (height + delta.y()) / height;
        break;
    case ResizeHandle::right:
        raw = (width + delta.x()) / width;
        break;
    case ResizeHandle::left:
        raw = (width - delta.x()) / width;
        break;
    case ResizeHandle::topLeft:
    case ResizeHandle::topRight:
    case ResizeHandle::bottomRight:
    case ResizeHandle::bottomLeft: {
        // Project the dragged diagonal onto the box's own diagonal.
        const QPointF a = anchor(handle, r);
        const QPointF o = oppositeAnchor(handle, r);
        // The signs turn both distances positive in the outward direction, whichever corner is
        // held. Dragging the bottom right corner of a 200 x 100 box by (50,0) gives (250 * 200 +
        // 100 * 100) / 50000 = 1.2.
        const double sx = a.x() > o.x() ? 1 : -1;
        const double sy = a.y() > o.y() ? 1 : -1;
        raw =
            (sx * (a.x() + delta.x() - o.x()) * width + sy * (a.y() + delta.y() - o.y()) * height) /
            (width * width + height * height);
        break;
    }
    }
    // std::max would keep a NaN first argument; a broken drag gives the minimum.
    const double scale = raw > minimumScale ? raw : minimumScale;
    const double w = width * scale;
    const double h = height * scale;
    const QPointF mid = r.center();
    // Corner handles pin the opposite corner. Edge handles pin the opposite edge and share the
    // growth on the other axis equally about the centre: scaling a 200 x 100 box at the origin by
    // 1.25 from the right gives 250 x 125 with its top at -12.5.
    switch (handle) {
    case ResizeHandle::topLeft:
        return QRectF(r.right() - w, r.bottom() - h, w, h);
    case ResizeHandle::top:
        return QRectF(mid.x() - w / 2, r.bottom() - h, w, h);
    case ResizeHandle::topRight:
        return QRectF(r.left(), r.bottom() - h, w, h);
    case ResizeHandle::right:
        return QRectF(r.left(), mid.y() - h / 2, w, h);
    case ResizeHandle::bottomRight:
        return QRectF(r.left(), r.top(), w, h);
    case ResizeHandle::bottom:
        return QRectF(mid.x() - w / 2, r.top(), w, h);
    case ResizeHandle::bottomLeft:
        return QRectF(r.right() - w, r.top(), w, h);
    case ResizeHandle::left:
        return QRectF(r.right() - w, mid.y() - h / 2, w, h);
    }
    return r;
}

} // namespace quibbet::AnnotationGeometry
