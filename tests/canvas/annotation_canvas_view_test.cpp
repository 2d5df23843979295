/*
 * Feeds synthetic mouse, wheel, key and pinch input to a canvas view, then compares the model and
 * the view with the expected outcome. Input is given in view coordinates, while annotations are
 * stored in image coordinates. At zoom 1 without pan the two differ by a fixed origin, so a test
 * can add that origin to an image point to aim the pointer. After a zoom or pan the position has
 * to come from the view's own mapping instead. Drags change the model while the button is still
 * down, and the finished gesture counts as one undo step.
 */
#include "canvas_test_support.h"

#include "geometry/annotation_geometry.h"
#include "geometry/canvas_hit_test.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QTest>

#include <future>

namespace quibbet::test {
namespace {

using AnnotationCanvasViewTest = CanvasTest;

// One drag and its expected outcome: the drag is an offset from the press point, and placed says
// whether an annotation remains after the release.
struct DraftCase {
    AnnotationTool tool;
    QSizeF drag;
    bool placed;
};

TEST_F(AnnotationCanvasViewTest, DraftsArePlacedOnlyFromTheirMinimumSize) {
    // Boxes need both sides to reach 8, so 7 x 40 fails on its width alone. Segments go by length
    // instead: (3, 3) is about 4.24 long and is dropped, while (3, 4) is exactly 5 and is kept.
    const DraftCase cases[] = {
        {AnnotationTool::square, {0, 0}, false},  {AnnotationTool::square, {7, 40}, false},
        {AnnotationTool::square, {8, 8}, true},   {AnnotationTool::circle, {40, 7.5}, false},
        {AnnotationTool::circle, {30, 20}, true}, {AnnotationTool::blur, {8, 8}, true},
        {AnnotationTool::blur, {7.9, 30}, false}, {AnnotationTool::arrow, {4, 0}, false},
        {AnnotationTool::arrow, {5, 0}, true},    {AnnotationTool::line, {3, 3}, false},
        {AnnotationTool::line, {3, 4}, true},
    };
    for (const DraftCase& c : cases) {
        SCOPED_TRACE(rawValue(c.tool).toStdString() + " " + std::to_string(c.drag.width()) + "x" +
                     std::to_string(c.drag.height()));
        // Starting from an empty model matters here: a shape left by the previous case would lie
        // under the same press point and be picked up instead of a new draft starting.
        model.setAnnotations({});
        model.setActiveTool(c.tool);
        // The baseline is read after the reset and the tool change, so whatever those two do to
        // the stack is not counted against the drag.
        const std::size_t steps = model.undoStack().size();
        drag(at(100, 100), at(100 + c.drag.width(), 100 + c.drag.height()));
        ASSERT_EQ(model.annotations().size(), c.placed ? 1u : 0u);
        EXPECT_EQ(model.undoStack().size(), steps + (c.placed ? 1 : 0));
        // A draft that is too small must be cleared just like a placed one, or it would linger
        // after the release.
        EXPECT_FALSE(view->draft().has_value());
        EXPECT_EQ(view->interaction(), Interaction::none());
    }
}

TEST_F(AnnotationCanvasViewTest, EachKindIsDrawnWithTheToolDefaults) {
    model.setActiveTool(AnnotationTool::square);
    drag(at(10, 20), at(110, 70));
    ASSERT_EQ(model.annotations().size(), 1u);
    // The new annotation is read from the back of the list, where the latest one is appended.
    const Annotation rectangle = model.annotations().back();
    EXPECT_EQ(rectangle.kind, AnnotationKind::square);
    EXPECT_EQ(rectangle.rect, QRectF(10, 20, 100, 50));
    EXPECT_EQ(rectangle.strokeWidth, model.defaultStrokeWidth());
    EXPECT_EQ(rectangle.color, model.defaultColor(AnnotationTool::square));
    EXPECT_EQ(model.selectedAnnotationID(), rectangle.id);

    model.setActiveTool(AnnotationTool::arrow);
    // The press lies outside the square drawn before, so it starts a new arrow. The drag runs up
    // and to the left, and start and end must keep that direction instead of being sorted.
    drag(at(300, 250), at(200, 150));
    const Annotation arrow = model.annotations().back();
    EXPECT_EQ(arrow.kind, AnnotationKind::arrow);
    EXPECT_EQ(arrow.start, QPointF(300, 250));
    EXPECT_EQ(arrow.end, QPointF(200, 150));
    EXPECT_EQ(arrow.strokeWidth, model.defaultArrowWidth());
    EXPECT_EQ(arrow.arrowHeadStyle, ArrowHeadStyle::filled);

    model.setActiveTool(AnnotationTool::blur);
    // This drag also runs up and to the left, but a box is normalized: corners (390, 290) and
    // (340, 240) give an origin of (340, 240) and a size of 50 x 50.
    drag(at(390, 290), at(340, 240));
    const Annotation blur = model.annotations().back();
    EXPECT_EQ(blur.kind, AnnotationKind::blur);
    EXPECT_EQ(blur.rect, QRectF(340, 240, 50, 50));
    EXPECT_EQ(blur.blurRadius, model.defaultBlurRadius());
}

TEST_F(AnnotationCanvasViewTest, ACurvedArrowStartsWithAnOpenHeadAndBendsAsItIsDrawn) {
    // The path style is set before the drag because the new arrow takes its path and head style
    // from the model's current settings.
    model.applyArrowStyle(ArrowPathStyle::quadratic);
    model.setActiveTool(AnnotationTool::arrow);
    drag(at(50, 50), at(250, 50));
    const Annotation arrow = model.annotations().back();
    EXPECT_EQ(arrow.arrowPathStyle, ArrowPathStyle::quadratic);
    EXPECT_EQ(arrow.arrowHeadStyle, ArrowHeadStyle::open);
    // The control point is optional, so its presence is asserted before it is dereferenced below.
    ASSERT_TRUE(arrow.arrowControlPoint.has_value());
    EXPECT_EQ(*arrow.arrowControlPoint,
              AnnotationGeometry::initialControl(QPointF(50, 50), QPointF(250, 50)));
}

TEST_F(AnnotationCanvasViewTest, PressingAnAnnotationWithADrawingToolSelectsIt) {
    const Annotation box =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 80, 60)});
    // The selection is cleared first so that the later check proves the press selected the box,
    // not the setup.
    model.setSelectedAnnotationID(std::nullopt);
    model.setActiveTool(AnnotationTool::arrow);
    // The point (100, 130) lies on the box's left edge, which runs from y 100 to 160.
    hover(at(100, 130));
    EXPECT_EQ(view->hoveredAnnotationID(), box.id);

    drag(at(100, 130), at(120, 150));
    // Pressing an existing annotation also switches the tool, which is why the rest of the same
    // drag acts as a move.
    EXPECT_EQ(model.activeTool(), AnnotationTool::select);
    EXPECT_EQ(model.selectedAnnotationID(), box.id);
    // The press selected and the drag moved: no arrow was drawn.
    ASSERT_EQ(model.annotations().size(), 1u);
    // The drag covers (20, 20), so the origin goes from (100, 100) to (120, 120) and the size
    // stays.
    EXPECT_EQ(model.annotations().front().rect, QRectF(120, 120, 80, 60));
    EXPECT_FALSE(view->hoveredAnnotationID().has_value());
}

