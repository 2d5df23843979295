/*
 * Turns the points, segments and boxes of pen, highlighter and step marks into paths and
 * rectangles, in whatever coordinates the caller passes. Points kept by appendPenPoint become a
 * curve in penPath, which hands each consecutive pair and its two neighbours to
 * catmullRomControls. mappedPoints stretches the same points onto another box, one axis at a time.
 * No state is held between calls, and only appendPenPoint changes its argument.
 */
#include "geometry/mark_paths.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace quibbet::AnnotationGeometry {

namespace {

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The Bézier control points of the centripetal (alpha 1/2) Catmull-Rom piece
// from p1 to p2 with neighbours p0 and p3, after Yuksel, Schaefer and Keyser.
// dij is the square root of the distance from pi to pj; a zero neighbour
// distance leaves the piece's end tangent flat.
std::pair<QPointF, QPointF> catmullRomControls(QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    const double d1 = std::sqrt(distance(p0, p1));
    const double d2 = std::sqrt(distance(p1, p2));
    const double d3 = std::sqrt(distance(p2, p3));
    QPointF c1 = p1;
    QPointF c2 = p2;
    if (d1 > 0 && d2 > 0) {
        // With even spacing, d1 = d2 = 1, this reduces to p1 + (p2 - p0) / 6. The guard above
        // keeps the divisor from being zero; c1 then stays on p1.
        c1 = (d1 * d1 * p2 - d2 * d2 * p0 + (2 * d1 * d1 + 3 * d1 * d2 + d2 * d2) * p1) /
             (3 * d1 * (d1 + d2));
    }
    if (d3 > 0 && d2 > 0) {
        c2 = (d3 * d3 * p1 - d2 * d2 * p3 + (2 * d3 * d3 + 3 * d3 * d2 + d2 * d2) * p2) /
             (3 * d3 * (d3 + d2));
    }
    return {c1, c2};
}

double mapped(double value, double fromStart, double fromLength, double toStart, double toLength) {
    if (fromLength == 0) {
        return toStart + toLength / 2;
    }
    // Signed lengths mirror: 15 in a span from 10 of length 20 is a quarter along, so it lands at
    // 90 in a span from 100 of length -40.
    return toStart + (value - fromStart) / fromLength * toLength;
}

} // namespace

QPainterPath penPath(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front());
    if (points.size() == 1) {
        return path;
    }
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        // Past the ends the stroke goes on straight: mirrored neighbours.
        const QPointF p0 = i > 0 ? points[i - 1] : 2 * p1 - p2;
        const QPointF p3 = i + 2 < n ? points[i + 2] : 2 * p2 - p1;
        const auto [c1, c2] = catmullRomControls(p0, p1, p2, p3);
        path.cubicTo(c1, c2, p2);
    }
    return path;
}

bool appendPenPoint(std::vector<QPointF>& points, QPointF point, double spacing) {
    // A NaN distance compares false with the spacing below, so without this test such a point
    // would be kept and spoil the curve.
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
        return false;
    }
    if (!points.empty() && distance(points.back(), point) < spacing) {
        return false;
    }
    points.push_back(point);
    return true;
}

QPainterPath highlighterBand(const Annotation& highlighter) {
    QPainterPath band;
    const QPointF d = highlighter.end - highlighter.start;
    const double length = std::hypot(d.x(), d.y());
    // Written as a negation so that a NaN length also gives the empty band, and the division below
    // never sees zero.
    if (!(length > 1e-6)) {
        return band;
    }
    // Half the stroke width, perpendicular to the segment: from (0, 0) to (10, 0) at width 4 it is
    // (0, 2), giving corners at y = 2 and y = -2.
    const QPointF across = QPointF(-d.y(), d.x()) / length * (highlighter.strokeWidth / 2);
    band.moveTo(highlighter.start + across);
    band.lineTo(highlighter.end + across);
    band.lineTo(highlighter.end - across);
    band.lineTo(highlighter.start - across);
    band.closeSubpath();
    band.setFillRule(Qt::WindingFill);
    return band;
}

QRectF stepCircle(const Annotation& step) {
    // Normalized first, since a box with a negative size would otherwise give a negative side.
    const QRectF box = step.rect.normalized();
    const double side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

std::vector<QPointF> mappedPoints(const std::vector<QPointF>& points, const QRectF& from,
                                  const QRectF& to) {
    std::vector<QPointF> result;
    result.reserve(points.size());
    for (const QPointF p : points) {
        result.emplace_back(mapped(p.x(), from.x(), from.width(), to.x(), to.width()),
                            mapped(p.y(), from.y(), from.height(), to.y(), to.height()));
    }
    return result;
}

} // namespace quibbet::AnnotationGeometry
