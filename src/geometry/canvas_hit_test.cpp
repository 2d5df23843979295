/*
 * Decides what lies under a pointer given in view points. The list is searched from its end, and a
 * test chosen by kind answers for each annotation until one is hit. Aiming slack is set in view
 * points so that it feels the same at different zooms; tests done in canvas pixels divide it by
 * the display scale first. Resize handles are found separately, by distance from the eight anchors
 * of a view rectangle.
 */
#include "geometry/canvas_hit_test.h"

#include "geometry/annotation_geometry.h"
#include "geometry/mark_paths.h"
#include "geometry/sticker_note_geometry.h"
#include "stickers/sticker_catalog.h"

#include <algorithm>
#include <cmath>

namespace quibbet::CanvasHitTest {

namespace {

using namespace AnnotationGeometry;

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool arrowHit(const Annotation& arrow, QPointF point, const CanvasViewport& viewport) {
    const std::optional<QPointF> p = viewport.viewToImage(point);
    if (!p) {
        return false;
    }
    // The scale turns canvas pixels into view points, so dividing by it turns the slack into
    // canvas pixels. At 0.5 with a stroke of 4, the tolerance is max(20, 4 + 8) = 20, which is 10
    // points on screen.
    const double s = viewport.displayScale();
    const double tolerance =
        std::max(segmentHitMinimum / s, arrow.strokeWidth + segmentHitExtra / s);
    // Stroking paths is the costly part of a hit test; most arrows are far
    // from the pointer. Everything the arrow can hit lies within the box of its
    // endpoints (and bend) grown by the head's reach and half the tested stroke.
    const double length = distance(arrow.start, arrow.end);
    // This must not fall below what the exact test can reach, or real hits would be lost; too
    // large a value only costs time. A filled arrow 100 long with stroke 4 and tolerance 20 gets
    // 12 + 10 + 20 = 42.
    const double reach = headLength(length, arrow.strokeWidth) +
                         headHalfWidth(arrow.arrowHeadStyle, length, arrow.strokeWidth) +
                         std::max(arrow.strokeWidth, 2 * tolerance) / 2;
    // A quadratic curve stays inside the triangle of its endpoints and control.
    const QPointF bend =
        arrow.arrowPathStyle == ArrowPathStyle::quadratic ? control(arrow) : arrow.start;
    const double left = std::min({arrow.start.x(), arrow.end.x(), bend.x()}) - reach;
    const double right = std::max({arrow.start.x(), arrow.end.x(), bend.x()}) + reach;
    const double top = std::min({arrow.start.y(), arrow.end.y(), bend.y()}) - reach;
    const double bottom = std::max({arrow.start.y(), arrow.end.y(), bend.y()}) + reach;
    if (p->x() < left || p->x() > right || p->y() < top || p->y() > bottom) {
        return false;
    }
    return AnnotationGeometry::hits(*p, arrow, tolerance);
}

// Distance from the pointer to the displayed segment, in view points.
bool lineHit(const Annotation& line, QPointF point, const CanvasViewport& viewport) {
    const QPointF s = viewport.viewPoint(line.start);
    const QPointF e = viewport.viewPoint(line.end);
    const QPointF d = e - s;
    const double squaredLength = QPointF::dotProduct(d, d);
    QPointF nearest = s;
    // A segment of zero length keeps its start as the nearest point, which avoids dividing by
    // zero.
    if (squaredLength > 0) {
        // Clamping holds the projection on the segment, so a pointer beyond an end is measured to
        // that endpoint and the reach is rounded there.
        const double u = std::clamp(QPointF::dotProduct(point - s, d) / squaredLength, 0.0, 1.0);
        nearest = s + u * d;
    }
    // The stroke's full displayed width counts, not half of it. At scale 1 a stroke of 4 reaches
    // 10 and a stroke of 10 reaches 14.
    const double reach =
        std::max(line.strokeWidth * viewport.displayScale() + segmentHitExtra, segmentHitMinimum);
    return distance(point, nearest) <= reach;
}

// The note's height needs a text layout, but its left, width and top are
// stored; a point outside those cannot be on the note.
bool mayBeOnNote(const StickerAnnotationData& sticker, QPointF p) {
    if (sticker.artworkFrame.width() < 0) {
        return true; // padding turns negative: the height could be too
    }
    // The width may be negative, so the two edges are put in order first.
    const double left =
        std::min(sticker.noteOrigin.x(), sticker.noteOrigin.x() + sticker.noteWidth);
    const double right =
        std::max(sticker.noteOrigin.x(), sticker.noteOrigin.x() + sticker.noteWidth);
    // There is no lower limit, since the height is unknown here; noteRect decides the rest.
    return p.x() >= left && p.x() <= right && p.y() >= sticker.noteOrigin.y();
}

bool stickerHit(const StickerAnnotationData& sticker, QPointF point, const CanvasViewport& viewport,
                const StickerCatalog& catalog) {
    const std::optional<QPointF> p = viewport.viewToImage(point);
    if (!p) {
        return false;
    }
    // The asset is looked up only where it decides: artwork missing from the
    // catalogue is never hit, not even on its note.
    if (sticker.textBoxEnabled && mayBeOnNote(sticker, *p) &&
        StickerNoteGeometry::noteRect(sticker).contains(*p)) {
        return catalog.asset(sticker.assetID).has_value();
    }
    const QRectF artwork = StickerNoteGeometry::artworkRect(sticker);
    // QRectF::contains is false for a rectangle without width or height, so the divisions below
    // never see a zero side.
    if (!artwork.contains(*p)) {
        return false;
    }
    const std::optional<StickerAsset> asset = catalog.asset(sticker.assetID);
    // The position is passed as a fraction of the artwork's size. Transparent parts do not count,
    // which lets an annotation beneath them be hit.
    return asset && asset->containsVisibleAlpha((p->x() - artwork.left()) / artwork.width(),
                                                (p->y() - artwork.top()) / artwork.height());
}

// Anywhere inside the circle, or within the slack around it.
bool stepHit(const Annotation& step, QPointF point, const CanvasViewport& viewport) {
    // The circle is mapped to the view before the slack is added, so the slack keeps its size at
    // any zoom.
    const QRectF circle = viewport.imageToView(stepCircle(step));
    return distance(point, circle.center()) <= circle.width() / 2 + rectangleHitSlack;
}

// Inside the band, whose flat ends and sides get the box slack.
bool highlighterHit(const Annotation& band, QPointF point, const CanvasViewport& viewport) {
    const QPointF s = viewport.viewPoint(band.start);
    const QPointF e = viewport.viewPoint(band.end);
    const QPointF d = e - s;
    const double length = std::hypot(d.x(), d.y());
    const double halfWidth = band.strokeWidth * viewport.displayScale() / 2 + rectangleHitSlack;
    // Without a direction there is no band to measure along, so the pointer's distance from the
    // start decides.
    if (!(length > 0)) {
        return distance(point, s) <= halfWidth;
    }
    const QPointF u = d / length;
    // The dot product with the unit direction gives the distance along the band, and the cross
    // product the distance from its axis. For a band from (0,0) to (100,0) in the view, 20 wide at
    // scale 1, the point (102,12) hits: 102 is within 103 and 12 within 13.
    const double along = QPointF::dotProduct(point - s, u);
    const double across = std::abs(u.x() * (point.y() - s.y()) - u.y() * (point.x() - s.x()));
    return along >= -rectangleHitSlack && along <= length + rectangleHitSlack &&
           across <= halfWidth;
}

// Near the stroke, with the reach of a line.
bool penHit(const Annotation& pen, QPointF point, const CanvasViewport& viewport) {
    const std::optional<QPointF> p = viewport.viewToImage(point);
    if (!p) {
        return false;
    }
    const double s = viewport.displayScale();
    // The reach is worked out in view points and divided back into canvas pixels, with a floor
    // that prevents division by zero. A stroke of 4 at scale 2 gives max(12, 10) / 2 = 6.
    const double reach =
        std::max(pen.strokeWidth * s + segmentHitExtra, segmentHitMinimum) / std::max(s, 1e-9);
    // A cheap rejection before the path is stroked. It relies on rect covering the stroke: code
    // that changes the points must update rect as well, or hits outside the old box are lost.
    const QRectF box = pen.rect.normalized().adjusted(-reach, -reach, reach, reach);
    if (!box.contains(*p)) {
        return false;
    }
    if (pen.points.size() == 1) {
        return distance(*p, pen.points.front()) <= reach;
    }
    // Twice the reach as a width puts one reach on each side of the curve.
    return strokeOutline(penPath(pen.points), 2 * reach).contains(*p);
}

bool boxHit(const Annotation& annotation, QPointF point, const CanvasViewport& viewport) {
    const double slack = rectangleHitSlack;
    // The interior counts as well as the edge, so an unfilled square is hit from its middle and a
    // circle also at the corners of its box.
    return viewport.imageToView(annotation.rect.normalized())
        .adjusted(-slack, -slack, slack, slack)
        .contains(point);
}

} // namespace

bool hits(const Annotation& annotation, QPointF point, const CanvasViewport& viewport,
          const StickerCatalog& catalog) {
    switch (annotation.kind) {
    case AnnotationKind::arrow:
        return arrowHit(annotation, point, viewport);
    case AnnotationKind::line:
        return lineHit(annotation, point, viewport);
    case AnnotationKind::sticker:
        // A sticker without its data is tested by its stored rectangle, the same fallback that its
        // painted bounds use.
        if (annotation.sticker) {
            return stickerHit(*annotation.sticker, point, viewport, catalog);
        }
        return boxHit(annotation, point, viewport);
    case AnnotationKind::step:
        return stepHit(annotation, point, viewport);
    case AnnotationKind::highlighter:
        return highlighterHit(annotation, point, viewport);
    case AnnotationKind::pen:
        return penHit(annotation, point, viewport);
    case AnnotationKind::blur:
    case AnnotationKind::text:
    case AnnotationKind::square:
    case AnnotationKind::circle:
        return boxHit(annotation, point, viewport);
    }
    return false;
}

const Annotation* hitTestAnnotation(const std::vector<Annotation>& annotations, QPointF point,
                                    const CanvasViewport& viewport, const StickerCatalog& catalog) {
    // Where annotations overlap, the later one in the list wins. The result points into the vector
    // and becomes invalid once the vector reallocates or that element is removed.
    for (auto it = annotations.rbegin(); it != annotations.rend(); ++it) {
        if (hits(*it, point, viewport, catalog)) {
            return &*it;
        }
    }
    return nullptr;
}

std::array<QPointF, 8> handlePoints(const QRectF& viewRect) {
    std::array<QPointF, 8> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The points follow the order of allCases, which handleAt relies on to turn an index back
        // into a handle.
        points[i] = anchor(ResizeHandles::allCases[i], viewRect);
    }
    return points;
}

std::optional<ResizeHandle> handleAt(QPointF point, const QRectF& viewRect) {
    const std::array<QPointF, 8> points = handlePoints(viewRect);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first handle within reach wins, not the nearest. On a box narrower than 18 points
        // the areas overlap, and the order of allCases decides.
        if (distance(points[i], point) <= handleHitRadius) {
            return ResizeHandles::allCases[i];
        }
    }
    return std::nullopt;
}

bool selectedShapeResizeHandle(const Annotation* selected, QPointF point,
                               const CanvasViewport& viewport) {
    // The null test comes first because the kind is read through the pointer. Kinds other than
    // squares and circles get false even when the pointer is on a corner.
    if (!selected ||
        (selected->kind != AnnotationKind::square && selected->kind != AnnotationKind::circle)) {
        return false;
    }
    return handleAt(point, viewport.imageToView(selected->rect.normalized())).has_value();
}

} // namespace quibbet::CanvasHitTest
