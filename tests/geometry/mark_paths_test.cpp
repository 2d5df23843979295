/*
 * Checks where pen, highlighter and step marks are painted, how they change when moved, scaled or
 * resized, and where a point hits them. The marks are built by hand as Annotation values and
 * handed straight to the geometry functions, and the expected rectangles follow from their points
 * and stroke width. A pen's stored rect is filled from paintedBounds() before the pen is resized
 * or hit tested, because setting the points alone leaves it unset.
 */
#include "geometry/mark_paths.h"

#include "geometry/annotation_geometry.h"
#include "geometry/annotation_transforms.h"
#include "geometry/canvas_hit_test.h"
#include "stickers/sticker_catalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using namespace AnnotationGeometry;

void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// The on-curve points of a path: where each element ends.
std::vector<QPointF> onCurvePoints(const QPainterPath& path) {
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A curve takes up three elements: its first control point as the CurveToElement, then two
        // data elements for the second control point and the end. The data elements match neither
        // type here, so each curve adds one point. Straight line elements are passed over as well,
        // so a path with lines would come out short.
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::CurveToElement) {
            // A curve's end is the second data element after it.
            const QPainterPath::Element end =
                e.type == QPainterPath::CurveToElement ? path.elementAt(i + 2) : e;
            points.emplace_back(end.x, end.y);
        }
    }
    return points;
}

TEST(PenPath, PassesThroughEveryPointWithoutOvershootingASharpTurn) {
    // The gaps between neighbours run from about 101 down to 1; such uneven spacing is what tempts
    // a smooth curve to swing wide.
    const std::vector<QPointF> points{{0, 0}, {100, 0}, {101, 40}, {0, 40}, {0, 41}};
    const QPainterPath path = penPath(points);
    const std::vector<QPointF> ends = onCurvePoints(path);
    // The loop indexes both lists with the same i, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(ends.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        expectPoint(ends[i], points[i]);
    }
    // Centripetal: the tight corner at (100, 0)-(101, 40) stays close to
    // the points instead of looping out.
    const QRectF bounds = path.boundingRect();
    // The points span 0 to 101 across and 0 to 41 down, so the curve may stray less than 10 beyond
    // them on these sides.
    EXPECT_LT(bounds.right(), 110);
    EXPECT_GT(bounds.top(), -10);
    EXPECT_LT(bounds.bottom(), 50);
}

TEST(PenPath, OneOrNoPoints) {
    EXPECT_TRUE(penPath({}).isEmpty());
    // QPainterPath::isEmpty() is also true for a path holding just a move, so the single point is
    // checked by counting elements.
    const QPainterPath dot = penPath({{3, 4}});
    EXPECT_EQ(dot.elementCount(), 1);
    const Annotation pen{.kind = AnnotationKind::pen, .strokeWidth = 6, .points = {{3, 4}}};
    // Half the width of 6 on each side of (3, 4) gives a box from (0, 1) to (6, 7).
    EXPECT_EQ(paintedBounds(pen), QRectF(0, 1, 6, 6));
}

TEST(PenPoints, CloserThanTheSpacingAreDropped) {
    std::vector<QPointF> points;
    EXPECT_TRUE(appendPenPoint(points, {0, 0}, 1.5));
    EXPECT_FALSE(appendPenPoint(points, {1, 1}, 1.5)); // 1.41 away
    // Exactly the spacing is far enough. The distance is taken from the last kept point, (0, 0);
    // from the dropped (1, 1) it would be about 1.12 and this point would be lost.
    EXPECT_TRUE(appendPenPoint(points, {1.5, 0}, 1.5));
    // Every comparison with NaN is false, so a plain "closer than" test would let this point in.
    EXPECT_FALSE(appendPenPoint(points, {NAN, 9}, 1.5));
    EXPECT_EQ(points, (std::vector<QPointF>{{0, 0}, {1.5, 0}}));
}

TEST(HighlighterBand, IsOneFlatEndedRectangleAroundTheSegment) {
    const Annotation band{
        .kind = AnnotationKind::highlighter, .start = {10, 20}, .end = {10, 60}, .strokeWidth = 10};
    const QPainterPath path = highlighterBand(band);
    // Half the width of 10 goes to each side of x = 10, and the flat ends add nothing beyond y =
    // 20 and y = 60.
    EXPECT_EQ(path.boundingRect(), QRectF(5, 20, 10, 40));
    EXPECT_EQ(paintedBounds(band), QRectF(5, 20, 10, 40));
    // One closed polygon: four corners and the closing point.
    EXPECT_EQ(path.toFillPolygons().size(), 1);
    // With no length there is no direction to lay a band along: the path is empty and the painted
    // bounds shrink to the point itself.
    const Annotation dot{.kind = AnnotationKind::highlighter, .start = {3, 4}, .end = {3, 4}};
    EXPECT_TRUE(highlighterBand(dot).isEmpty());
    EXPECT_EQ(paintedBounds(dot), QRectF(3, 4, 0, 0));
}

TEST(Steps, AreRoundInTheMiddleOfTheirBox) {
    const Annotation step{.kind = AnnotationKind::step, .rect = {10, 10, 40, -30}};
    // The height of -30 is normalized first, giving a box from y = -20 to 10. The circle's
    // diameter is the shorter side, 30, and centring it in the width of 40 puts its left edge at
    // 10 + 5.
    EXPECT_EQ(stepCircle(step), QRectF(15, -20, 30, 30));
    // The bounds are the whole normalized box, wider than the circle.
    EXPECT_EQ(paintedBounds(step), QRectF(10, -20, 40, 30));
}

