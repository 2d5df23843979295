/*
 * Drives the canvas widget with synthetic mouse, wheel and key events and checks the results in
 * the model it edits. The tests cover zooming, Shift constraints, nudging, Escape, duplication, a
 * second button during a gesture, and working by keyboard alone. Most follow one path: an
 * annotation is placed or a tool chosen, events are sent at view points obtained from at(), and
 * then the annotations, undo stack, unsaved flag and running interaction are read back. View and
 * model are shared by the whole test body, so loops over cases reset the annotations, tool or
 * flags they depend on before each round.
 */
#include "canvas_test_support.h"

#include "canvas/canvas_gestures.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace quibbet::test {
namespace {

class CanvasConventionsTest : public CanvasTest {
protected:
    // The buttons argument is the state after the event, as Qt reports it: a press includes the
    // button just pressed, a release leaves out the one just let go.
    void sendButtons(QEvent::Type type, QPointF point, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        send(type, point, button, buttons, modifiers);
    }
    // Delivers the press and release straight to the canvas, so no window has to be active and the
    // canvas needs no focus. Tests that are about focus use QTest::keyClick on a shown window
    // instead.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(view.get(), &release);
    }
    // Leaves the new annotation selected under the select tool, which the move, resize, nudge and
    // duplicate tests need. With the default rectangle the corners are (100, 100) and (180, 160)
    // and the middle is (140, 130); the drag points in the tests below are chosen from these
    // numbers.
    Annotation box(QRectF rect = QRectF(100, 100, 80, 60),
                   AnnotationKind kind = AnnotationKind::square) {
        const Annotation placed = place(Annotation{.kind = kind, .rect = rect});
        model.setActiveTool(AnnotationTool::select);
        model.setSelectedAnnotationID(placed.id);
        return placed;
    }
    // Checks that exactly one annotation exists and hands out a reference, not a copy. Take a
    // copy, as the line test does, where the model changes before the value is used.
    const Annotation& only() {
        EXPECT_EQ(model.annotations().size(), 1u);
        return model.annotations().front();
    }
};

// --- Zoom ------------------------------------------------------------------------

TEST_F(CanvasConventionsTest, CtrlOrAltWheelZoomsAboutThePointer) {
    // Both modifiers have to zoom in the same way, so each round starts again from the fitted view
    // and the same threefold zoom.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier == Qt::ControlModifier ? "Ctrl" : "Alt");
        view->zoomToFit();
        // Larger than the view, so the pan is free to keep the point in place.
        view->zoom(3, QPointF(500, 400));
        const QPointF pointer(420, 330);
        // Remember which canvas point lies under the pointer before the wheel turns. Zooming about
        // the pointer means that this same point is still at (420, 330) afterwards, whatever the
        // new factor is.
        const QPointF canvasPoint = *view->viewToImage(pointer);
        const double before = view->zoomFactor();
        wheel(pointer, {}, {0, 120}, modifier);
        // Without this check a wheel event that did nothing would pass, because an unmoved point
        // also stays under the pointer.
        EXPECT_NE(view->zoomFactor(), before);
        const QPointF after = view->viewPoint(canvasPoint);
        EXPECT_NEAR(after.x(), pointer.x(), 1e-6);
        EXPECT_NEAR(after.y(), pointer.y(), 1e-6);
    }
    // Without a modifier the wheel pans and keeps the zoom.
    const double zoom = view->zoomFactor();
    wheel(QPointF(420, 330), {}, {0, -120});
    EXPECT_EQ(view->zoomFactor(), zoom);
}

TEST_F(CanvasConventionsTest, FitAndActualSizeSetTheScale) {
    view->zoom(3, QPointF(300, 300));
    ASSERT_NE(view->zoomFactor(), 1);
    view->zoomToFit();
    // The zoom factor is relative to the fitted size, so fitting means 1 for an image of any size.
    // The display scale is the absolute measure, in view points per image pixel.
    EXPECT_EQ(view->zoomFactor(), 1);
    EXPECT_EQ(view->panOffset(), QPointF());
    const double fitted = view->displayScale();

    // A large image fits below 100 %; 100 % is one image pixel per device pixel.
    QImage large(1600, 1200, QImage::Format_RGB32);
    large.fill(Qt::gray);
    const QString path = files.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(large.save(path));
    ASSERT_TRUE(test::openAndWait(model, path));
    // Lets the view take in the newly opened image before its scale is read.
    view->refresh();
    ASSERT_LT(view->displayScale(), 1);
    view->zoomToActualSize();
    // View points are device independent, so one image pixel per device pixel gives 1 / ratio: a
    // scale of 0.5 on a screen with a ratio of 2, and 1 on an ordinary one.
    EXPECT_NEAR(view->displayScale(), 1 / view->devicePixelRatioF(), 1e-9);
    view->zoomToFit();
    EXPECT_LT(view->displayScale(), 1);
    EXPECT_GT(fitted, 0);
}

