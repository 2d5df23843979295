/*
 * Checks the mapping between canvas coordinates and view coordinates against numbers worked out by
 * hand. A viewport gets its view bounds and a canvas extent; these give a fit scale and a centred
 * rectangle, which zoom and panBy then change. Pan is held to the part of the canvas that
 * overhangs the view, except between beginInteraction and endInteraction, when the mapping stands
 * still while new extents are still recorded. refresh returns true when it starts over at zoom 1
 * without pan.
 */
#include "geometry/canvas_viewport.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// A 4000 x 3000 canvas in a 1040 x 840 view: fit scale 0.25, the canvas at
// (20, 45) sized 1000 x 750.
CanvasViewport largeCanvas(QPointF origin = {}) {
    CanvasViewport viewport;
    viewport.setBounds({0, 0, 1040, 840});
    viewport.refresh(CanvasExtent{{4000, 3000}, origin}, false);
    return viewport;
}

TEST(CanvasViewport, WithoutACanvasNothingMaps) {
    CanvasViewport viewport;
    viewport.setBounds({0, 0, 800, 600});
    EXPECT_EQ(viewport.imageRect(), QRectF());
    // The display scale falls back to 1 without a canvas, so that value alone can't tell "no
    // canvas" from "shown at full size"; the publishable scale is empty instead.
    EXPECT_EQ(viewport.displayScale(), 1);
    EXPECT_FALSE(viewport.viewToImage({10, 10}).has_value());
    EXPECT_FALSE(viewport.publishableDisplayScale().has_value());

    // A canvas with one zero side counts as no canvas, even though its height of 300 is valid.
    viewport.setCanvas(CanvasExtent{{0, 300}, {}});
    EXPECT_EQ(viewport.imageRect(), QRectF());
    EXPECT_FALSE(viewport.viewToImage({10, 10}).has_value());
}

TEST(CanvasViewport, MapsBothWaysFromTheCanvasOrigin) {
    const CanvasViewport viewport = largeCanvas({-400, -100});
    EXPECT_DOUBLE_EQ(viewport.displayScale(), 0.25);
    expectPoint(viewport.viewPoint({-400, -100}), {20, 45});
    // The canvas origin is subtracted before scaling: x is (400 + 400) * 0.25 + 20 = 220 and y is
    // (400 + 100) * 0.25 + 45 = 170.
    expectPoint(viewport.viewPoint({400, 400}), {220, 170});
    expectPoint(*viewport.viewToImage({220, 170}), {400, 400});
    // Points beside the canvas still map.
    expectPoint(*viewport.viewToImage({0, 0}), {-480, -280});
    EXPECT_EQ(viewport.imageToView({400, 400, 100, 40}), QRectF(220, 170, 25, 10));
    EXPECT_EQ(viewport.publishableDisplayScale(), 0.25);
}

TEST(CanvasViewport, ScreenAnnotationScalesStrokesAndText) {
    const CanvasViewport viewport = largeCanvas({-400, 0});
    const Annotation a{.kind = AnnotationKind::square,
                       .rect = {400, 400, 100, 100},
                       .start = {0, 0},
                       .strokeWidth = 8,
                       .fontSize = 40};
    const Annotation view = viewport.screenAnnotation(a);
    // Position and size both scale, but only the position is shifted: x is (400 + 400) * 0.25 + 20
    // = 220, while the side is 100 * 0.25 = 25. Stroke and font size take the same factor, 8 to 2
    // and 40 to 10.
    EXPECT_EQ(view.rect, QRectF(220, 145, 25, 25));
    expectPoint(view.start, {120, 45});
    EXPECT_EQ(view.strokeWidth, 2);
    EXPECT_EQ(view.fontSize, 10);
}

TEST(CanvasViewport, ZoomKeepsTheCanvasPointUnderThePointer) {
    CanvasViewport viewport = largeCanvas();
    const QPointF pointer(400, 300);
    const QPointF under = *viewport.viewToImage(pointer);
    // Zooming about a point off the centre has to move the pan. The pointer is (-120, -120) from
    // the view centre (520, 420), so a factor of 1.5 needs a pan of (60, 60). That is inside the
    // limits of 250 and 162.5, so clamping doesn't disturb the anchor.
    viewport.zoom(1.5, pointer);
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 1.5);
    expectPoint(viewport.viewPoint(under), pointer);
    viewport.zoom(1 / 1.5, pointer);
    expectPoint(viewport.viewPoint(under), pointer);

    // The zoom factor is held between 0.2 and 8, and the next call multiplies the clamped 8, not
    // the requested 150 or so.
    viewport.zoom(100, pointer);
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 8);
    viewport.zoom(0.0001, pointer);
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 0.2);
    // Small enough to fit: no pan is left.
    EXPECT_EQ(viewport.panOffset(), QPointF());
}