TEST_F(AnnotationCanvasViewTest, EveryGestureIsOneUndoStep) {
    const Annotation box =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 80, 60)});
    model.setActiveTool(AnnotationTool::select);
    const std::size_t steps = model.undoStack().size();

    // The press is inside the box and away from its handles, so this is a move by (50, 50) and not
    // a resize.
    drag(at(140, 130), at(190, 180));
    EXPECT_EQ(model.annotations().front().rect, QRectF(150, 150, 80, 60));
    EXPECT_EQ(model.undoStack().size(), steps + 1);

    // A move that ends where it began records nothing.
    drag(at(190, 180), at(190, 180));
    EXPECT_EQ(model.undoStack().size(), steps + 1);

    // A single undo has to return to the rectangle from before the drag, not to a position partway
    // through it.
    model.undo();
    EXPECT_EQ(model.annotations().front().rect, box.rect);
}

TEST_F(AnnotationCanvasViewTest, EveryHandleResizesTheSelectedBox) {
    const QRectF box(100, 100, 100, 80);
    const QPointF delta(10, 6);
    // The expected rectangle comes from the same geometry function for each handle, so the test
    // checks that the view picks the right handle and passes on the right offset, not the resize
    // arithmetic itself.
    for (const ResizeHandle handle : ResizeHandles::allCases) {
        SCOPED_TRACE(int(handle));
        // Each handle gets a fresh box, since the previous pass left its box resized and the
        // anchors below are computed from the original.
        model.setAnnotations({});
        const Annotation a = place(Annotation{.kind = AnnotationKind::square, .rect = box});
        model.setActiveTool(AnnotationTool::select);
        // The anchor is in image coordinates; adding the image origin turns it into a pointer
        // position, which is valid because the view is still at zoom 1 without pan.
        const QPointF grip = imageOrigin + anchor(handle, box);
        drag(grip, grip + delta);
        EXPECT_EQ(model.annotations().front().rect,
                  AnnotationGeometry::resized(box, handle, delta));
        EXPECT_EQ(model.selectedAnnotationID(), a.id);
    }
}

