/*
 * Probes annotations, given in canvas pixels, with points given in view coordinates, and checks
 * what is found there. A fixed half-scale viewport ties the two systems together, and a small
 * sticker catalogue written to disk supplies artwork with a transparent gap. The tests go from a
 * single annotation, to the topmost of several, to the resize handles around a rectangle.
 */
#include "geometry/canvas_hit_test.h"

#include "geometry/sticker_note_geometry.h"
#include "stickers/sticker_catalog.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using namespace CanvasHitTest;

// A 2000 x 1600 canvas in a 1040 x 840 view: scale 0.5, canvas pixel p at
// view point 20 + p / 2.
CanvasViewport halfScale() {
    // At half scale the canvas takes 1000 x 800 points, which leaves a margin of 20 on each side
    // of the view. The view points in the tests rely on this margin, so changing either size
    // shifts them.
    CanvasViewport viewport;
    viewport.setBounds({0, 0, 1040, 840});
    viewport.refresh(CanvasExtent{{2000, 1600}, {}}, false);
    return viewport;
}

// A catalogue of one 10 x 10 sticker, "bars": opaque in columns 0-2 and 7-9,
// transparent between, so its visible rect is the whole image.
class StickerFixture {
public:
    // Both files must be on disk before the catalogue is created from the folder, which is why the
    // catalogue sits in an optional and is filled last.
    StickerFixture() {
        QImage image(10, 10, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so without this fill the gap between the bars could
        // turn out opaque.
        image.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y) {
            for (int x : {0, 1, 2, 7, 8, 9}) {
                image.setPixelColor(x, y, Qt::red);
            }
        }
        image.save(dir_.filePath("bars.png"));
        QFile manifest(dir_.filePath("manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(R"({"stickers": [{"id": "bars", "name": "Bars",
            "accessibilityDescription": "Two bars", "filename": "bars.png",
            "width": 10, "height": 10}]})");
        // Closing flushes the buffered text; otherwise the catalogue could read an incomplete
        // manifest.
        manifest.close();
        catalog_.emplace(dir_.path());
    }

    const StickerCatalog& catalog() const { return *catalog_; }

private:
    // Declared before the catalogue so that the folder is removed only after the catalogue has
    // been destroyed.
    QTemporaryDir dir_;
    std::optional<StickerCatalog> catalog_;
};

Annotation square(QRectF rect) {
    return Annotation{.kind = AnnotationKind::square, .rect = rect, .strokeWidth = 4};
}

Annotation segment(AnnotationKind kind, QPointF start, QPointF end) {
    return Annotation{.kind = kind, .start = start, .end = end, .strokeWidth = 4};
}

// The middle of the curve is 400/4 + 800/2 + 400/4 = 600 in y, which shows at view (120, 320). A
// point at y 329 is therefore within reach, while the straight chord at y 220 is 100 points away.
Annotation bentArrow() {
    Annotation a = segment(AnnotationKind::arrow, {0, 400}, {400, 400});
    a.arrowPathStyle = ArrowPathStyle::quadratic;
    a.arrowHeadStyle = ArrowHeadStyle::open;
    a.arrowControlPoint = QPointF(200, 800); // the curve's middle at (200, 600)
    return a;
}

// The note is placed first because the painted bounds include it. Each pixel of the 10 x 10 image
// covers 20 canvas pixels, or 10 view points, so the artwork starts at view x 70 and its gap runs
// from 100 to 140.
Annotation sticker(const QString& assetID) {
    StickerAnnotationData data{.assetID = assetID,
                               .artworkFrame = {100, 100, 200, 200},
                               .textBoxEnabled = true,
                               .notePosition = StickerNotePosition::right,
                               .message = "Hello",
                               .noteWidth = 300,
                               .fontSize = 30};
    StickerNoteGeometry::positionNote(data);
    return Annotation{.kind = AnnotationKind::sticker,
                      .rect = StickerNoteGeometry::paintedBounds(data),
                      .sticker = data};
}

TEST(CanvasHitTest, PerKindWithSlackInViewPoints) {
    const StickerFixture stickers;
    const CanvasViewport viewport = halfScale();
    struct Case {
        const char* name;
        Annotation annotation;
        // In view coordinates, unlike the annotation. The sticker rows spell out 20 + p / 2: 20 +
        // 60 is canvas x 120, image column 1, which is opaque, and 20 + 100 is canvas x 200,
        // column 5, which is transparent.
        QPointF point;
        bool hit;
    };
    // Square (100,100,200,100) shows at (70,70,100,50).
    // Segments from (0,400) to (400,400) show from (20,220) to (220,220); a
    // 4 px stroke is 2 view points, so the slack of 10 view points rules.
    const Case cases[] = {
        {"box inside", square({100, 100, 200, 100}), {120, 95}, true},
        {"box 3 points outside", square({100, 100, 200, 100}), {67, 90}, true},
        {"box beyond the slack", square({100, 100, 200, 100}), {66.9, 90}, false},
        {"negative box standardised", square({300, 200, -200, -100}), {67, 90}, true},
        {"text box",
         Annotation{.kind = AnnotationKind::text, .rect = {100, 100, 200, 100}},
         {172.9, 100},
         true},
        {"line within 10", segment(AnnotationKind::line, {0, 400}, {400, 400}), {100, 230}, true},
        {"line beyond 10",
         segment(AnnotationKind::line, {0, 400}, {400, 400}),
         {100, 230.5},
         false},
        {"line past its end",
         segment(AnnotationKind::line, {0, 400}, {400, 400}),
         {230, 220},
         true},
        {"line further past",
         segment(AnnotationKind::line, {0, 400}, {400, 400}),
         {231, 220},
         false},
        {"point-like line", segment(AnnotationKind::line, {0, 400}, {0, 400}), {26, 228}, true},
        {"arrow within 10",
         segment(AnnotationKind::arrow, {0, 400}, {400, 400}),
         {100, 229.9},
         true},
        {"arrow beyond 10",
         segment(AnnotationKind::arrow, {0, 400}, {400, 400}),
         {100, 230.5},
         false},
        {"bent arrow at its bulge", bentArrow(), {120, 329}, true},
        {"bent arrow on the chord", bentArrow(), {120, 220}, false},
        {"zero-length arrow", segment(AnnotationKind::arrow, {0, 400}, {0, 400}), {20, 220}, false},
        {"sticker on visible pixels", sticker("bars"), {20 + 60, 20 + 100}, true},
        {"sticker between the bars", sticker("bars"), {20 + 100, 20 + 100}, false},
        {"sticker note", sticker("bars"), {20 + 200, 20 + 100}, true},
        {"sticker beside everything", sticker("bars"), {20 + 40, 20 + 100}, false},
        {"missing artwork, on the note", sticker("gone"), {20 + 200, 20 + 100}, false},
        {"missing artwork, on the art", sticker("gone"), {20 + 60, 20 + 100}, false},
    };
    // Boxes get 3 points of slack and segments 10. The point-like line shows at (20, 220), and
    // (26, 228) lies exactly 10 away (6 and 8), so the limit itself still counts as a hit. An
    // arrow of zero length has nothing to hit, even at its own position, and a sticker whose
    // artwork is not in the catalogue cannot be hit on its note either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hits(c.annotation, c.point, viewport, stickers.catalog()), c.hit);
    }
}

TEST(CanvasHitTest, WideStrokesWidenTheArrowReach) {
    const StickerFixture stickers;
    const CanvasViewport viewport = halfScale();
    // 40 px wide at scale 0.5: tolerance 40 + 8 px, stroke tested 96 px = 24 points each side.
    Annotation wide = segment(AnnotationKind::arrow, {0, 400}, {400, 400});
    // The arrow runs along view y 220, so a reach of 24 points ends at 244, between the two
    // probes. The 10 points that apply to thin strokes would end at 230 and miss both.
    wide.strokeWidth = 40;
    EXPECT_TRUE(hits(wide, {100, 243.9}, viewport, stickers.catalog()));
    EXPECT_FALSE(hits(wide, {100, 244.5}, viewport, stickers.catalog()));
}

TEST(CanvasHitTest, LaterAnnotationWins) {
    const StickerFixture stickers;
    const CanvasViewport viewport = halfScale();
    // The squares show at (70, 70, 100, 50) and (95, 80, 100, 50). The point (120, 95) lies in
    // both, while (75, 75) is in the first and well outside the slack of the second.
    std::vector<Annotation> annotations{square({100, 100, 200, 100}), square({150, 120, 200, 100})};
    const Annotation* top = hitTestAnnotation(annotations, {120, 95}, viewport, stickers.catalog());
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->id, annotations[1].id);
    // Where only the earlier one lies, it is found.
    EXPECT_EQ(hitTestAnnotation(annotations, {75, 75}, viewport, stickers.catalog())->id,
              annotations[0].id);
    // This point is on the canvas but far from both squares; like the empty list below, it gives
    // null.
    EXPECT_EQ(hitTestAnnotation(annotations, {900, 700}, viewport, stickers.catalog()), nullptr);
    EXPECT_EQ(hitTestAnnotation({}, {120, 95}, viewport, stickers.catalog()), nullptr);
}

