/*
 * Checks the pure layout arithmetic for placing a canvas in a view, stepping the zoom and sizing
 * blank canvases and windows. Most tests are tables of inputs and expected results, with invalid
 * or extreme input beside the ordinary cases. A margin of 20 on each side of the view underlies
 * the fit scale and the blank canvas size.
 */
#include "geometry/editor_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibbet {
namespace {

using namespace EditorLayout;

TEST(EditorLayout, FitScaleShrinksIntoTheMarginsButNeverEnlarges) {
    struct Case {
        QSizeF canvas;
        QRectF viewport;
        double expected;
    };
    // The smaller ratio wins: 3000 x 4000 in a 1000 x 800 area gives min(0.333, 0.2) = 0.2. A
    // ratio above 1 is capped at 1. An empty or negative canvas, or a view of 30 that the margins
    // use up, gives 0.
    const Case cases[] = {
        {{400, 300}, {0, 0, 1000, 800}, 1},     {{4000, 3000}, {0, 0, 1040, 840}, 0.25},
        {{3000, 4000}, {0, 0, 1040, 840}, 0.2}, {{0, 300}, {0, 0, 1000, 800}, 0},
        {{400, -1}, {0, 0, 1000, 800}, 0},      {{400, 300}, {0, 0, 30, 30}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvas.width() << "x" << c.canvas.height());
        EXPECT_DOUBLE_EQ(fitScale(c.canvas, c.viewport), c.expected);
    }
}

TEST(EditorLayout, CanvasRectIsCentredZoomedAndPanned) {
    EXPECT_EQ(canvasRect({400, 300}, {0, 0, 1000, 800}, 1, {}), QRectF(300, 250, 400, 300));
    // Pan is added after centring, in view pixels and not multiplied by the zoom: 500 - 800 / 2 +
    // 10 = 110 and 400 - 600 / 2 - 5 = 95.
    EXPECT_EQ(canvasRect({400, 300}, {0, 0, 1000, 800}, 2, {10, -5}), QRectF(110, 95, 800, 600));
    EXPECT_EQ(canvasRect({4000, 3000}, {0, 0, 1040, 840}, 1, {}), QRectF(20, 45, 1000, 750));
}

TEST(EditorLayout, InteractionRectKeepsCanvasZeroInPlace) {
    // The third argument is where canvas point (0, 0) sits in the view. The left edge is 10 +
    // (-50) * 2 = -90 and the top is 20 + (-10) * 2 = 0, so growing to the left or up leaves
    // existing content in place.
    EXPECT_EQ(interactionCanvasRect({100, 50}, {-50, -10}, {10, 20}, 2), QRectF(-90, 0, 200, 100));
}

TEST(EditorLayout, ZoomStepsAreClamped) {
    struct Case {
        double current, multiplier, expected;
    };
    // Products outside 0.2 to 8 are clamped, as with 7 * 2 = 14. Infinity can be clamped too and
    // ends at 8, but NaN has no order, so the current factor is kept.
    const Case cases[] = {
        {1, keyboardZoomStep, 1.25},
        {1, 1 / keyboardZoomStep, 0.8},
        {7, 2, 8},
        {0.3, 0.5, 0.2},
        {2, std::nan(""), 2},
        {2, INFINITY, 8},
        {2, 0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " x " << c.multiplier);
        EXPECT_DOUBLE_EQ(nextZoomFactor(c.current, c.multiplier), c.expected);
    }
    // The multiplier is linear in the scroll distance, so opposite scrolls don't cancel exactly:
    // 0.9 * 1.1 = 0.99.
    EXPECT_DOUBLE_EQ(scrollZoomMultiplier(10), 0.9);
    EXPECT_DOUBLE_EQ(scrollZoomMultiplier(-10), 1.1);
    EXPECT_DOUBLE_EQ(magnifyZoomMultiplier(0.5), 1.5);
}

TEST(EditorLayout, BlankCanvasSizeLeavesTheMarginsInWholePixels) {
    struct Case {
        QSizeF in;
        std::optional<QSizeF> expected;
    };
    // 40 comes off each side length and the rest is rounded down, so 1064.7 becomes 1024. Exactly
    // 40 leaves nothing and gives no size.
    const Case cases[] = {
        {{41, 41}, QSizeF(1, 1)},
        {{40, 500}, std::nullopt},
        {{1064.7, 900.2}, QSizeF(1024, 860)},
        {{std::nan(""), 500}, std::nullopt},
        {{INFINITY, 500}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.width() << "x" << c.in.height());
        EXPECT_EQ(blankCanvasSize(c.in), c.expected);
    }
}

TEST(EditorLayout, DefaultWindowFrameKeepsCentreAndTopAndFitsTheScreen) {
    struct Case {
        const char* name;
        QRectF current;
        std::optional<QRectF> screen;
        QRectF expected;
    };
    // The frame is first centred on the old one, then moved inside the screen. Past the right
    // edge, the centre 2500 gives a left edge of 2050, which is pulled back to 2560 - 900 = 1660.
    // A screen smaller than 900 x 1000 also cuts the size on that axis.
    const Case cases[] = {
        {"no screen known", {100, 50, 600, 400}, std::nullopt, {-50, 50, 900, 1000}},
        {"roomy screen", {1000, 100, 800, 600}, QRectF(0, 0, 2560, 1440), {950, 100, 900, 1000}},
        {"short screen", {100, 50, 600, 400}, QRectF(0, 0, 1440, 900), {0, 0, 900, 900}},
        {"past the right edge",
         {2400, 100, 200, 200},
         QRectF(0, 0, 2560, 1440),
         {1660, 100, 900, 1000}},
        {"screen with a panel on top",
         {100, 0, 600, 400},
         QRectF(0, 30, 1440, 870),
         {0, 30, 900, 870}},
        {"narrow screen", {0, 0, 600, 400}, QRectF(0, 0, 800, 1200), {0, 0, 800, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaultWindowFrame(c.current, c.screen), c.expected);
    }
    EXPECT_EQ(defaultContentSize, QSizeF(900, 972));
}

} // namespace
} // namespace quibbet