TEST_F(AnnotationCanvasViewTest, AltOnAShapeHandleResizesInProportionAndRebasesWithoutAJump) {
    // The 100 x 50 box has a ratio of 2, which the locked resize below has to preserve.
    const QRectF box(100, 100, 100, 50);
    place(Annotation{.kind = AnnotationKind::square, .rect = box});
    model.setActiveTool(AnnotationTool::select);
    const QPointF grip = imageOrigin + box.bottomRight();

    // Alt elsewhere on the canvas starts a pan, so the press must find the handle before it
    // considers panning.
    press(grip, Qt::AltModifier);
    EXPECT_EQ(view->interaction().kind, Interaction::Kind::resizeRect);
    // The pointer moves sideways only. A free resize would give 140 x 50 and a ratio of 2.8, so a
    // ratio of 2 shows that the height followed.
    moveTo(grip + QPointF(40, 0), Qt::AltModifier);
    const QRectF locked = model.annotations().front().rect;
    EXPECT_DOUBLE_EQ(locked.width() / locked.height(), 2);
    EXPECT_GT(locked.width(), box.width());

    // Letting go of Alt re-bases: this event moves nothing.
    moveTo(grip + QPointF(60, 30), Qt::NoModifier);
    EXPECT_EQ(model.annotations().front().rect, locked);
    // The offset now counts from the re-base point (60, 30) and from the locked rectangle, so
    // going to (60, 40) adds just (0, 10). Counting from the original press would make the box
    // jump.
    moveTo(grip + QPointF(60, 40), Qt::NoModifier);
    EXPECT_EQ(model.annotations().front().rect,
              AnnotationGeometry::resized(locked, ResizeHandle::bottomRight, QPointF(0, 10)));
    release(grip + QPointF(60, 40));
}

TEST_F(AnnotationCanvasViewTest, AltDragAwayFromAHandlePans) {
    place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 40, 30)});
    // At zoom 3 the small box near the image's top left corner is far from the view's centre, so
    // the press below meets no handle.
    model.adjustCanvasZoom(3);
    press(QPointF(500, 400), Qt::AltModifier);
    EXPECT_EQ(view->interaction(), Interaction::pan());
    release(QPointF(500, 400));
}

