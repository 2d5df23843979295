#include "geometry/annotation_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using namespace AnnotationGeometry;

void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

Annotation arrow(QPointF start, QPointF end, double strokeWidth = 6,
                 ArrowHeadStyle head = ArrowHeadStyle::filled,
                 ArrowPathStyle path = ArrowPathStyle::straight) {
    return Annotation{.kind = AnnotationKind::arrow,
                      .start = start,
                      .end = end,
                      .strokeWidth = strokeWidth,
                      .arrowPathStyle = path,
                      .arrowHeadStyle = head};
}

TEST(ShapeRect, IsStandardisedWhicheverWayTheDragRuns) {
    expectRect(shapeRect({30, 40}, {10, 5}), {10, 5, 20, 35});
    expectRect(shapeRect({10, 5}, {30, 40}), {10, 5, 20, 35});
}

TEST(Bend, InitialControlSitsRightOfTravelAndMidpointIsOnTheCurve) {
    // Travelling right on screen (y down), "right of travel" is downward.
    expectPoint(initialControl({0, 0}, {100, 0}), {50, 20});
    Annotation a = arrow({0, 0}, {100, 0});
    expectPoint(control(a), {50, 20});
    expectPoint(midpoint(a), {50, 10});
    a.arrowControlPoint = QPointF(40, -60);
    expectPoint(midpoint(a), {45, -30});
    // Dragging the bend handle to the midpoint reproduces the control.
    expectPoint(controlThrough(midpoint(a), a.start, a.end), {40, -60});
}

TEST(ArrowPaths, ZeroLengthArrowHasNoPathsAndBoundsAtItsStart) {
    const Annotation a = arrow({12, 34}, {12, 34});
    const ArrowPaths p = paths(a);
    EXPECT_TRUE(p.shaft.isEmpty());
    EXPECT_TRUE(p.head.isEmpty());
    const QRectF bounds = paintedBounds(a);
    EXPECT_EQ(bounds.topLeft(), QPointF(12, 34));
    EXPECT_EQ(bounds.size(), QSizeF(0, 0));
    EXPECT_FALSE(hits({12, 34}, a, 10));
}

TEST(ArrowPaths, HeadSizes) {
    struct Case {
        ArrowHeadStyle style;
        double length, stroke, headLength, halfWidth;
    };
    const Case cases[] = {
        {ArrowHeadStyle::filled, 10, 2, 5.5, 10}, // short arrow: head is 0.55 of it
        {ArrowHeadStyle::filled, 100, 6, 18, 14.4}, {ArrowHeadStyle::open, 100, 5, 15, 9},
        {ArrowHeadStyle::open, 10, 5, 5.5, 3.5}, // open width limited by length
        {ArrowHeadStyle::open, 100, 1, 12, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " stroke " << c.stroke);
        EXPECT_DOUBLE_EQ(headLength(c.length, c.stroke), c.headLength);
        EXPECT_DOUBLE_EQ(headHalfWidth(c.style, c.length, c.stroke), c.halfWidth);

        // The head path puts the tip at the end and the wings at the base.
        const ArrowPaths p = paths(arrow({0, 0}, {c.length, 0}, c.stroke, c.style));
        expectRect(p.head.boundingRect(),
                   {c.length - c.headLength, -c.halfWidth, c.headLength, 2 * c.halfWidth});
    }
}

TEST(ArrowPaths, FilledShaftStopsAtTheHeadOpenShaftRunsToTheTip) {
    const ArrowPaths filled = paths(arrow({0, 0}, {100, 0}, 6, ArrowHeadStyle::filled));
    expectPoint(filled.shaft.currentPosition(), {82, 0});
    EXPECT_EQ(filled.head.elementCount(), 4); // closed triangle

    const ArrowPaths open = paths(arrow({0, 0}, {100, 0}, 6, ArrowHeadStyle::open));
    expectPoint(open.shaft.currentPosition(), {100, 0});
    EXPECT_EQ(open.head.elementCount(), 3);
    expectPoint(open.head.elementAt(1), {100, 0});
}

