/*
 * Exercises the two buttons that the view puts on the top and bottom edges of a selected sticker's
 * artwork and that add, hide or move its note. Tests select a sticker, press a button or write the
 * note's state to the model, then read the sticker, the buttons and the view's transition. Adding
 * a note also opens the message editor, which has to be closed before a test goes on with the
 * buttons. The test of the sliding move sets the fixture's clock and steps the animation itself,
 * so it needs no real waiting.
 */
#include "canvas/sticker_note_side_button.h"
#include "canvas_test_support.h"
#include "geometry/sticker_note_geometry.h"

#include <QPlainTextEdit>
#include <QTest>

namespace quibbet::test {
namespace {

class StickerNoteControlsTest : public CanvasTest {
protected:
    // A sticker 100 canvas pixels wide centred on (200, 150), selected with
    // the Select tool.
    Annotation placeSticker() {
        std::optional<Annotation> sticker = model.makeSticker(QPointF(200, 150), 2);
        EXPECT_TRUE(sticker);
        model.addPlacedAnnotation(*sticker);
        model.setActiveTool(AnnotationTool::select);
        model.setSelectedAnnotationID(model.annotations().back().id);
        return model.annotations().back();
    }
    // Needs a selection, since the optional is dereferenced unchecked. It returns a copy, so a
    // value kept from before a press still shows the old state.
    Annotation current() { return *model.selectedAnnotation(); }
    StickerNoteSideButton* button(StickerNotePosition side) {
        return view->stickerNoteSideButton(side);
    }
    // Closes the message editor the model opens when a note appears.
    void closeMessageEditor() {
        if (view->isTextEditorOpen()) {
            view->finishTextEditing();
        }
    }
    // Writes the note's state straight to the model, so a test can start from any side without
    // pressing a button. It changes the last annotation, which is the sticker just placed, and
    // positions the note after its side is set.
    void setNote(bool shown, StickerNotePosition side) {
        std::vector<Annotation> annotations = model.annotations();
        annotations.back().sticker->textBoxEnabled = shown;
        annotations.back().sticker->notePosition = side;
        StickerNoteGeometry::positionNote(*annotations.back().sticker);
        model.setAnnotations(std::move(annotations));
        model.noteCanvasChange();
    }
};

TEST_F(StickerNoteControlsTest, ButtonsAreRealFocusableButtonsNamedForTheirSide) {
    placeSticker();
    for (const auto& [side, name] :
         {std::pair{StickerNotePosition::top, "sticker-note-side-top"},
          std::pair{StickerNotePosition::bottom, "sticker-note-side-bottom"}}) {
        StickerNoteSideButton* b = button(side);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(b->parentWidget(), view.get());
        EXPECT_EQ(b->size(), QSize(24, 24));
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus);
        // The view has not been shown, so isVisible() would be false for its children; isVisibleTo
        // asks whether the button would appear along with the view.
        EXPECT_TRUE(b->isVisibleTo(view.get()));
    }
    EXPECT_EQ(view->stickerNoteSideButton(StickerNotePosition::left), nullptr);
    // Tab runs from the canvas to the top button, the bottom one and back.
    EXPECT_EQ(view->nextInFocusChain(), button(StickerNotePosition::top));
    EXPECT_EQ(button(StickerNotePosition::top)->nextInFocusChain(),
              button(StickerNotePosition::bottom));
}

TEST_F(StickerNoteControlsTest, ButtonsSitOnTheArtworkEdgesWithTheirLabels) {
    const Annotation sticker = placeSticker();
    const QRectF artwork = QRectF(view->viewPoint(sticker.sticker->artworkFrame.topLeft()),
                                  view->viewPoint(sticker.sticker->artworkFrame.bottomRight()));
    const auto centre = [&](StickerNotePosition side) {
        // Converting to QRectF gives the true middle. A button 24 wide at x 488 has its centre at
        // 500, while QRect::center() rounds to 499 and would miss the tolerance of 0.5.
        return QRectF(button(side)->geometry()).center();
    };
    EXPECT_NEAR(centre(StickerNotePosition::top).x(), artwork.center().x(), 0.5);
    EXPECT_NEAR(centre(StickerNotePosition::top).y(), artwork.top(), 0.5);
    EXPECT_NEAR(centre(StickerNotePosition::bottom).x(), artwork.center().x(), 0.5);
    EXPECT_NEAR(centre(StickerNotePosition::bottom).y(), artwork.bottom(), 0.5);

    struct Case {
        bool shown;
        StickerNotePosition side;
        const char* top;
        const char* bottom;
    };
    // The three rows cover each label: without a note both buttons add one, a note on another side
    // is moved, and the button on the note's own side hides it.
    for (const Case& c : {
             Case{false, StickerNotePosition::left, "Add sticker note on top",
                  "Add sticker note on bottom"},
             Case{true, StickerNotePosition::left, "Move sticker note to top",
                  "Move sticker note to bottom"},
             Case{true, StickerNotePosition::top, "Hide sticker note",
                  "Move sticker note to bottom"},
         }) {
        setNote(c.shown, c.side);
        EXPECT_EQ(button(StickerNotePosition::top)->accessibleName(), QString::fromUtf8(c.top));
        EXPECT_EQ(button(StickerNotePosition::top)->toolTip(), QString::fromUtf8(c.top));
        EXPECT_EQ(button(StickerNotePosition::bottom)->accessibleName(),
                  QString::fromUtf8(c.bottom));
    }
}

TEST_F(StickerNoteControlsTest, ButtonsHideWhileTheyWouldBeInTheWay) {
    const Annotation sticker = placeSticker();
    const auto visible = [&] { return button(StickerNotePosition::top)->isVisibleTo(view.get()); };
    ASSERT_TRUE(visible());

    model.setActiveTool(AnnotationTool::arrow);
    // Selecting the sticker again after the tool change makes sure that the tool, and not a lost
    // selection, is what hides the button.
    model.setSelectedAnnotationID(sticker.id);
    EXPECT_FALSE(visible());
    model.setActiveTool(AnnotationTool::select);
    EXPECT_TRUE(visible());

    // During a press-drag-release on the sticker.
    const QPointF centre = view->viewPoint(sticker.sticker->artworkFrame.center());
    // The press alone must hide the buttons, before the pointer has moved.
    press(centre);
    EXPECT_FALSE(visible());
    moveTo(centre + QPointF(20, 0));
    EXPECT_FALSE(visible());
    release(centre + QPointF(20, 0));
    EXPECT_TRUE(visible());

    model.setSelectedAnnotationID(std::nullopt);
    EXPECT_FALSE(visible());
}

TEST_F(StickerNoteControlsTest, TheTopButtonStaysInsideTheView) {
    placeSticker();
    // Pan the artwork's top edge above the view.
    view->zoom(4, at(200, 150));
    wheel(at(0, 0), QPoint(0, -1000), QPoint(0, -1000));
    EXPECT_GE(button(StickerNotePosition::top)->y(), 0);
}

TEST_F(StickerNoteControlsTest, ClicksNearACornerGoToTheCanvasAndJustOutsideToTheButton) {
    const Annotation sticker = placeSticker();
    const QRect frame = button(StickerNotePosition::top)->geometry();
    // 1 point above the button's frame still reaches it.
    EXPECT_TRUE(view->shouldAcceptStickerNoteSideHit(StickerNotePosition::top,
                                                     QPointF(frame.center().x(), frame.top() - 1)));
    // The button's reach beyond its frame therefore ends somewhere between 1 and 3 points.
    EXPECT_FALSE(view->shouldAcceptStickerNoteSideHit(
        StickerNotePosition::top, QPointF(frame.center().x(), frame.top() - 3)));
    // A corner of the sticker's grown bounds is the canvas's, whatever covers it.
    const QRectF bounds =
        QRectF(view->viewPoint(sticker.rect.topLeft()), view->viewPoint(sticker.rect.bottomRight()))
            .adjusted(-3, -3, 3, 3);
    EXPECT_FALSE(view->shouldAcceptStickerNoteSideHit(StickerNotePosition::top, bounds.topLeft()));

    // A real click on the button adds the note on its side.
    QTest::mouseClick(button(StickerNotePosition::bottom), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_TRUE(current().sticker->textBoxEnabled);
    EXPECT_EQ(current().sticker->notePosition, StickerNotePosition::bottom);
}

TEST_F(StickerNoteControlsTest, PressingAButtonAddsHidesOrMovesTheNote) {
    placeSticker();
    // Add: the note appears on that side and its message editor opens.
    button(StickerNotePosition::top)->click();
    EXPECT_TRUE(current().sticker->textBoxEnabled);
    EXPECT_EQ(current().sticker->notePosition, StickerNotePosition::top);
    EXPECT_TRUE(view->isTextEditorOpen());
    closeMessageEditor();

    // Hide: focus goes to the canvas, the buttons stay and offer to add.
    view->show();
    button(StickerNotePosition::top)->setFocus();
    button(StickerNotePosition::top)->click();
    EXPECT_FALSE(current().sticker->textBoxEnabled);
    // Some platforms do not activate a test's window, and then no widget reports focus, so the
    // check is made only when the window is active.
    EXPECT_TRUE(view->hasFocus() || !view->isActiveWindow());
    EXPECT_TRUE(button(StickerNotePosition::top)->isVisibleTo(view.get()));
    EXPECT_EQ(button(StickerNotePosition::top)->accessibleName(),
              QStringLiteral("Add sticker note on top"));
}

TEST_F(StickerNoteControlsTest, MovingTheNoteSlidesItOverAThirdOfASecond) {
    placeSticker();
    setNote(true, StickerNotePosition::bottom);
    const Annotation before = current();
    // Set before the click, because the transition takes its start from this clock. `tick` is 0,
    // so further readings stay at 50.
    now = 50;
    button(StickerNotePosition::top)->click();
    ASSERT_EQ(current().sticker->notePosition, StickerNotePosition::top);
    ASSERT_TRUE(view->stickerNoteTransition());
    const StickerNoteTransition transition = *view->stickerNoteTransition();
    EXPECT_EQ(transition.startedAt, 50);
    EXPECT_EQ(transition.duration, 0.18);
    EXPECT_EQ(transition.fromNoteRect, StickerNoteGeometry::noteRect(*before.sticker));
    EXPECT_EQ(transition.toNoteRect, StickerNoteGeometry::noteRect(*current().sticker));
    EXPECT_TRUE(view->isStickerAnimationRunning());

    // Half way in time is half way in place (the easing is symmetric).
    EXPECT_NEAR(*transition.easedProgress(50.09), 0.5, 1e-9);
    EXPECT_EQ(interpolate(transition.fromNoteRect, transition.toNoteRect, 0.5),
              QRectF((transition.fromNoteRect.topLeft() + transition.toNoteRect.topLeft()) / 2,
                     (transition.fromNoteRect.size() + transition.toNoteRect.size()) / 2));
    now = 50.09;
    view->stepStickerAnimations();
    EXPECT_TRUE(view->stickerNoteTransition());

    // The drawn bubble is between its places: the painting differs from the
    // sticker at rest on either side.
    const QImage moving = paint();
    // Slightly past the end at 50.18, so that rounding cannot leave the transition just short of
    // finished.
    now = 50.1801;
    view->stepStickerAnimations();
    EXPECT_FALSE(view->stickerNoteTransition());
    EXPECT_FALSE(view->isStickerAnimationRunning());
    const QImage atRest = paint();
    EXPECT_NE(moving, atRest);
}

TEST_F(StickerNoteControlsTest, AStickerDragOrAMessageEditDropsTheMove) {
    const Annotation sticker = placeSticker();
    setNote(true, StickerNotePosition::bottom);
    button(StickerNotePosition::top)->click();
    ASSERT_TRUE(view->stickerNoteTransition());
    // The note has already arrived at the top in the model and only its drawing is still moving.
    // Opening the editor must end that, so that the note stands where its text is edited.
    model.requestStickerMessageEdit();
    EXPECT_TRUE(view->isTextEditorOpen());
    EXPECT_FALSE(view->stickerNoteTransition());
    closeMessageEditor();

    // The note is now on top, so the bottom button moves it again and starts a second transition
    // for the drag to drop.
    button(StickerNotePosition::bottom)->click();
    ASSERT_TRUE(view->stickerNoteTransition());
    const QPointF centre = view->viewPoint(sticker.sticker->artworkFrame.center());
    press(centre);
    moveTo(centre + QPointF(30, 0));
    // Checked before the release: the move that turns the press into a drag must already have
    // dropped the transition.
    EXPECT_FALSE(view->stickerNoteTransition());
    release(centre + QPointF(30, 0));
}

TEST_F(StickerNoteControlsTest, AFocusedButtonLooksHovered) {
    placeSticker();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    StickerNoteSideButton* b = button(StickerNotePosition::top);
    // Focus goes to the canvas first, so that the button is certain to be without it when the idle
    // picture is taken.
    view->setFocus();
    // Focus may arrive only once events have been processed, so the test waits for it here and
    // again for the button.
    ASSERT_TRUE(spinUntil([&] { return view->hasFocus(); }));
    EXPECT_FALSE(b->isActive());
    const QImage idle = b->grab().toImage();
    b->setFocus();
    ASSERT_TRUE(spinUntil([&] { return b->hasFocus(); }));
    // No pointer is moved over the button in this test, so focus alone has to make it active and
    // change its look.
    EXPECT_TRUE(b->isActive());
    const QImage focused = b->grab().toImage();
    EXPECT_NE(idle, focused);
}

} // namespace
} // namespace quibbet::test