TEST(CanvasHitTest, WithoutACanvasOnlyBoxesAndLinesRemain) {
    const StickerFixture stickers;
    // Only the bounds are set and refresh is not called, so the viewport has no canvas. The arrow
    // and the sticker are then refused, although both points would lie on them if view and canvas
    // coordinates were the same.
    CanvasViewport none;
    none.setBounds({0, 0, 800, 600});
    EXPECT_FALSE(
        hits(segment(AnnotationKind::arrow, {0, 0}, {100, 0}), {50, 0}, none, stickers.catalog()));
    EXPECT_FALSE(hits(sticker("bars"), {150, 150}, none, stickers.catalog()));
}

TEST(HandleSearch, FirstHandleWithinNinePoints) {
    const QRectF r(0, 0, 100, 50);
    // Runs clockwise from the top left corner, which is also the order in which handleAt tries the
    // handles.
    const std::array<QPointF, 8> expected{QPointF(0, 0),    QPointF(50, 0),   QPointF(100, 0),
                                          QPointF(100, 25), QPointF(100, 50), QPointF(50, 50),
                                          QPointF(0, 50),   QPointF(0, 25)};
    EXPECT_EQ(handlePoints(r), expected);

    struct Case {
        QRectF rect;
        QPointF point;
        std::optional<ResizeHandle> handle;
    };
    const Case cases[] = {
        {r, {3, 4}, ResizeHandle::topLeft},
        {r, {50, 9}, ResizeHandle::top},
        {r, {50, 9.1}, std::nullopt},
        {r, {108, 27}, ResizeHandle::right},
        {r, {108, 30}, std::nullopt},
        {r, {50, 25}, std::nullopt},
        // In a tiny box several handles are in reach; search order decides.
        {{0, 0, 10, 10}, {5, 5}, ResizeHandle::topLeft},
        {{0, 0, 10, 10}, {10, 10}, ResizeHandle::right},
    };
    // Distance is measured in a straight line: (108, 27) is about 8.2 from the right handle at
    // (100, 25), and (108, 30) about 9.4. In the tiny box (10, 10) lies exactly on the bottom
    // right corner, yet the right handle at (10, 5) is tried earlier and is only 5 away, so it
    // wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(handleAt(c.point, c.rect), c.handle);
    }
}

// The point (72, 72) is about 2.8 from the top left handle, whereas (120, 95) is the centre, 25
// points from the nearest one. The circle is probed at the corner of its box, so its handles sit
// on the rectangle and not on the curve.
TEST(HandleSearch, OnlyRectanglesAndEllipsesOfferAltResize) {
    const CanvasViewport viewport = halfScale();
    Annotation shape = square({100, 100, 200, 100}); // view (70, 70, 100, 50)
    EXPECT_TRUE(selectedShapeResizeHandle(&shape, {72, 72}, viewport));
    EXPECT_FALSE(selectedShapeResizeHandle(&shape, {120, 95}, viewport));
    shape.kind = AnnotationKind::circle;
    EXPECT_TRUE(selectedShapeResizeHandle(&shape, {170, 120}, viewport));
    // The same point was accepted for the square, so here the kind alone makes the difference.
    shape.kind = AnnotationKind::text;
    EXPECT_FALSE(selectedShapeResizeHandle(&shape, {72, 72}, viewport));
    EXPECT_FALSE(selectedShapeResizeHandle(nullptr, {72, 72}, viewport));
}

} // namespace
} // namespace quibbet