TEST(ArrowPaths, QuadraticHeadFollowsTheLastTangent) {
    Annotation a = arrow({0, 0}, {100, 0}, 2, ArrowHeadStyle::open, ArrowPathStyle::quadratic);
    a.arrowControlPoint = QPointF(100, -100); // the curve arrives straight down
    const ArrowPaths p = paths(a);
    expectPoint(p.shaft.currentPosition(), {100, 0});
    // The head points straight down: its base lies 12 above the tip.
    expectPoint(p.head.elementAt(0), {94, -12});
    expectPoint(p.head.elementAt(2), {106, -12});

    // A control on the tip gives no tangent: the head points from start to end.
    a.arrowControlPoint = QPointF(100, 0);
    const ArrowPaths degenerate = paths(a);
    expectPoint(degenerate.head.elementAt(0), {88, 6});
    expectPoint(degenerate.head.elementAt(2), {88, -6});
}

TEST(PaintedBounds, ByKind) {
    struct Case {
        const char* name;
        Annotation annotation;
        QRectF expected;
    };
    const Case cases[] = {
        {"line grows by half the stroke",
         Annotation{
             .kind = AnnotationKind::line, .start = {50, 10}, .end = {10, 30}, .strokeWidth = 4},
         {8, 8, 44, 24}},
        {"square is standardised first",
         Annotation{.kind = AnnotationKind::square, .rect = {100, 100, -40, -20}, .strokeWidth = 6},
         {57, 77, 46, 26}},
        {"circle",
         Annotation{.kind = AnnotationKind::circle, .rect = {0, 0, 10, 10}, .strokeWidth = 2},
         {-1, -1, 12, 12}},
        {"blur keeps its box",
         Annotation{.kind = AnnotationKind::blur, .rect = {5, 5, -5, 10}, .strokeWidth = 6},
         {0, 5, 5, 10}},
        {"sticker without sticker data keeps its box",
         Annotation{.kind = AnnotationKind::sticker, .rect = {1, 2, 3, 4}},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(paintedBounds(c.annotation), c.expected);
    }
}

TEST(PaintedBounds, ArrowCoversRoundCappedShaftAndHead) {
    // Shaft from (0,0) to (82,0) with a round cap of radius 3; the head spans
    // y ±14.4 from x 82 to 100.
    expectRect(paintedBounds(arrow({0, 0}, {100, 0}, 6)), {-3, -14.4, 103, 28.8}, 0.05);
    // An open head is stroked: its wings grow by half the stroke.
    const QRectF open = paintedBounds(arrow({0, 0}, {100, 0}, 6, ArrowHeadStyle::open));
    EXPECT_NEAR(open.right(), 103, 0.05);
    EXPECT_NEAR(open.top(), -(10.8 + 3), 0.05);
}

TEST(ArrowHitTest, ToleranceWidensTheShaftAndTheHeadIsSolid) {
    const Annotation filled = arrow({0, 0}, {100, 0}, 2);
    struct Case {
        QPointF point;
        double tolerance;
        bool hit;
    };
    const Case cases[] = {
        {{40, 0}, 0, true},    {{40, 4.9}, 5, true},
        {{40, 5.1}, 5, false}, {{-4.9, 0}, 5, true}, // round cap
        {{95, 2}, 0, true},                          // inside the filled triangle
        {{40, 30}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.point.x() << "," << c.point.y() << " t " << c.tolerance);
        EXPECT_EQ(hits(c.point, filled, c.tolerance), c.hit);
    }

    // An open chevron is hit on its strokes only, not between its wings.
    const Annotation open = arrow({0, 0}, {100, 0}, 2, ArrowHeadStyle::open);
    EXPECT_TRUE(hits({94, 3}, open, 1));
    EXPECT_FALSE(hits({97, 5}, open, 0.5));
}

TEST(ChangingEndpoint, StraightArrowWithoutBendStaysWithoutOne) {
    const Annotation a = arrow({0, 0}, {100, 0});
    const Annotation moved = changingEndpoint(a, {10, 10}, {50, 50});
    EXPECT_EQ(moved.start, QPointF(10, 10));
    EXPECT_EQ(moved.end, QPointF(50, 50));
    EXPECT_FALSE(moved.arrowControlPoint.has_value());
    expectRect(moved.rect, paintedBounds(moved));
}

TEST(ChangingEndpoint, BendFollowsTheSegment) {
    Annotation a = arrow({0, 0}, {100, 0}, 6, ArrowHeadStyle::open, ArrowPathStyle::quadratic);
    a.arrowControlPoint = QPointF(30, 40);

    // Moving both ends by the same offset moves the control by it.
    expectPoint(*changingEndpoint(a, {15, -5}, {115, -5}).arrowControlPoint, {45, 35});
    // Turning the segment by 90 degrees turns the bend with it.
    expectPoint(*changingEndpoint(a, {0, 0}, {0, 100}).arrowControlPoint, {-40, 30});
    // Doubling its length doubles the offsets.
    expectPoint(*changingEndpoint(a, {0, 0}, {200, 0}).arrowControlPoint, {60, 80});

    // A quadratic arrow without a stored bend gets one, the default bend
    // carried over.
    a.arrowControlPoint.reset();
    expectPoint(*changingEndpoint(a, {0, 0}, {0, 100}).arrowControlPoint,
                initialControl({0, 0}, {0, 100}));

    // From a degenerate segment the bend starts afresh.
    const Annotation point =
        arrow({5, 5}, {5, 5}, 6, ArrowHeadStyle::open, ArrowPathStyle::quadratic);
    expectPoint(*changingEndpoint(point, {0, 0}, {100, 0}).arrowControlPoint, {50, 20});
}

TEST(ResizeFree, MovesOwnedEdgesAndKeepsSidesAtLeast16) {
    struct Case {
        ResizeHandle handle;
        QPointF delta;
        QRectF expected;
    };
    const QRectF r(100, 100, 40, 60);
    const Case cases[] = {
        {ResizeHandle::topLeft, {10, 20}, {110, 120, 30, 40}},
        {ResizeHandle::top, {10, 20}, {100, 120, 40, 40}},
        {ResizeHandle::topRight, {10, 20}, {100, 120, 50, 40}},
        {ResizeHandle::right, {10, 20}, {100, 100, 50, 60}},
        {ResizeHandle::bottomRight, {10, 20}, {100, 100, 50, 80}},
        {ResizeHandle::bottom, {10, 20}, {100, 100, 40, 80}},
        {ResizeHandle::bottomLeft, {10, 20}, {110, 100, 30, 80}},
        {ResizeHandle::left, {10, 20}, {110, 100, 30, 60}},
        // Width 10 is raised to 16 without correcting the origin: the right edge moves.
        {ResizeHandle::left, {30, 0}, {130, 100, 16, 60}},
        // Across the opposite edge by more than 16: the size turns negative.
        {ResizeHandle::right, {-80, 0}, {100, 100, -40, 60}},
        {ResizeHandle::right, {-50, 0}, {100, 100, 16, 60}},
        {ResizeHandle::bottom, {0, -50}, {100, 100, 40, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << static_cast<int>(c.handle) << " delta "
                                        << c.delta.x() << "," << c.delta.y());
        expectRect(resized(r, c.handle, c.delta), c.expected);
    }
}

TEST(ResizeProportional, KeepsShapeAndOppositeAnchor) {
    struct Case {
        QRectF rect;
        ResizeHandle handle;
        QPointF delta;
        QRectF expected;
    };
    const Case cases[] = {
        // Projection of the dragged diagonal: (150*100 + 50*50) / (100² + 50²) = 1.4.
        {{0, 0, 100, 50}, ResizeHandle::bottomRight, {50, 0}, {0, 0, 140, 70}},
        {{0, 0, 100, 50}, ResizeHandle::topLeft, {-50, 0}, {-40, -20, 140, 70}},
        {{0, 0, 100, 50}, ResizeHandle::topRight, {0, -25}, {0, -5, 110, 55}},
        {{0, 0, 100, 50}, ResizeHandle::bottomLeft, {-100, 0}, {-80, 0, 180, 90}},
        // Edge handles keep the perpendicular centre line.
        {{0, 0, 100, 50}, ResizeHandle::right, {100, 0}, {0, -25, 200, 100}},
        {{0, 0, 100, 50}, ResizeHandle::top, {0, -50}, {-50, -50, 200, 100}},
        {{0, 0, 100, 50}, ResizeHandle::left, {50, 0}, {50, 12.5, 50, 25}},
        {{0, 0, 100, 50}, ResizeHandle::bottom, {0, 50}, {-50, 0, 200, 100}},
        // Shrinking stops when the shorter side reaches 16.
        {{0, 0, 100, 50}, ResizeHandle::bottomRight, {-1000, -1000}, {0, 0, 32, 16}},
        // A box with a side below 16 can only grow.
        {{0, 0, 10, 50}, ResizeHandle::bottomRight, {-5, -5}, {0, 0, 10, 50}},
        {{0, 0, 10, 50}, ResizeHandle::right, {10, 0}, {0, -25, 20, 100}},
        // A negative rectangle is standardised first.
        {{100, 50, -100, -50}, ResizeHandle::bottomRight, {50, 0}, {0, 0, 140, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << static_cast<int>(c.handle) << " delta "
                                        << c.delta.x() << "," << c.delta.y());
        expectRect(resized(c.rect, c.handle, c.delta, 2.0), c.expected);
    }
}

TEST(ResizeProportional, FallsBackToFreeResizeOrMinimum) {
    // An empty box or an unusable ratio takes the free resize of the rectangle as passed.
    for (double ratio : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        expectRect(resized({0, 0, 100, 50}, ResizeHandle::right, {10, 0}, ratio), {0, 0, 110, 50});
    }
    expectRect(resized({0, 0, 0, 50}, ResizeHandle::right, {30, 5}, 1), {0, 0, 30, 50});
    // A drag that yields no number scales to the minimum.
    expectRect(resized({0, 0, 100, 50}, ResizeHandle::right, {std::nan(""), 0}, 2),
               {0, 17, 32, 16});
}

TEST(ResizeHandleAnchors, CornersAndOppositesForEveryHandle) {
    const QRectF r(10, 20, 100, 50);
    struct Case {
        ResizeHandle handle;
        bool corner;
        QPointF anchorPoint, opposite;
    };
    const Case cases[] = {
        {ResizeHandle::topLeft, true, {10, 20}, {110, 70}},
        {ResizeHandle::top, false, {60, 20}, {60, 70}},
        {ResizeHandle::topRight, true, {110, 20}, {10, 70}},
        {ResizeHandle::right, false, {110, 45}, {10, 45}},
        {ResizeHandle::bottomRight, true, {110, 70}, {10, 20}},
        {ResizeHandle::bottom, false, {60, 70}, {60, 20}},
        {ResizeHandle::bottomLeft, true, {10, 70}, {110, 20}},
        {ResizeHandle::left, false, {10, 45}, {110, 45}},
    };
    ASSERT_EQ(std::size(cases), ResizeHandles::allCases.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(ResizeHandles::allCases[i], c.handle);
        EXPECT_EQ(isCorner(c.handle), c.corner);
        expectPoint(anchor(c.handle, r), c.anchorPoint);
        expectPoint(oppositeAnchor(c.handle, r), c.opposite);
    }
}

} // namespace
} // namespace quibbet