TEST_F(AnnotationCanvasViewTest, SegmentsDragTheirEndsAndACurvedArrowItsBend) {
    Annotation arrow{.kind = AnnotationKind::arrow,
                     .start = QPointF(50, 50),
                     .end = QPointF(250, 50),
                     .arrowPathStyle = ArrowPathStyle::quadratic,
                     .arrowHeadStyle = ArrowHeadStyle::open};
    // The stored rectangle of a segment is derived from its painted outline, so it has to be
    // computed once the ends and styles are set.
    arrow.rect = AnnotationGeometry::paintedBounds(arrow);
    arrow = place(arrow);
    model.setActiveTool(AnnotationTool::select);

    // The bend handle sits at the arrow's midpoint as the geometry code defines it, not at the
    // stored control point.
    const QPointF bend = imageOrigin + AnnotationGeometry::midpoint(arrow);
    drag(bend, bend + QPointF(0, 40));
    Annotation bent = model.annotations().front();
    const QPointF m = AnnotationGeometry::midpoint(bent);
    // The midpoint has to follow the pointer: same x, and y lower by the 40 dragged. The tolerance
    // allows for rounding, as the midpoint is recomputed from the changed arrow.
    EXPECT_NEAR(m.x(), bend.x() - imageOrigin.x(), 1e-9);
    EXPECT_NEAR(m.y(), bend.y() - imageOrigin.y() + 40, 1e-9);

    drag(at(250, 50), at(250, 150));
    const Annotation moved = model.annotations().front();
    EXPECT_EQ(moved.end, QPointF(250, 150));
    EXPECT_EQ(moved.start, QPointF(50, 50));
    // Comparing the whole annotation also covers the control point and the bounds, which have to
    // be updated along with the moved end.
    EXPECT_EQ(moved, AnnotationGeometry::changingEndpoint(bent, bent.start, QPointF(250, 150)));

    // A straight arrow has no bend handle: a press at its midpoint moves it.
    Annotation straight{
        .kind = AnnotationKind::arrow, .start = QPointF(50, 200), .end = QPointF(250, 200)};
    straight.rect = AnnotationGeometry::paintedBounds(straight);
    place(straight);
    // The point (150, 200) is halfway between the ends (50, 200) and (250, 200), exactly where a
    // curved arrow would offer its bend.
    press(at(150, 200));
    EXPECT_EQ(view->interaction().kind, Interaction::Kind::move);
    release(at(150, 200));
}

TEST_F(AnnotationCanvasViewTest, SpaceAndTheMiddleButtonPanEvenOverAnnotations) {
    const Annotation box =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 200, 100)});
    model.setActiveTool(AnnotationTool::select);
    // At zoom 3 the 300-point-high image is 900 points high and overflows the view, which leaves
    // room for the small pans below without reaching the clamp.
    model.adjustCanvasZoom(3);
    // The fixed offset used at zoom 1 no longer applies, so the view maps the image point itself.
    const QPointF over = view->viewPoint(QPointF(100, 150));

    QPointF pan = view->panOffset();
    drag(over, over + QPointF(30, -20), Qt::NoModifier, Qt::MiddleButton);
    // Pan follows the pointer one to one in view points; the zoom factor does not scale it.
    EXPECT_EQ(view->panOffset(), pan + QPointF(30, -20));
    EXPECT_EQ(model.annotations().front().rect, box.rect);

    pan = view->panOffset();
    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(view.get(), &spaceDown);
    // The first pan shifted the image, so the point over the annotation is mapped again. The old
    // position would miss the spot.
    const QPointF nowOver = view->viewPoint(QPointF(100, 150));
    // This drag uses the default button, so the held space key alone has to turn it from a move
    // into a pan.
    drag(nowOver, nowOver + QPointF(-10, 15));
    EXPECT_EQ(view->panOffset(), pan + QPointF(-10, 15));
    EXPECT_EQ(model.annotations().front().rect, box.rect);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(view.get(), &spaceUp);
    EXPECT_FALSE(view->isSpaceHeld());
}

