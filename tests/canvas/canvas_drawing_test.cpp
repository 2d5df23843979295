/*
 * Paints the canvas into an image and checks single pixels, the blur cache counters and the
 * telemetry records that a pass leaves behind. Pixel positions are view points; at the fitted
 * scale of these tests one canvas unit is one point, so sizes carry over unchanged. Each paint()
 * call is a pass of its own, which matters where counters or summaries are compared, because an
 * extra call changes the numbers. The timing tests set the fixture's tick and now values instead
 * of waiting, whereas the scaled copy needs real time to pass.
 */
#include "canvas_test_support.h"

#include "canvas/canvas_style.h"
#include "geometry/canvas_hit_test.h"

namespace quibbet::test {
namespace {

using CanvasDrawingTest = CanvasTest;

// Compares channel by channel and ignores alpha. The tolerance leaves room for smoothed edges and
// scaling; pass a smaller one where two pale colours must be told apart.
bool near(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(CanvasDrawingTest, TheDraftReachesBeyondTheCanvasButPlacedAnnotationsAreClipped) {
    const QColor background = CanvasStyle::background();
    model.setActiveTool(AnnotationTool::square);
    press(at(350, 100));
    moveTo(at(500, 200));
    // The draft's top edge, 50 points right of the image.
    const QColor draftEdge = paint().pixelColor(QPoint(750, 350));
    EXPECT_TRUE(near(draftEdge, model.defaultColor(AnnotationTool::square).toQColor()))
        << draftEdge.name().toStdString();
    release(at(500, 200));

    // The same rectangle as part of the document, with the canvas not grown
    // around it, is cut at the canvas edge.
    Annotation outside = model.annotations().back();
    // The order matters: the extent is recalculated while the document is empty, and only then is
    // the rectangle put back. It then reaches past a canvas that has not grown to hold it.
    model.setAnnotations({});
    model.recalculateCanvasExtent();
    model.setAnnotations({outside});
    view->refresh();
    const QImage shot = paint();
    EXPECT_TRUE(near(shot.pixelColor(QPoint(750, 350)), background));
    // The image's right edge is at view x = 700, so 690 is 10 points inside it. The same top edge
    // is visible here and cut at 750.
    EXPECT_TRUE(near(shot.pixelColor(QPoint(690, 350)),
                     model.defaultColor(AnnotationTool::square).toQColor()));
}

TEST_F(CanvasDrawingTest, HoverIsHighlightedOnlyWhileADrawingToolIsActive) {
    place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 100, 80)});
    // A selected annotation draws handles of its own, so the selection is cleared to leave the
    // hover highlight as the only difference between the two shots.
    model.setSelectedAnnotationID(std::nullopt);
    model.setActiveTool(AnnotationTool::arrow);
    const QPoint inside = at(150, 140).toPoint();
    const QColor plain = paint().pixelColor(inside);

    hover(at(150, 140));
    ASSERT_TRUE(view->hoveredAnnotationID().has_value());
    EXPECT_NE(paint().pixelColor(inside), plain);

    // The tool changes without the pointer moving: the highlight must go.
    model.setActiveTool(AnnotationTool::select);
    EXPECT_FALSE(view->hoveredAnnotationID().has_value());
    EXPECT_EQ(paint().pixelColor(inside), plain);
    // One point further on, still inside the square: a real pointer move under the select tool
    // must not bring the highlight back.
    hover(at(151, 140));
    EXPECT_FALSE(view->hoveredAnnotationID().has_value());
}

TEST_F(CanvasDrawingTest, SelectionHandlesFollowTheKind) {
    const Annotation text = place(Annotation{.kind = AnnotationKind::text,
                                             .rect = QRectF(60, 60, 160, 80),
                                             .text = QStringLiteral("Hi"),
                                             .fontSize = 20});
    model.setSelectedAnnotationID(text.id);
    QImage shot = paint();
    // The handle points come in the same order as ResizeHandles::allCases, so one index serves
    // both lists. The 160 by 80 box can be given in view points because the scale is 1.
    const std::array<QPointF, 8> handles =
        CanvasHitTest::handlePoints(QRectF(at(60, 60), QSizeF(160, 80)));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const QColor centre = shot.pixelColor(handles[i].toPoint());
        if (isCorner(ResizeHandles::allCases[i])) {
            EXPECT_TRUE(near(centre, Qt::white)) << i;
        } else {
            EXPECT_TRUE(near(centre, CanvasStyle::textEdgeHandleFill())) << i;
        }
    }

    model.setActiveTool(AnnotationTool::sticker);
    press(at(300, 200));
    release(at(300, 200));
    ASSERT_EQ(model.annotations().back().kind, AnnotationKind::sticker);
    // A click places the sticker at a size the model decides, so its box is read back and mapped
    // to the view rather than written out.
    const QRectF box = view->viewport().imageToView(model.annotations().back().rect.normalized());
    shot = paint();
    const std::array<QPointF, 8> stickerHandles = CanvasHitTest::handlePoints(box);
    for (std::size_t i = 0; i < stickerHandles.size(); ++i) {
        const QColor centre = shot.pixelColor(stickerHandles[i].toPoint());
        // Stickers show handles at the corners only. The narrow tolerance of 2 keeps pale artwork
        // or background at the edge middles from passing as a white handle.
        EXPECT_EQ(near(centre, Qt::white, 2), isCorner(ResizeHandles::allCases[i])) << i;
    }
}