// --- Shift constraints ------------------------------------------------------------

TEST_F(CanvasConventionsTest, ShiftSnapsArrowsAndLinesToFifteenDegreeSteps) {
    struct Case {
        QPointF drag;
        double degrees; // the snapped direction
    };
    // Each drag is close to a multiple of 15 degrees but mostly not on it. For example (100, 30)
    // points at about 16.7 degrees and snaps to 15, and (-50, -90) points at about -119 and snaps
    // to -120. With y growing downwards, positive angles turn clockwise on the screen.
    const Case cases[] = {
        {{100, 10}, 0},    {{100, 30}, 15},    {{100, 100}, 45}, {{10, 100}, 90},
        {{-100, 20}, 165}, {{-50, -90}, -120}, {{80, -5}, 0},    {{0, -60}, -90},
    };
    const QPointF start(150, 150);
    for (const AnnotationTool tool : {AnnotationTool::arrow, AnnotationTool::line}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(rawValue(tool).toStdString() + " " + std::to_string(c.degrees));
            // only() needs a single annotation, so the arrow or line of the previous case has to
            // go first.
            model.setAnnotations({});
            model.setActiveTool(tool);
            drag(at(start.x(), start.y()), at(start.x() + c.drag.x(), start.y() + c.drag.y()),
                 Qt::ShiftModifier);
            const Annotation& a = only();
            const QPointF d = a.end - a.start;
            EXPECT_EQ(a.start, start);
            EXPECT_NEAR(std::atan2(d.y(), d.x()) * 180 / std::numbers::pi, c.degrees, 1e-9);
            // The end is the pointer projected onto that direction.
            const double radians = c.degrees * std::numbers::pi / 180;
            // The dot product of the drag with the unit vector of the snapped direction. For (80,
            // -5) at 0 degrees it is 80, shorter than the drag itself; for (100, 30) at 15 degrees
            // it is about 104.4.
            const double length = c.drag.x() * std::cos(radians) + c.drag.y() * std::sin(radians);
            EXPECT_NEAR(std::hypot(d.x(), d.y()), length, 1e-9);
        }
    }

    // Moving an end with Shift snaps about the other end.
    model.setAnnotations({});
    model.setActiveTool(AnnotationTool::line);
    drag(at(100, 100), at(200, 100));
    const Annotation line = only();
    model.setActiveTool(AnnotationTool::select);
    model.setSelectedAnnotationID(line.id);
    // Relative to the fixed start (100, 100) the pointer ends at (90, 85), about 43.4 degrees,
    // which snaps to 45. Measured from the old end at (200, 100) the drag would point elsewhere,
    // so the expected angle shows which point the snapping uses.
    drag(at(200, 100), at(190, 185), Qt::ShiftModifier);
    const QPointF d = only().end - only().start;
    EXPECT_EQ(only().start, QPointF(100, 100));
    EXPECT_NEAR(std::atan2(d.y(), d.x()) * 180 / std::numbers::pi, 45, 1e-9);
}