TEST_F(AnnotationCanvasViewTest, AltWheelZoomsAboutThePointerForMouseAndTouchpad) {
    // Pixel deltas stand for touchpad scrolling and are left null for a plain wheel; angle deltas
    // are in eighths of a degree, so 120 is one usual notch.
    struct WheelCase {
        const char* name;
        QPoint pixelDelta;
        QPoint angleDelta;
        bool zoomsIn;
    };
    // Qt hands a vertical wheel over as horizontal while Alt is held.
    const WheelCase cases[] = {
        {"wheel notch up", {}, {120, 0}, true},
        {"wheel notch down", {}, {-120, 0}, false},
        {"unswapped notch", {}, {0, 120}, true},
        {"touchpad", {0, 10}, {0, 80}, true},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deep enough that panning keeps the point in place.
        view->zoom(4 / view->zoomFactor(), QPointF(500, 400));
        const double before = view->zoomFactor();
        // The pointer position is mapped anew for each case because zooming and panning move the
        // image point (220, 160).
        const QPointF pointer = view->viewPoint(QPointF(220, 160));
        wheel(pointer, c.pixelDelta, c.angleDelta, Qt::AltModifier);
        EXPECT_EQ(view->zoomFactor() > before, c.zoomsIn);
        // One notch is a few per cent, never a jump to the limits.
        EXPECT_GT(view->zoomFactor(), before * 0.8);
        EXPECT_LT(view->zoomFactor(), before * 1.2);
        // The mapping back to the image is optional, hence the assertion before use. The pointer
        // has to rest over the same image point after the zoom.
        const std::optional<QPointF> under = view->viewToImage(pointer);
        ASSERT_TRUE(under.has_value());
        EXPECT_NEAR(under->x(), 220, 1e-6);
        EXPECT_NEAR(under->y(), 160, 1e-6);
    }
}

TEST_F(AnnotationCanvasViewTest, APinchZoomsAboutThePointer) {
    view->zoom(4, QPointF(500, 400));
    const QPointF pointer = view->viewPoint(QPointF(230, 170));
    // The gesture value is a relative change: 0.5 multiplies the zoom by 1 + 0.5, so 4 becomes 6.
    // The 2 is the number of fingers.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              pointer, pointer, view->mapToGlobal(pointer), 0.5, QPointF());
    QApplication::sendEvent(view.get(), &pinch);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 6);
    const std::optional<QPointF> under = view->viewToImage(pointer);
    ASSERT_TRUE(under.has_value());
    EXPECT_NEAR(under->x(), 230, 1e-6);
    EXPECT_NEAR(under->y(), 170, 1e-6);
}

TEST_F(AnnotationCanvasViewTest, ATouchpadZoomMultiplierFollowsThePointsScrolled) {
    const QPointF pointer = at(200, 150);
    // Ten pixels scrolled give a factor of 1 + 10 / 100 = 1.1. The pixel delta decides, and the
    // angle delta of 80 sent with it has no say.
    wheel(pointer, QPoint(0, 10), QPoint(0, 80), Qt::AltModifier);
    EXPECT_NEAR(view->zoomFactor(), 1.1, 1e-12);
}

TEST_F(AnnotationCanvasViewTest, PlainScrollingPansWithinTheClamp) {
    model.adjustCanvasZoom(4);
    const QPointF before = view->panOffset();
    // When both deltas are present the pixel delta wins here too: the pan moves by 12, not by an
    // amount based on 96.
    wheel(QPointF(500, 400), QPoint(0, 12), QPoint(0, 96));
    EXPECT_EQ(view->panOffset(), before + QPointF(0, 12));
    // Far more notches than needed, so the pan surely runs into its limit and the exact value can
    // be compared.
    for (int i = 0; i < 200; ++i) {
        wheel(QPointF(500, 400), QPoint(), QPoint(0, 120));
    }
    // At zoom 4 the 1200-point-high canvas may move until its edge meets the margin.
    EXPECT_EQ(view->panOffset().y(), (1200 - 760) / 2.0);
}