TEST(CanvasViewport, PanIsClampedToTheOverhang) {
    struct Case {
        const char* name;
        QSizeF canvas;
        double zoom;
        QPointF expectedLimit;
    };
    const Case cases[] = {
        {"canvas fits: no panning", {400, 300}, 1, {0, 0}},
        {"fits one axis exactly, 50 spare on the other", {4000, 3000}, 1, {0, 0}},
        {"zoomed in twice", {4000, 3000}, 2, {500, 350}},
        {"small canvas zoomed in", {400, 300}, 4, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasViewport viewport;
        viewport.setBounds({0, 0, 1040, 840});
        viewport.refresh(CanvasExtent{c.canvas, {}}, false);
        // Zooming about the view centre adds no pan, so the offsets checked below come from panBy
        // alone.
        viewport.zoom(c.zoom, {520, 420});
        viewport.panBy({5000, -5000});
        expectPoint(viewport.panOffset(), {c.expectedLimit.x(), -c.expectedLimit.y()});
        // The second move is twice the first and starts from the clamped offset, so it reaches the
        // opposite limit on both axes.
        viewport.panBy({-10000, 10000});
        expectPoint(viewport.panOffset(), {-c.expectedLimit.x(), c.expectedLimit.y()});
    }
}

TEST(CanvasViewport, FrozenMappingHoldsWhileTheCanvasGrows) {
    CanvasViewport viewport = largeCanvas();
    viewport.zoom(2, {300, 300});
    const QPointF before = viewport.viewPoint({1000, 1000});
    viewport.beginInteraction();
    EXPECT_TRUE(viewport.isInteractionFrozen());

    // The drag extends the canvas to the left and up.
    EXPECT_FALSE(viewport.refresh(CanvasExtent{{4500, 3200}, {-500, -200}}, false));
    expectPoint(viewport.viewPoint({1000, 1000}), before);
    // Fitting the grown canvas would give 1000 / 4500 * 2, about 0.44; 0.5 is still the scale from
    // before the freeze.
    EXPECT_DOUBLE_EQ(viewport.displayScale(), 0.5);
    const QPointF panBefore = viewport.panOffset();
    // The stored offset takes the whole move, past the usual limit of 500, yet viewPoint keeps
    // using the frozen mapping.
    viewport.panBy({10000, 0});
    EXPECT_EQ(viewport.panOffset(), panBefore + QPointF(10000, 0)); // clamping suspended
    expectPoint(viewport.viewPoint({1000, 1000}), before);

    viewport.endInteraction();
    EXPECT_FALSE(viewport.isInteractionFrozen());
    // The extent was taken in while frozen: the next refresh sees no change.
    EXPECT_FALSE(viewport.refresh(CanvasExtent{{4500, 3200}, {-500, -200}}, false));
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 2);
}

TEST(CanvasViewport, RefreshResetsOnANewImageOrAChangedExtent) {
    CanvasViewport viewport;
    viewport.setBounds({0, 0, 1040, 840});
    const CanvasExtent a{{4000, 3000}, {}};
    EXPECT_TRUE(viewport.refresh(a, false)); // nothing seen before
    viewport.zoom(2, {520, 420});
    EXPECT_FALSE(viewport.refresh(a, false));
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 2);

    // The size is the same here; a shift of the origin by one pixel is enough to count as a
    // changed extent.
    EXPECT_TRUE(viewport.refresh(CanvasExtent{{4000, 3000}, {-1, 0}}, false));
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 1);
    EXPECT_EQ(viewport.panOffset(), QPointF());

    viewport.zoom(2, {100, 100});
    viewport.beginInteraction();
    // The extent is unchanged and an interaction is running, so the reset comes from the new-image
    // flag alone, which takes precedence over the freeze.
    EXPECT_TRUE(viewport.refresh(CanvasExtent{{4000, 3000}, {-1, 0}}, true));
    EXPECT_DOUBLE_EQ(viewport.zoomFactor(), 1);
}

} // namespace
} // namespace quibbet