TEST_F(CanvasDrawingTest, BlurPatchesAreCachedAcrossPasses) {
    model.setActiveTool(AnnotationTool::blur);
    drag(at(20, 20), at(120, 100));
    paint();
    EXPECT_EQ(view->lastDrawCounters().misses, 1);
    paint();
    // The counters belong to the last pass alone, so the miss of the first pass is gone again.
    EXPECT_EQ(view->lastDrawCounters().hits, 1);
    EXPECT_EQ(view->lastDrawCounters().misses, 0);

    // Works on the new blur because drawing it left it selected. Another radius needs another
    // patch, hence a miss, but the size stays 1 because the outdated patch is not kept beside it.
    model.updateSelected([](Annotation& a) { a.blurRadius = 13; });
    paint();
    EXPECT_EQ(view->lastDrawCounters().misses, 1);
    EXPECT_EQ(view->blurCache().size(), 1);

    ASSERT_TRUE(test::openAndWait(model, imagePath));
    EXPECT_EQ(view->blurCache().size(), 0);
}

TEST_F(CanvasDrawingTest, SlowPassesAreReportedFromSixteenMilliseconds) {
    const auto slowDraws = [&] {
        return telemetry.sink->records(TelemetryEvent::canvasDrawSlow).size();
    };
    // The limit is inclusive: a pass of 15.9 ms is not reported and one of exactly 16 ms is.
    tick = 0.0159;
    paint();
    EXPECT_EQ(slowDraws(), 0u);
    tick = 0.016;
    paint();
    EXPECT_EQ(slowDraws(), 1u);
}

TEST_F(CanvasDrawingTest, BlurCacheSummariesAreSentAtMostOncePerSecond) {
    model.setActiveTool(AnnotationTool::blur);
    drag(at(20, 20), at(120, 100));
    const auto summaries = [&] {
        return telemetry.sink->records(TelemetryEvent::blurCacheSummary).size();
    };
    tick = 0.001;
    paint();
    paint();
    EXPECT_EQ(summaries(), 0u);
    // Moves the test's clock a full second ahead, which makes the next pass send the summary.
    now += 1;
    paint();
    ASSERT_EQ(summaries(), 1u);
    const TelemetryRecord summary = telemetry.sink->records(TelemetryEvent::blurCacheSummary)[0];
    // The summary adds up three passes: the first had to make the patch, and the second and third
    // found it. The pass that sends the summary is therefore counted as well.
    EXPECT_EQ(*attribute(summary, TelemetryAttribute::blurCacheMisses), TelemetryValue::integer(1));
    EXPECT_EQ(*attribute(summary, TelemetryAttribute::blurCacheHits), TelemetryValue::integer(2));
}

TEST_F(CanvasDrawingTest, TheImageLooksTheSameBeforeAndAfterItsScaledCopyIsMade) {
    // A large two-colour image shown shrunk: first straight from its pixels,
    // then from the scaled copy made once zooming pauses.
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(Qt::red);
    for (int y = 0; y < 1500; ++y) {
        for (int x = 1000; x < 2000; ++x) {
            large.setPixel(x, y, qRgb(0, 160, 0));
        }
    }
    const QString file = files.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(file));
    ASSERT_TRUE(test::openAndWait(model, file));
    const QRectF shown = view->imageRect();
    ASSERT_LT(shown.width(), 2000);
    // A quarter and three quarters of the way across, far from the colour boundary in the middle,
    // where scaling may blend red and green.
    const QPoint left =
        (shown.topLeft() + QPointF(shown.width() / 4, shown.height() / 2)).toPoint();
    const QPoint right =
        (shown.topLeft() + QPointF(shown.width() * 3 / 4, shown.height() / 2)).toPoint();
    const QImage direct = paint();
    // Long enough for the pause after which the copy is made.
    spinUntil([] { return false; }, 300);
    const QImage cached = paint();
    for (const QImage& shot : {direct, cached}) {
        EXPECT_TRUE(near(shot.pixelColor(left), Qt::red));
        EXPECT_TRUE(near(shot.pixelColor(right), QColor(0, 160, 0)));
        EXPECT_TRUE(near(shot.pixelColor(QPoint(5, 5)), CanvasStyle::background()));
    }
}

} // namespace
} // namespace quibbet::test