TEST_F(AnnotationCanvasViewTest, ADragThatGrowsTheCanvasKeepsThePointerOverTheAnnotation) {
    place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 80, 60)});
    model.setActiveTool(AnnotationTool::select);
    // The press is inside the box but not at its centre; the offset between pointer and box has to
    // survive the canvas growing.
    const QPointF grip = at(140, 130);
    press(grip);
    moveTo(grip + QPointF(-200, 0));
    // The canvas grew to the left, but the view mapping held still.
    EXPECT_LT(model.canvasOrigin().x(), 0);
    // The pointer started over image point (140, 130) and went 200 to the left, so (-60, 130) must
    // now be under it, although the canvas origin changed.
    EXPECT_EQ(view->viewPoint(QPointF(-60, 130)), grip + QPointF(-200, 0));
    release(grip + QPointF(-200, 0));
    // Also after the release, the larger canvas must not have changed the user's zoom or pan.
    EXPECT_EQ(view->zoomFactor(), 1);
    EXPECT_EQ(view->panOffset(), QPointF());
}

TEST_F(AnnotationCanvasViewTest, StickersScaleOnlyByTheirCornersWithinLimits) {
    model.setActiveTool(AnnotationTool::sticker);
    // A sticker is placed by a plain click without a drag, and the tool then returns to select so
    // that it can be adjusted right away.
    press(at(200, 150));
    release(at(200, 150));
    ASSERT_EQ(model.annotations().size(), 1u);
    const Annotation sticker = model.annotations().front();
    ASSERT_EQ(sticker.kind, AnnotationKind::sticker);
    EXPECT_EQ(model.activeTool(), AnnotationTool::select);

    const QRectF box = sticker.rect.normalized();
    const QPointF corner = imageOrigin + box.bottomRight();
    // The drag goes far beyond the limit on purpose: the width stops at 5 times the original, and
    // the opposite corner stays fixed.
    drag(corner, corner + QPointF(2000, 2000));
    const QRectF huge = model.annotations().front().rect.normalized();
    EXPECT_NEAR(huge.width(), box.width() * 5, 1e-6);
    EXPECT_EQ(huge.topLeft(), box.topLeft());
    EXPECT_FALSE(view->isStickerDragInProgress());
}

TEST_F(AnnotationCanvasViewTest, ATextBoxScaledByACornerKeepsItsTextWithinLimits) {
    Annotation text{.kind = AnnotationKind::text,
                    .rect = QRectF(50, 50, 100, 40),
                    .text = QStringLiteral("Hi"),
                    .fontSize = 20};
    text = place(text);
    model.setActiveTool(AnnotationTool::select);
    const QPointF corner = at(150, 90);
    // The corner goes from (150, 90) to (60, 60), which would leave a box of 10 x 10. The font
    // size stops at 8 and the width at no less than 16, so the text stays readable.
    drag(corner, at(60, 60));
    const Annotation small = model.annotations().front();
    EXPECT_EQ(small.fontSize, 8);
    EXPECT_GE(small.rect.width(), 16);
    EXPECT_EQ(small.rect.topLeft(), QPointF(50, 50));

    model.undo();
    // Corner handles belong to the selected annotation, so the selection is set again rather than
    // relying on what undo leaves selected.
    model.setSelectedAnnotationID(text.id);
    drag(corner, at(5000, 5000));
    // The font starts at 20, and 20 x 8 = 160, although the pointer went almost 50 box widths
    // away.
    EXPECT_EQ(model.annotations().front().fontSize, 160); // at most 8 times
}

TEST_F(AnnotationCanvasViewTest, TheModelZoomHookZoomsAboutTheCentre) {
    ASSERT_TRUE(model.adjustCanvasZoom);
    model.adjustCanvasZoom(1.25);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.25);
    // The view point (500, 400) is the centre about which the hook zooms, and it has to keep
    // showing (200, 150), the middle of the 400 x 300 image.
    const std::optional<QPointF> centre = view->viewToImage(QPointF(500, 400));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x(), 200, 1e-9);
    EXPECT_NEAR(centre->y(), 150, 1e-9);
    // The hooks hold the canvas weakly: once it is gone they do nothing.
    view.reset();
    // Nothing is compared after these calls; the check is that they return without reaching the
    // destroyed view.
    model.adjustCanvasZoom(2);
    model.commitInlineTextEditing();
    model.editSelectedStickerMessage();
}

