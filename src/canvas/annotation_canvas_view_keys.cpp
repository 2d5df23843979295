/*
 * Turns key presses into edits of the selection: nudging, deleting, stepping to a neighbour,
 * opening, cropping and backing out with Escape; duplicating lives here as well. Nudges are
 * gathered: nudgeSelection() keeps a snapshot from before the first one, and finishNudge(), run by
 * a timer or by another command, commits them as one transaction. Deleting, duplicating, stepping
 * and opening therefore finish a burst before they act. Space only sets a flag, cleared on release
 * or loss of focus.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/sticker_note_side_button.h"
#include "editor/editor_model.h"
#include "geometry/annotation_transforms.h"

#include <QKeyEvent>

#include <algorithm>

namespace quibbet {

namespace {

// Key presses closer together than this are one burst of nudges, one step.
constexpr int nudgeBurstMilliseconds = 600;
// Canvas pixels per arrow key press, and with Shift.
constexpr double nudgeStep = 1;
constexpr double largeNudgeStep = 10;
// View points a duplicate sits below and to the right of its original.
constexpr double duplicateOffset = 10;

std::optional<QPointF> arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-1, 0);
    case Qt::Key_Right:
        return QPointF(1, 0);
    case Qt::Key_Up:
        return QPointF(0, -1);
    case Qt::Key_Down:
        return QPointF(0, 1);
    default:
        return std::nullopt;
    }
}

} // namespace

void AnnotationCanvasView::setSpaceHeld(bool held) {
    spaceHeld_ = held;
}

void AnnotationCanvasView::deleteSelection() {
    if (!model_) {
        return;
    }
    // Gesture and burst are ended first, so the deletion is not mixed into the move before it.
    finishGesture();
    finishNudge();
    model_->deleteSelected();
    refreshInteractionState();
}

void AnnotationCanvasView::duplicateSelection() {
    if (!model_) {
        return;
    }
    finishGesture();
    finishNudge();
    model_->finishInlineTextEditing();
    const std::optional<Annotation> selected = model_->selectedAnnotation();
    if (!selected) {
        return;
    }
    // Turns view points into canvas pixels: the offset of 10 is 20 pixels at scale 0.5 and 5 at
    // scale 2. The floor keeps a zero scale from dividing.
    const double scale = std::max(displayScale(), 1e-9);
    // Taken after the text edit has ended and before the list changes, so the transaction holds
    // the duplicate alone.
    const CanvasSnapshot previous = model_->canvasSnapshot();
    Annotation copy = translated(*selected, QPointF(duplicateOffset, duplicateOffset) / scale);
    // Annotations are looked up by id, so the copy needs its own. Appended last, it is drawn above
    // its original.
    copy.id = QUuid::createUuid();
    std::vector<Annotation> annotations = model_->annotations();
    annotations.push_back(copy);
    model_->setAnnotations(std::move(annotations));
    model_->recalculateCanvasExtent();
    model_->setSelectedAnnotationID(copy.id);
    model_->commitTransaction(previous);
    model_->noteCanvasChange();
    refreshInteractionState();
}

// The offset is in canvas pixels, whatever the zoom. Ignored while a gesture is running.
void AnnotationCanvasView::nudgeSelection(QPointF offset) {
    if (!model_ || !model_->selectedAnnotationID() || isGestureActive()) {
        return;
    }
    // Only the first press of a burst takes the snapshot; later ones must leave it alone, or the
    // commit would cover just the last step.
    if (!nudgeSnapshot_) {
        model_->finishInlineTextEditing();
        nudgeSnapshot_ = model_->canvasSnapshot();
    }
    const std::optional<Annotation> selected = model_->selectedAnnotation();
    if (!selected) {
        return;
    }
    replaceAnnotation(translated(*selected, offset));
    // A new timer has an interval of 0, so this runs once. Connecting on each press would call
    // finishNudge() several times per timeout.
    if (nudgeTimer_.interval() != nudgeBurstMilliseconds) {
        nudgeTimer_.setSingleShot(true);
        nudgeTimer_.setInterval(nudgeBurstMilliseconds);
        connect(&nudgeTimer_, &QTimer::timeout, this, &AnnotationCanvasView::finishNudge);
    }
    // Starting again restarts the wait: presses at 0, 400 and 900 milliseconds are committed
    // together at 1500.
    nudgeTimer_.start();
    syncStickerNoteSideButtons();
    update();
}

// Can be called at any time: without a pending burst it only stops the timer.
void AnnotationCanvasView::finishNudge() {
    nudgeTimer_.stop();
    if (!nudgeSnapshot_) {
        return;
    }
    const CanvasSnapshot previous = std::move(*nudgeSnapshot_);
    // Cleared before the commit, so a call that comes back here during it finds nothing pending.
    nudgeSnapshot_.reset();
    if (model_) {
        model_->commitTransaction(previous);
    }
}

void AnnotationCanvasView::selectNeighbour(bool next) {
    if (!model_) {
        return;
    }
    finishNudge();
    const std::vector<Annotation>& annotations = model_->annotations();
    if (annotations.empty()) {
        return;
    }
    const auto count = std::ptrdiff_t(annotations.size());
    // Used when nothing is selected or the id is not in the list: forwards starts at the first
    // annotation, backwards at the last.
    std::ptrdiff_t index = next ? 0 : count - 1;
    if (const std::optional<QUuid> selected = model_->selectedAnnotationID()) {
        const auto found = std::find_if(annotations.cbegin(), annotations.cend(),
                                        [&](const Annotation& a) { return a.id == *selected; });
        if (found != annotations.cend()) {
            // Adding count - 1 steps back without going negative. With four annotations, back from
            // 0 is 3 % 4 = 3, and forward from 3 is 4 % 4 = 0.
            index = ((found - annotations.cbegin()) + (next ? 1 : count - 1)) % count;
        }
    }
    model_->setSelectedAnnotationID(annotations[std::size_t(index)].id);
    refreshInteractionState();
}

void AnnotationCanvasView::keyPressEvent(QKeyEvent* event) {
    // Arrows may carry the keypad modifier, which must not stop them from nudging. With Ctrl or
    // Alt they are no nudge and go on to QWidget.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (const std::optional<QPointF> direction = arrowDirection(event->key());
        direction && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        const double step = (modifiers & Qt::ShiftModifier) ? largeNudgeStep : nudgeStep;
        nudgeSelection(*direction * step);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        // The next press pans; held Space repeats and only sets it again.
        setSpaceHeld(true);
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Never passed on: with nothing selected the model does nothing.
        deleteSelection();
        event->accept();
        return;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        selectNeighbour(event->key() == Qt::Key_PageDown);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A pending crop takes Enter before the selection does.
        if (model_ && model_->cropSelection() && !isGestureActive()) {
            model_->applyCrop();
            refreshInteractionState();
            event->accept();
            return;
        }
        openSelection();
        event->accept();
        return;
    case Qt::Key_Escape:
        // An image being opened is given up first, keeping the document;
        // then a running drag or creation is taken back; otherwise a
        // running edit ends (committing it) and then the selection.
        if (model_ && model_->isOpeningImage()) {
            model_->cancelImageOpen();
            event->accept();
            return;
        }
        if (cancelGesture()) {
            event->accept();
            return;
        }
        // The burst is committed while its annotation is still selected.
        finishNudge();
        if (isTextEditorOpen()) {
            finishTextEditing();
        }
        if (model_) {
            model_->setCropSelection(std::nullopt);
            model_->setSelectedAnnotationID(std::nullopt);
        }
        refreshInteractionState();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void AnnotationCanvasView::openSelection() {
    if (!model_) {
        return;
    }
    finishNudge();
    const std::optional<Annotation> selected = model_->selectedAnnotation();
    if (!selected) {
        return;
    }
    if (selected->kind == AnnotationKind::text) {
        openTextEditor(*selected, false);
        return;
    }
    // A sticker's note buttons take the keyboard; Escape gives it back.
    StickerNoteSideButton* top = stickerNoteSideButton(StickerNotePosition::top);
    // Without a visible button the key does nothing.
    if (top && top->isVisible()) {
        top->setFocus(Qt::TabFocusReason);
    }
}

void AnnotationCanvasView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        // A held key can send repeated releases; only the real one ends the hold.
        if (!event->isAutoRepeat()) {
            setSpaceHeld(false);
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void AnnotationCanvasView::focusOutEvent(QFocusEvent* event) {
    // A space bar released in another window never reaches us.
    setSpaceHeld(false);
    QWidget::focusOutEvent(event);
}

} // namespace quibbet