TEST_F(CanvasConventionsTest, ShiftKeepsSquaresAndCirclesAndMovesAlongOneAxis) {
    struct Case {
        AnnotationTool tool;
        QPointF from, to;
        QRectF expected;
    };
    // The longer side of the drag sets both sides, and the shape grows from the press point
    // towards the pointer. From (200, 200) to (230, 120) the drag is 30 by 80 upwards, so the side
    // is 80 and the top edge is at 200 - 80 = 120.
    const Case drawn[] = {
        {AnnotationTool::square, {10, 10}, {110, 50}, {10, 10, 100, 100}},
        {AnnotationTool::circle, {200, 200}, {150, 190}, {150, 150, 50, 50}},
        {AnnotationTool::circle, {200, 200}, {230, 120}, {200, 120, 80, 80}},
    };
    for (const Case& c : drawn) {
        SCOPED_TRACE(rawValue(c.tool).toStdString());
        model.setAnnotations({});
        model.setActiveTool(c.tool);
        drag(at(c.from.x(), c.from.y()), at(c.to.x(), c.to.y()), Qt::ShiftModifier);
        EXPECT_EQ(only().rect, c.expected);
    }

    // Resizing by a corner keeps a square from the opposite corner; by a side
    // both sides follow.
    struct Resize {
        QPointF handle, to;
        QRectF expected;
    };
    // The first drag takes the bottom right corner and makes the box 120 by 70, so the side
    // becomes 120. The second takes the top left corner with (180, 160) fixed: 90 by 120 also
    // gives 120, and the origin moves to (60, 40).
    const Resize resizes[] = {
        {{180, 160}, {220, 170}, {100, 100, 120, 120}},
        {{100, 100}, {90, 40}, {60, 40, 120, 120}},
    };
    for (const Resize& r : resizes) {
        model.setAnnotations({});
        box();
        drag(at(r.handle.x(), r.handle.y()), at(r.to.x(), r.to.y()), Qt::ShiftModifier);
        EXPECT_EQ(only().rect.normalized(), r.expected);
    }
    model.setAnnotations({});
    box();
    // The pointer's x makes the width 200 - 100 = 100 and the height follows. The height grows
    // equally up and down from the old middle at y = 130, so the box spans 80 to 180. The
    // pointer's own y of 100 plays no part.
    drag(at(180, 130), at(200, 100), Qt::ShiftModifier); // right side
    EXPECT_EQ(only().rect.normalized(), QRectF(100, 100, 100, 100).translated(0, -20));

    // A move with Shift stays horizontal or vertical.
    model.setAnnotations({});
    box();
    // The drag is (50, 10), so the larger horizontal part is kept and the vertical part dropped.
    drag(at(140, 130), at(190, 140), Qt::ShiftModifier);
    EXPECT_EQ(only().rect, QRectF(150, 100, 80, 60));
    // Starts from the middle of the box where the first move left it. The drag is (-5, -30), so
    // this time only the vertical part counts and the top goes from 100 to 70.
    drag(at(190, 130), at(185, 100), Qt::ShiftModifier);
    EXPECT_EQ(only().rect, QRectF(150, 70, 80, 60));
}

// --- Nudge, Escape, Delete, duplicate ----------------------------------------------

TEST_F(CanvasConventionsTest, ArrowKeysNudgeAndABurstIsOneUndoStep) {
    const Annotation original = box();
    // Counted after box(), so that placing the annotation is not mistaken for a nudge step.
    const std::size_t steps = model.undoStack().size();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    // A plain arrow key moves by 1 and Shift makes it 10: three steps right and one long step left
    // give 3 - 10 = -7, and one long step down gives 10.
    EXPECT_EQ(only().rect, original.rect.translated(-7, 10));
    EXPECT_TRUE(model.hasUnsavedChanges());
    // The burst closes once the keys pause.
    ASSERT_TRUE(spinUntil([&] { return model.undoStack().size() == steps + 1; }));
    key(Qt::Key_Up);
    // Undo takes the running burst as its own step first.
    model.undo();
    EXPECT_EQ(only().rect, original.rect.translated(-7, 10));
    model.undo();
    EXPECT_EQ(only().rect, original.rect);

    // Nothing selected: the keys move nothing and record nothing.
    model.setSelectedAnnotationID(std::nullopt);
    const std::size_t now = model.undoStack().size();
    key(Qt::Key_Left);
    // Closes a burst at once instead of waiting for the pause, so a step recorded by mistake would
    // already show in the count.
    view->finishNudge();
    EXPECT_EQ(model.undoStack().size(), now);
}