TEST_F(AnnotationCanvasViewTest, TheDisplayScaleIsPublishedOnALaterTurn) {
    model.adjustCanvasZoom(0.5);
    // Right after the zoom the model still holds the old scale. Code that needs the new value has
    // to let the event loop run first, as the next line does.
    EXPECT_EQ(model.canvasDisplayScale(), 1);
    ASSERT_TRUE(spinUntil([&] { return model.canvasDisplayScale() == 0.5; }));
}

TEST_F(AnnotationCanvasViewTest, ANewImageResetsZoomAndPan) {
    model.adjustCanvasZoom(3);
    // Guards the test itself: if the zoom had stayed at 1, the reset below would prove nothing.
    ASSERT_NE(view->zoomFactor(), 1);
    ASSERT_TRUE(test::openAndWait(model, imagePath));
    EXPECT_EQ(view->zoomFactor(), 1);
    EXPECT_EQ(view->panOffset(), QPointF());
}

// An open whose file takes a while: its worker waits in the editable-copy
// lookup until the test lets it go, so the progress is sure to show first.
TEST_F(AnnotationCanvasViewTest, ASlowOpenShowsItsProgressAndEscapeGivesItUp) {
    auto gate = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the service callback, and waiting on it again after the
    // gate has opened returns at once.
    const std::shared_future<void> open = gate->get_future().share();
    EditorServices services = fakeServices(prompts, telemetry);
    services.storedCanvasForFile = [open](const QString& path) -> std::optional<StoredCanvas> {
        // The wait applies to the slow file alone, so the first open of the ordinary image goes
        // through unhindered.
        if (path.endsWith(QStringLiteral("slow.png"))) {
            open.wait();
        }
        return std::nullopt;
    };
    EditorModel slow(std::move(services));
    bool gateOpened = false;
    // A failed assertion returns early, and the worker would then wait forever. The guard is
    // declared after the model, so it opens the gate before the model is destroyed. The flag is
    // needed because setting a promise twice throws.
    const auto letGo = qScopeGuard([&] {
        if (!gateOpened) {
            gate->set_value();
        }
    });
    ASSERT_TRUE(test::openAndWait(slow, imagePath));
    // At 20 x 10 this image differs in size from the 400 x 300 one, so the final size check tells
    // which of them is loaded.
    QImage other(20, 10, QImage::Format_RGB32);
    other.fill(Qt::green);
    const QString slowPath = files.filePath(QStringLiteral("slow.png"));
    ASSERT_TRUE(other.save(slowPath));
    AnnotationCanvasView canvas(&slow, AnnotationCanvasView::Options{.telemetry = &telemetry.telemetry});
    canvas.resize(600, 400);
    // The picture before the slow open is kept to show first that the progress appears and later
    // that it leaves no trace.
    const QImage before = canvas.grab().toImage();

    std::optional<bool> ended;
    ASSERT_TRUE(slow.openImage(slowPath, [&ended](bool opened) { ended = opened; }));
    EXPECT_FALSE(slow.openingImageName()) << "nothing is shown for a quick open";
    ASSERT_TRUE(spinUntil([&] { return slow.openingImageName().has_value(); }));
    EXPECT_EQ(slow.openingImageName(), std::optional<QString>(QStringLiteral("slow.png")));
    EXPECT_NE(canvas.grab().toImage(), before) << "the progress is drawn over the canvas";

    // Escape has to give up the open at once, with the worker still blocked: the callback reports
    // false before the gate opens.
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_FALSE(slow.isOpeningImage());
    EXPECT_FALSE(slow.openingImageName());
    EXPECT_EQ(ended, std::optional<bool>(false));
    gate->set_value();
    gateOpened = true;
    // The released worker is now waited out, so a late result has its chance to arrive. The checks
    // below show that it is dropped and the first image stays without an error.
    slow.settleImageOpens();
    EXPECT_EQ(slow.sourceURL(), std::optional<QString>(imagePath));
    EXPECT_EQ(slow.image().size(), QSize(400, 300));
    EXPECT_FALSE(slow.showingError());
    EXPECT_EQ(canvas.grab().toImage(), before);
}

} // namespace
} // namespace quibbet::test