TEST(PenResize, StretchesThePointsWithTheBoxAndKeepsTheWidth) {
    Annotation pen{
        .kind = AnnotationKind::pen, .strokeWidth = 4, .points = {{10, 10}, {30, 10}, {30, 20}}};
    pen.rect = paintedBounds(pen);
    // Dragged 20 wider by its right edge: the painted box follows the
    // handle, the left end stays, and the stroke keeps its width.
    const QRectF wider(pen.rect.left(), pen.rect.top(), pen.rect.width() + 20, pen.rect.height());
    const Annotation stretched = resizedPen(pen, wider);
    ASSERT_EQ(stretched.points.size(), 3u);
    // The painted box reaches half a stroke width outside the points. Stretching it as a whole
    // would scale that margin too and push this end to the right.
    expectPoint(stretched.points[0], pen.points[0]);
    // Widening by 20 takes x = 30 to somewhere near 50; the loose limit leaves room for the
    // curve's bulge.
    EXPECT_GT(stretched.points[1].x(), 45);
    EXPECT_EQ(stretched.points[1].y(), 10);
    EXPECT_EQ(stretched.strokeWidth, 4);
    EXPECT_EQ(stretched.rect, paintedBounds(stretched));
    EXPECT_NEAR(stretched.rect.left(), wider.left(), 1e-9);
    // The curve bends a little differently once stretched: within a pixel.
    EXPECT_NEAR(stretched.rect.right(), wider.right(), 1);
    EXPECT_NEAR(stretched.rect.height(), wider.height(), 1);
    // A box of no height maps onto the middle of the new one.
    EXPECT_EQ(mappedPoints({{1, 5}}, QRectF(0, 5, 2, 0), QRectF(0, 0, 4, 10)),
              (std::vector<QPointF>{{2, 5}}));
}

TEST(MarkTransforms, MovingAndScalingTakeThePenPointsAlong) {
    const Annotation pen{.kind = AnnotationKind::pen,
                         .rect = {0, 0, 10, 10},
                         .strokeWidth = 2,
                         .points = {{1, 2}, {3, 4}}};
    EXPECT_EQ(translated(pen, {5, -1}).points, (std::vector<QPointF>{{6, 1}, {8, 3}}));
    const Annotation big = scaled(pen, 2);
    EXPECT_EQ(big.points, (std::vector<QPointF>{{2, 4}, {6, 8}}));
    // Scaling multiplies the stroke width, whereas resizing a pen keeps it.
    EXPECT_EQ(big.strokeWidth, 4);
    const Annotation step{.kind = AnnotationKind::step, .rect = {10, 10, 20, 20}, .stepNumber = 3};
    // Scaling is about the origin, so the position doubles along with the size.
    EXPECT_EQ(scaled(step, 2).rect, QRectF(20, 20, 40, 40));
    EXPECT_EQ(scaled(step, 2).stepNumber, 3);
}

// At scale 1 with the canvas at the view's origin, view and canvas points agree.
CanvasViewport unitViewport() {
    CanvasViewport viewport;
    // The view is 40 larger than the canvas each way, so the canvas fits without shrinking.
    viewport.setBounds({0, 0, 440, 340});
    viewport.refresh(CanvasExtent{{400, 300}, {}}, false);
    return viewport;
}

TEST(MarkHitTest, EachKindIsHitWhereItIsDrawn) {
    const CanvasViewport viewport = unitViewport();
    // The distances in the table below count as view pixels only at this scale.
    ASSERT_EQ(viewport.displayScale(), 1);
    // The circle has its centre at (120, 120) and a radius of 20: (120, 142.5) is 2.5 outside it
    // and still hits, while (102, 102) is about 5.5 outside and misses.
    const Annotation step{.kind = AnnotationKind::step, .rect = {100, 100, 40, 40}};
    // The band covers y from 190 to 210, so 211 is within reach and 215 is not; past the end at x
    // = 300, 2 more hits and 10 more misses.
    const Annotation band{.kind = AnnotationKind::highlighter,
                          .start = {100, 200},
                          .end = {300, 200},
                          .strokeWidth = 20};
    // (55, 58) lies about 8 from the stroke's centre line, some 6 beyond its edge, and still hits:
    // a thin pen stroke gets more reach than the step or the band. (60, 80) is 30 from both arms.
    Annotation pen{
        .kind = AnnotationKind::pen, .strokeWidth = 4, .points = {{50, 50}, {90, 50}, {90, 90}}};
    pen.rect = paintedBounds(pen);
    const struct {
        const char* what;
        const Annotation& annotation;
        QPointF point;
        bool hit;
    } cases[] = {
        {"step centre", step, {120, 120}, true},
        {"step just outside its circle", step, {120, 142.5}, true},
        {"step box corner, outside the circle", step, {102, 102}, false},
        {"band middle, near its side", band, {200, 211}, true},
        {"band beyond its side", band, {200, 215}, false},
        {"band just past its flat end", band, {302, 209}, true},
        {"band well past its end", band, {310, 200}, false},
        {"pen on the stroke", pen, {70, 50}, true},
        {"pen within the reach", pen, {55, 58}, true},
        {"pen inside the bend, away from the stroke", pen, {60, 80}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table holds canvas points, but the hit test takes view points.
        const QPointF view = viewport.viewPoint(c.point);
        EXPECT_EQ(CanvasHitTest::hits(c.annotation, view, viewport, StickerCatalog::shared()),
                  c.hit);
    }
}

} // namespace
} // namespace quibbet