TEST_F(CanvasConventionsTest, EscapePutsBackWhatAGestureChangedAndRecordsNothing) {
    const Annotation original = box();
    const std::vector<Annotation> document = model.annotations();
    const std::size_t steps = model.undoStack().size();
    // Clears the flag after the setup, so that at the end of each case it can only have been set
    // by the cancelled gesture.
    model.restoreUnsavedChanges(false);

    struct Case {
        const char* name;
        AnnotationTool tool;
        QPointF from, to;
    };
    const Case cases[] = {
        {"move", AnnotationTool::select, {140, 130}, {240, 230}},
        {"resize", AnnotationTool::select, {180, 160}, {300, 280}},
        {"create", AnnotationTool::circle, {300, 40}, {380, 90}},
        {"create arrow", AnnotationTool::arrow, {300, 40}, {380, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setActiveTool(c.tool);
        if (c.tool == AnnotationTool::select) {
            model.setSelectedAnnotationID(original.id);
        }
        press(at(c.from.x(), c.from.y()));
        // Goes by way of the halfway point, so that the gesture has already changed something when
        // Escape arrives.
        moveTo(at((c.from.x() + c.to.x()) / 2, (c.from.y() + c.to.y()) / 2));
        moveTo(at(c.to.x(), c.to.y()));
        // Escape must meet a running gesture; otherwise the checks below would pass with nothing
        // to put back.
        ASSERT_NE(view->interaction(), Interaction::none());
        key(Qt::Key_Escape);
        EXPECT_EQ(view->interaction(), Interaction::none());
        EXPECT_FALSE(view->draft().has_value());
        EXPECT_EQ(model.annotations(), document);
        // The rest of the drag does nothing.
        moveTo(at(c.to.x() + 10, c.to.y() + 10));
        release(at(c.to.x() + 10, c.to.y() + 10));
        EXPECT_EQ(model.annotations(), document);
        EXPECT_EQ(model.undoStack().size(), steps);
        EXPECT_FALSE(model.hasUnsavedChanges());
    }
}

TEST_F(CanvasConventionsTest, DuplicateCopiesTheSelectionOffsetAsOneStep) {
    const Annotation original = box();
    const std::size_t steps = model.undoStack().size();
    view->zoom(2, QPointF(500, 400));
    const double scale = view->displayScale();
    view->duplicateSelection();
    ASSERT_EQ(model.annotations().size(), 2u);
    const Annotation copy = model.annotations().back();
    EXPECT_NE(copy.id, original.id);
    EXPECT_EQ(model.selectedAnnotationID(), copy.id);
    // The offset is 10 points on the screen, not 10 canvas units, so it is divided by the scale:
    // at a display scale of 2 the copy lies 5 units to the right and below. The view is zoomed
    // beforehand to tell the two apart.
    EXPECT_NEAR(copy.rect.x() - original.rect.x(), 10 / scale, 1e-9);
    EXPECT_NEAR(copy.rect.y() - original.rect.y(), 10 / scale, 1e-9);
    EXPECT_EQ(copy.rect.size(), original.rect.size());
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    model.undo();
    EXPECT_EQ(model.annotations().size(), 1u);

    // Nothing selected: nothing happens.
    model.setSelectedAnnotationID(std::nullopt);
    view->duplicateSelection();
    EXPECT_EQ(model.annotations().size(), 1u);
}

// --- A second button during a gesture ------------------------------------------------

TEST_F(CanvasConventionsTest, ASecondButtonDuringAGestureIsIgnoredUntilItEnds) {
    struct Case {
        const char* name;
        AnnotationTool tool;
        QPointF from, to;
        QRectF expected; // the annotation's box afterwards
    };
    // The expected boxes come from the left button's path alone. The move shifts by (50, 50), the
    // resize puts the bottom right corner at (200, 200), and the new square is the plain 100 by 60
    // drag because Shift is not held.
    const Case cases[] = {
        {"move", AnnotationTool::select, {140, 130}, {190, 180}, {150, 150, 80, 60}},
        {"resize", AnnotationTool::select, {180, 160}, {200, 200}, {100, 100, 100, 100}},
        {"create", AnnotationTool::square, {10, 10}, {110, 70}, {10, 10, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setAnnotations({});
        if (c.tool == AnnotationTool::select) {
            box();
        } else {
            model.setActiveTool(c.tool);
        }
        const std::size_t steps = model.undoStack().size();
        model.restoreUnsavedChanges(false);
        const QPointF from = at(c.from.x(), c.from.y());
        const QPointF to = at(c.to.x(), c.to.y());
        const QPointF middle = (from + to) / 2;
        const QPointF panBefore = view->panOffset();
        press(from);
        moveTo(middle);
        // The middle button goes down halfway and up again at the end point while the left one
        // stays held. Neither event may end the gesture or begin a pan.
        sendButtons(QEvent::MouseButtonPress, middle, Qt::MiddleButton,
                    Qt::LeftButton | Qt::MiddleButton);
        moveTo(to, Qt::NoModifier, Qt::LeftButton | Qt::MiddleButton);
        sendButtons(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::LeftButton);
        // Only the release of the button that began the gesture ends it, so it must still be
        // running here.
        EXPECT_NE(view->interaction(), Interaction::none());
        release(to);
        EXPECT_EQ(view->interaction(), Interaction::none());
        EXPECT_FALSE(view->draft().has_value());
        EXPECT_EQ(view->panOffset(), panBefore);
        EXPECT_EQ(only().rect, c.expected);
        // One step for the whole gesture: the extra button neither splits it nor adds an entry of
        // its own.
        EXPECT_EQ(model.undoStack().size(), steps + 1);
        EXPECT_TRUE(model.hasUnsavedChanges());
    }

    // A pan with the middle button ignores a left press: nothing is drawn.
    model.setAnnotations({});
    model.setActiveTool(AnnotationTool::square);
    // Zoomed in so that the image is larger than the view and the pan is free to move.
    view->zoom(3, QPointF(500, 400));
    const QPointF pan = view->panOffset();
    sendButtons(QEvent::MouseButtonPress, at(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    moveTo(at(120, 100), Qt::NoModifier, Qt::MiddleButton);
    sendButtons(QEvent::MouseButtonPress, at(120, 100), Qt::LeftButton,
                Qt::LeftButton | Qt::MiddleButton);
    moveTo(at(140, 110), Qt::NoModifier, Qt::LeftButton | Qt::MiddleButton);
    sendButtons(QEvent::MouseButtonRelease, at(140, 110), Qt::LeftButton, Qt::MiddleButton);
    EXPECT_EQ(view->interaction(), Interaction::pan());
    sendButtons(QEvent::MouseButtonRelease, at(140, 110), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(view->interaction(), Interaction::none());
    // The pan follows the pointer from (100, 100) to (140, 110), including the stretch where the
    // left button was also held.
    EXPECT_EQ(view->panOffset(), pan + QPointF(40, 10));
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_FALSE(view->draft().has_value());
}

// --- Keyboard only ---------------------------------------------------------------------

TEST_F(CanvasConventionsTest, TheKeyboardAloneSelectsMovesDeletesAndLeaves) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    column->addWidget(before);
    view->setParent(&window);
    column->addWidget(view.get(), 1);
    column->addWidget(after);
    // The window goes first; the canvas stays the fixture's.
    struct GiveBack {
        QWidget* canvas;
        // Runs before the window's destructor, as the object is declared after it. A Qt parent
        // deletes its children, so a canvas still attached would be destroyed there although the
        // fixture owns it.
        ~GiveBack() { canvas->setParent(nullptr); }
    } giveBack{view.get()};
    window.resize(1000, 900);
    window.show();
    // A widget reports focus only while its window is active, and the checks below depend on
    // hasFocus().
    QApplication::setActiveWindow(&window);
    const Annotation first =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 50, 50)});
    const Annotation second =
        place(Annotation{.kind = AnnotationKind::circle, .rect = QRectF(100, 100, 50, 50)});
    model.setSelectedAnnotationID(std::nullopt);
    model.setActiveTool(AnnotationTool::select);

    // The fixture's canvas joined the window last: put it between the buttons.
    QWidget::setTabOrder(before, view.get());
    QWidget::setTabOrder(view.get(), after);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    // With nothing selected, Page Down starts at the annotation placed first and then goes on in
    // the order of placing. Page Up from the first one wraps to the last.
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(model.selectedAnnotationID(), first.id);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(model.selectedAnnotationID(), second.id);
    QTest::keyClick(view.get(), Qt::Key_PageDown); // round to the first
    EXPECT_EQ(model.selectedAnnotationID(), first.id);
    QTest::keyClick(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(model.selectedAnnotationID(), second.id);
    // The second annotation is selected, and Shift makes the step 10, so its left edge goes from
    // 100 to 90.
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(model.annotations().back().rect, QRectF(90, 100, 50, 50));
    QTest::keyClick(view.get(), Qt::Key_Delete);
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations().front().id, first.id);
    // Tab has to leave the canvas even after an annotation was handled; otherwise the keyboard
    // would be trapped in it.
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_FALSE(view->accessibleDescription().isEmpty());
}

} // namespace
} // namespace quibbet::test
