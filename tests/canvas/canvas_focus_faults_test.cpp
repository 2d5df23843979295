/*
 * Checks where the keyboard focus goes when text edits, sticker drags and the sticker note buttons
 * meet other widgets and windows. The canvas sits in a real, active window next to a plain text
 * field, because focus is only reported in an active window. Focus changes and layout partly take
 * effect once the event loop runs, so the tests spin or process events before they look. The last
 * test uses the same window to check that a cleared canvas takes the size of the view as it is
 * now.
 */
#include "canvas/inline_text_editor.h"
#include "canvas/sticker_note_side_button.h"
#include "canvas_test_support.h"
#include "geometry/annotation_geometry.h"
#include "geometry/editor_layout.h"
#include "geometry/sticker_note_geometry.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace quibbet::test {
namespace {

// The canvas in an active window beside a text field standing in for the
// note (somewhere else for the keyboard to go).
class CanvasFocusTest : public CanvasTest {
protected:
    // The base class comes first, as it provides the canvas that is moved into the window here.
    // The wait at the end makes sure that every test begins with an active window.
    void SetUp() override {
        CanvasTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        view->setParent(&window);
        layout->addWidget(view.get(), 1);
        window.resize(1000, 900);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The window is destroyed before the base fixture's members and would delete the canvas as its
    // child, so the canvas is detached first.
    void TearDown() override { view->setParent(nullptr); }

    void openNewText(const QString& text, QPointF canvasPoint = QPointF(50, 50)) {
        model.setActiveTool(AnnotationTool::text);
        // The layout decides the canvas size in this window, so the view is asked for the position
        // of the point.
        const QPointF point = view->viewPoint(canvasPoint);
        press(point);
        release(point);
        ASSERT_TRUE(view->isTextEditorOpen());
        ASSERT_TRUE(spinUntil([&] { return view->textEditor()->hasFocus(); }));
        QTest::keyClicks(view->textEditor(), text);
    }
    Annotation placeSticker() {
        std::optional<Annotation> sticker = model.makeSticker(QPointF(200, 150), 2);
        EXPECT_TRUE(sticker);
        model.addPlacedAnnotation(*sticker);
        model.setActiveTool(AnnotationTool::select);
        // The note buttons belong to a selected sticker under the select tool, so both are set
        // before a test asks for the buttons.
        model.setSelectedAnnotationID(model.annotations().back().id);
        return model.annotations().back();
    }
    StickerNoteSideButton* button(StickerNotePosition side) {
        return view->stickerNoteSideButton(side);
    }

    QWidget window;
    // Must stay declared after the window, since its initialiser passes the window as parent. The
    // window also deletes it.
    QPlainTextEdit* elsewhere = new QPlainTextEdit(&window);
};

TEST_F(CanvasFocusTest, ClickingIntoAnotherFieldDuringATextEditKeepsThatFieldFocused) {
    openNewText(QStringLiteral("Hi"));
    // A text edit receives its mouse events on its viewport, so the click goes there and not to
    // the widget itself.
    QTest::mouseClick(elsewhere->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    // The edit ends (committing its text) once the event loop runs.
    ASSERT_TRUE(spinUntil([&] { return !view->isTextEditorOpen(); }));
    // Runs whatever focus change is still pending, so that a canvas taking the keyboard back late
    // would be noticed by the check below.
    QApplication::processEvents();
    EXPECT_EQ(model.annotations().back().text, QStringLiteral("Hi"));
    EXPECT_TRUE(elsewhere->hasFocus());
    // The first key already lands there.
    QTest::keyClicks(elsewhere, QStringLiteral("x"));
    EXPECT_EQ(elsewhere->toPlainText(), QStringLiteral("x"));

    // Ended with Escape, the keyboard comes back to the canvas.
    openNewText(QStringLiteral("Yo"), QPointF(50, 250));
    QTest::keyClick(view->textEditor(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !view->isTextEditorOpen(); }));
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(CanvasFocusTest, SwitchingToAnotherApplicationKeepsTheTextEditOpen) {
    openNewText(QStringLiteral("Way"));
    // A second top-level window plays the other application: the editor loses the focus because
    // its window becomes inactive, not because another field was chosen.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::processEvents();
    EXPECT_TRUE(view->isTextEditorOpen());
    EXPECT_TRUE(model.annotations().empty());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(spinUntil([&] { return view->textEditor()->hasFocus(); }));
    // The edit goes on where it stopped. Had the text been committed, or been selected when the
    // focus returned, the result would not be the single annotation "Wayland".
    QTest::keyClicks(view->textEditor(), QStringLiteral("land"));
    view->finishTextEditing();
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations().back().text, QStringLiteral("Wayland"));
}

TEST_F(CanvasFocusTest, DeletingAStickerWhileDraggingItLeavesTheNextOnesButtonsShown) {
    const Annotation sticker = placeSticker();
    const QPointF centre = view->viewPoint(sticker.sticker->artworkFrame.center());
    view->setFocus();
    // The press is on the artwork and the move goes 20 points sideways, enough for the drag to
    // count as begun. The delete key then removes the sticker while the button is still down.
    press(centre);
    moveTo(centre + QPointF(20, 0));
    ASSERT_TRUE(view->isStickerDragInProgress());
    QTest::keyClick(view.get(), Qt::Key_Delete);
    release(centre + QPointF(20, 0));
    EXPECT_TRUE(model.annotations().empty());
    // The drag state has to end although its sticker no longer exists; if it stayed set, the next
    // sticker's buttons would remain hidden.
    EXPECT_FALSE(view->isStickerDragInProgress());

    placeSticker();
    EXPECT_TRUE(button(StickerNotePosition::top)->isVisible());
    EXPECT_TRUE(button(StickerNotePosition::bottom)->isVisible());
}

TEST_F(CanvasFocusTest, TheStickerNoteButtonsTabLoopClosesAndCornersStayTheCanvas) {
    const Annotation sticker = placeSticker();
    StickerNoteSideButton* top = button(StickerNotePosition::top);
    StickerNoteSideButton* bottom = button(StickerNotePosition::bottom);
    top->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(spinUntil([&] { return top->hasFocus(); }));
    // There are just the two buttons in this loop: Tab goes from top to bottom and from there back
    // to top, without leaving for the canvas or the text field.
    QTest::keyClick(top, Qt::Key_Tab);
    EXPECT_TRUE(bottom->hasFocus());
    QTest::keyClick(bottom, Qt::Key_Tab);
    EXPECT_TRUE(top->hasFocus());
    // Escape gives the keyboard back to the canvas, the sticker still selected.
    QTest::keyClick(top, Qt::Key_Escape);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(model.selectedAnnotationID(), sticker.id);
    // Enter on the selected sticker gives it to its buttons again.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(top->hasFocus());

    // Over the frame's middle the button hovers; near a corner of a small
    // sticker, where the canvas resizes, it neither hovers nor explains.
    const QPointF middle = QRectF(top->rect()).center();
    QMouseEvent over(QEvent::MouseMove, middle, top->mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top, &over);
    EXPECT_TRUE(top->isPointerHovering());

    std::vector<Annotation> annotations = model.annotations();
    StickerAnnotationData& data = *annotations.back().sticker;
    // The factor brings the artwork to a width of 12 canvas units, so small that the button
    // reaches into the corner area. The bounds are worked out again afterwards because rect has to
    // match the scaled sticker data.
    StickerNoteGeometry::scale(data, 12 / data.artworkFrame.width());
    annotations.back().rect = AnnotationGeometry::paintedBounds(annotations.back());
    model.setAnnotations(std::move(annotations));
    // Tells the canvas that the model changed; the events processed next let the button move to
    // the smaller sticker before its geometry is used.
    model.noteCanvasChange();
    QApplication::processEvents();
    const QRectF box = view->viewport().imageToView(model.annotations().back().rect.normalized());
    const QPointF corner = top->mapFromParent(box.topLeft());
    // These two conditions give the test its meaning: the canvas refuses the corner for the note
    // button, yet the corner lies within the button's own rectangle, give or take 2 points. The
    // button must therefore ask the canvas and not rely on its rectangle.
    ASSERT_FALSE(view->shouldAcceptStickerNoteSideHit(StickerNotePosition::top, box.topLeft()));
    ASSERT_TRUE(top->rect().adjusted(-2, -2, 2, 2).contains(corner.toPoint()));
    QMouseEvent nearCorner(QEvent::MouseMove, corner, top->mapToGlobal(corner), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top, &nearCorner);
    EXPECT_FALSE(top->isPointerHovering());
    QHelpEvent tip(QEvent::ToolTip, corner.toPoint(), top->mapToGlobal(corner.toPoint()));
    QApplication::sendEvent(top, &tip);
    // Qt events start out accepted, so a false value means that the tooltip request was actively
    // ignored.
    EXPECT_FALSE(tip.isAccepted());
}

TEST_F(CanvasFocusTest, ClearingTheCanvasFitsTheBlankOneToTheWindowAtOnce) {
    // Resized while an image is open: the blank size of the last fit stays.
    window.resize(800, 600);
    // SetUp made the window 1000 wide, so a narrower view shows that the resize has reached the
    // canvas.
    ASSERT_TRUE(spinUntil([&] { return view->width() < 1000; }));
    model.purgeCanvas();
    QApplication::processEvents();
    // Computed from the present view size by the layout's own function. The test thus checks which
    // size the clearing used, not the formula itself.
    const std::optional<QSizeF> fitted = EditorLayout::blankCanvasSize(QSizeF(view->size()));
    ASSERT_TRUE(fitted);
    EXPECT_EQ(model.imageSize(), *fitted);
    EXPECT_EQ(model.blankCanvasSize(), *fitted);
}

} // namespace
} // namespace quibbet::test
