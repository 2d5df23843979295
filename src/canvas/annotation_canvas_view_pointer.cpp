/*
 * Turns mouse input on the canvas into model edits, one gesture at a time. A press picks an
 * Interaction and records the starting state, drag reads that Interaction on each move, and
 * release commits or drops the outcome. New marks live in draft_ until release, while crops, moves
 * and resizes change the model live and can be put back by cancelGesture. Handles and hit tests
 * work in view points (q), geometry in image coordinates (p). Release and cancel both end in
 * clearGestureState, so no press state leaks into the next gesture.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/canvas_gestures.h"
#include "document/exact_equality.h"
#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/annotation_transforms.h"
#include "geometry/canvas_hit_test.h"
#include "geometry/mark_paths.h"
#include "geometry/sticker_note_geometry.h"

#include <QLineF>
#include <QMouseEvent>

#include <algorithm>

namespace quibbet {

namespace {

// Pointer distances in view points.
constexpr double segmentHandleRadius = 10;
// Travel from the press point before a moved sticker counts as dragged; 2 view points of jitter do
// not hide its side buttons.
constexpr double stickerDragThreshold = 3;

// The bound is strict: with a radius of 10, a point exactly 10 away is outside.
bool isWithin(QPointF a, QPointF b, double radius) {
    return QLineF(a, b).length() < radius;
}

// Tools whose press may land beside the image, anywhere in the widget. The rest need a press
// inside imageRect().
bool startsOutsideCanvas(AnnotationTool tool) {
    return tool == AnnotationTool::arrow || tool == AnnotationTool::line ||
           tool == AnnotationTool::text || tool == AnnotationTool::highlighter ||
           tool == AnnotationTool::pen;
}

// Kinds whose box is resized by its corners only: a sticker scales its
// artwork, a step stays round.
bool resizesByCornersOnly(AnnotationKind kind) {
    return kind == AnnotationKind::sticker || kind == AnnotationKind::step;
}

// Release commits a transaction for just these kinds. A new kind handled in dragAnnotation has to
// be listed here too, or its release clears the snapshot without committing it.
bool isMoveOrResize(Interaction::Kind kind) {
    switch (kind) {
    case Interaction::Kind::move:
    case Interaction::Kind::resizeArrowStart:
    case Interaction::Kind::resizeArrowEnd:
    case Interaction::Kind::resizeArrowBend:
    case Interaction::Kind::resizeRect:
    case Interaction::Kind::resizeText:
    case Interaction::Kind::resizePen:
        return true;
    default:
        return false;
    }
}

} // namespace

// Takes a view point. The result is a pointer, so beginSelection copies the annotation before it
// changes the model.
const Annotation* AnnotationCanvasView::hitTestAnnotation(QPointF point) const {
    if (!model_) {
        return nullptr;
    }
    return CanvasHitTest::hitTestAnnotation(model_->annotations(), point, viewport(),
                                            stickerCatalog());
}

// Has to accept the same handles as beginSelection. When a drawing tool is active, pressOn trusts
// a true result enough to switch to the select tool, and beginSelection then looks for the handle
// again.
bool AnnotationCanvasView::isOnSelectionHandle(const Annotation& selected, QPointF q) const {
    if (isSegment(selected.kind)) {
        if (isWithin(q, viewPoint(selected.start), segmentHandleRadius) ||
            isWithin(q, viewPoint(selected.end), segmentHandleRadius)) {
            return true;
        }
        return selected.kind == AnnotationKind::arrow &&
               selected.arrowPathStyle == ArrowPathStyle::quadratic &&
               isWithin(q, viewPoint(AnnotationGeometry::midpoint(selected)), segmentHandleRadius);
    }
    // The box is converted to view points before the handle test, so the grab areas are measured
    // on screen and not in image units.
    const QRectF box = viewport().imageToView(selected.rect.normalized());
    const std::optional<ResizeHandle> handle = CanvasHitTest::handleAt(q, box);
    // An edge handle of a sticker or step counts as no handle, so the press falls through to the
    // ordinary hit test.
    return handle && (!resizesByCornersOnly(selected.kind) || isCorner(*handle));
}

void AnnotationCanvasView::mousePressEvent(QMouseEvent* event) {
    press(event, 1);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so it has to
// start gestures as well; the count of 2 is what opens text for editing.
void AnnotationCanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event, 2);
}

// Settles what is still running before a new gesture starts: a leftover gesture first, then a
// nudge, and only then pressOn, which may take a fresh snapshot of the canvas.
void AnnotationCanvasView::press(QMouseEvent* event, int clickCount) {
    if (gestureButton_ != Qt::NoButton) {
        if (event->buttons() & gestureButton_) {
            // A second button while a gesture runs would replace it half done
            // (its step, its draft, the view); the first gesture goes on.
            event->accept();
            return;
        }
        // The release of the gesture's button never reached us.
        finishGesture();
    }
    finishNudge();
    pressOn(event, clickCount);
    // Clicks that merely place a sticker or step, or open an editor, start no interaction and
    // claim no button. Their release takes the second path in mouseReleaseEvent.
    if (interaction_.kind != Interaction::Kind::none) {
        gestureButton_ = event->button();
    }
    // A gesture that began hides the note side buttons until its release.
    syncStickerNoteSideButtons();
}

// The order of the checks is the priority: open text editor, note side buttons, panning, crop, a
// press off the canvas, an existing mark, and last the active tool. Each check returns, so one
// press does one thing.
void AnnotationCanvasView::pressOn(QMouseEvent* event, int clickCount) {
    const bool middle = event->button() == Qt::MiddleButton;
    // An ignored event is passed on to the parent widget by Qt, so other buttons stay available
    // there.
    if (!model_ || model_->image().isNull() || (event->button() != Qt::LeftButton && !middle)) {
        event->ignore();
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    const QPointF q = event->position();
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    // With an editor open the click just closes it and deselects. It neither places a mark nor
    // starts a drag, whatever the tool.
    if (isTextEditorOpen()) {
        finishTextEditing();
        model_->setSelectedAnnotationID(std::nullopt);
        update();
        return;
    }

    // A side button takes clicks just outside its frame too.
    for (const StickerNotePosition side : {StickerNotePosition::top, StickerNotePosition::bottom}) {
        if (!middle && shouldAcceptStickerNoteSideHit(side, q)) {
            stickerNoteSideAction(side);
            return;
        }
    }

    const std::optional<Annotation> selected = model_->selectedAnnotation();
    // Alt has two meanings: on a resize handle of the selected shape it locks the proportions,
    // elsewhere it pans. Without this test Alt could not reach beginSelection.
    const bool altOnShapeHandle =
        CanvasHitTest::selectedShapeResizeHandle(selected ? &*selected : nullptr, q, viewport());
    if (spaceHeld_ || middle || ((modifiers & Qt::AltModifier) && !altOnShapeHandle)) {
        clearHoverTarget();
        interaction_ = Interaction::pan();
        // For a pan the start is a view point; the other gestures store an image point here.
        // Mixing the two would make the first move jump.
        gestureStart_ = q;
        return;
    }

    const AnnotationTool tool = model_->activeTool();
    // Crop goes ahead of the canvas check because its handles may be grabbed slightly outside the
    // image; beginCrop does its own bounds test.
    if (tool == AnnotationTool::crop) {
        beginCrop(q);
        return;
    }
    // Empty when the view point has no image position; the press then counts as off the canvas.
    const std::optional<QPointF> p = viewToImage(q);
    const bool onCanvas =
        p && (imageRect().contains(q) || (startsOutsideCanvas(tool) && QRectF(rect()).contains(q)));
    if (!onCanvas) {
        if (selected) {
            model_->setSelectedAnnotationID(std::nullopt);
            update();
        }
        return;
    }

    const bool onHandle = selected && isOnSelectionHandle(*selected, q);
    // A drawing tool pressed on an existing mark or handle grabs it instead of drawing over it.
    // The tool changes first, and the same press then goes on as a selection press.
    if (tool != AnnotationTool::select && (onHandle || hitTestAnnotation(q))) {
        model_->setActiveTool(AnnotationTool::select);
        clearHoverTarget();
        beginSelection(q, *p, clickCount, modifiers);
        return;
    }

    switch (tool) {
    case AnnotationTool::select:
        beginSelection(q, *p, clickCount, modifiers);
        return;
    case AnnotationTool::arrow:
    case AnnotationTool::line:
    case AnnotationTool::square:
    case AnnotationTool::circle:
    case AnnotationTool::blur:
    case AnnotationTool::highlighter:
    case AnnotationTool::pen:
        model_->setSelectedAnnotationID(std::nullopt);
        // The draft belongs to the view. The model learns of it in release, so cancelling has
        // nothing to undo there.
        draft_ = CanvasGestures::draft(*model_, tool, *p);
        // The kind chosen here decides how drag treats the draft: a pen collects points, a segment
        // snaps to angles under Shift, a shape becomes square, and a blur ignores Shift.
        if (tool == AnnotationTool::pen) {
            interaction_ = Interaction{.kind = Interaction::Kind::createPen};
        } else if (isSegment(draft_->kind)) {
            interaction_ = Interaction{.kind = Interaction::Kind::createSegment};
        } else if (tool == AnnotationTool::blur) {
            interaction_ = Interaction{.kind = Interaction::Kind::createBlur};
        } else {
            interaction_ = Interaction::createShape(draft_->kind);
        }
        gestureStart_ = *p;
        update();
        return;
    case AnnotationTool::text:
        openTextEditor(CanvasGestures::newTextBox(*model_, *p, displayScale()), true);
        return;
    case AnnotationTool::sticker:
        // When no sticker can be made, the tool and the canvas stay as they were. After a
        // placement the select tool takes over, so the next click does not add another.
        if (std::optional<Annotation> sticker = model_->makeSticker(*p, displayScale())) {
            model_->addPlacedAnnotation(*sticker);
            model_->setActiveTool(AnnotationTool::select);
            update();
        }
        return;
    case AnnotationTool::step:
        // The tool stays: the next click places the next number.
        model_->addPlacedAnnotation(CanvasGestures::newStep(*model_, *p));
        update();
        return;
    // Handled by beginCrop above; the case keeps the switch complete.
    case AnnotationTool::crop:
        return;
    }
}

// A handle wins over the inside of the box, and the inside wins over starting a new box. A press
// outside the image that hits neither leaves the crop untouched.
void AnnotationCanvasView::beginCrop(QPointF q) {
    const std::optional<QPointF> p = viewToImage(q);
    if (!p) {
        return;
    }
    model_->setSelectedAnnotationID(std::nullopt);
    // Serves two purposes: dragCrop measures from it, and cancelGesture puts it back, including
    // the empty value when there was no crop.
    cropAtPress_ = model_->cropSelection();
    gestureStart_ = *p;
    if (cropAtPress_) {
        const QRectF box = viewport().imageToView(*cropAtPress_);
        if (const std::optional<ResizeHandle> handle = CanvasHitTest::handleAt(q, box)) {
            interaction_ = Interaction{.kind = Interaction::Kind::resizeCrop, .handle = *handle};
            return;
        }
        if (box.contains(q)) {
            interaction_ = Interaction{.kind = Interaction::Kind::moveCrop};
            return;
        }
    }
    // Only a new crop must start inside the image; moving or resizing was already decided above.
    if (!imageRect().contains(q)) {
        return;
    }
    interaction_ = Interaction{.kind = Interaction::Kind::createCrop};
    // Starts with no size. If the pointer never moves, release finds both sides below the minimum
    // and removes it.
    model_->setCropSelection(QRectF(*p, QSizeF(0, 0)));
    update();
}

// Moves and resizes apply the whole offset to the box at the press. For a press at x = 100 and
// moves to 110 and 130, the box shifts by 10 and then by 30 from its original place, so clamping
// on one move does not carry into the next.
void AnnotationCanvasView::dragCrop(QPointF p) {
    const QRectF canvas(model_->canvasOrigin(), model_->imageSize());
    switch (interaction_.kind) {
    case Interaction::Kind::createCrop:
        model_->setCropSelection(CanvasGestures::cropRect(gestureStart_, p, canvas));
        break;
    case Interaction::Kind::moveCrop:
        if (cropAtPress_) {
            model_->setCropSelection(
                CanvasGestures::movedCrop(*cropAtPress_, p - gestureStart_, canvas));
        }
        break;
    case Interaction::Kind::resizeCrop:
        if (cropAtPress_) {
            model_->setCropSelection(CanvasGestures::resizedCrop(*cropAtPress_, interaction_.handle,
                                                                 p - gestureStart_, canvas));
        }
        break;
    default:
        return;
    }
    update();
}

// q finds handles and marks, p becomes the gesture's start; both describe the same press.
void AnnotationCanvasView::beginSelection(QPointF q, QPointF p, int clickCount,
                                          Qt::KeyboardModifiers modifiers) {
    // Handles of the current selection are tried before other marks, so a handle stays reachable
    // even where another annotation covers it.
    if (const std::optional<Annotation> selected = model_->selectedAnnotation()) {
        const Annotation& s = *selected;
        if (isSegment(s.kind)) {
            std::optional<Interaction::Kind> kind;
            // The first match wins where handles overlap. On an arrow 8 view points long, a press
            // right on its end is also within 10 of the start, so it grabs the start.
            if (isWithin(q, viewPoint(s.start), segmentHandleRadius)) {
                kind = Interaction::Kind::resizeArrowStart;
            } else if (isWithin(q, viewPoint(s.end), segmentHandleRadius)) {
                kind = Interaction::Kind::resizeArrowEnd;
            } else if (s.kind == AnnotationKind::arrow &&
                       s.arrowPathStyle == ArrowPathStyle::quadratic &&
                       isWithin(q, viewPoint(AnnotationGeometry::midpoint(s)),
                                segmentHandleRadius)) {
                kind = Interaction::Kind::resizeArrowBend;
            }
            if (kind) {
                interaction_ = Interaction::on(*kind, s.id);
                gestureStart_ = p;
                beginCanvasTransaction();
                return;
            }
        } else {
            const QRectF box = viewport().imageToView(s.rect.normalized());
            const std::optional<ResizeHandle> handle = CanvasHitTest::handleAt(q, box);
            if (handle && (!resizesByCornersOnly(s.kind) || isCorner(*handle))) {
                // A corner of a text box scales the text; an edge goes through the plain box
                // resize.
                const bool scalesText = s.kind == AnnotationKind::text && isCorner(*handle);
                Interaction::Kind kind =
                    scalesText ? Interaction::Kind::resizeText : Interaction::Kind::resizeRect;
                // Replaces the plain resize for pen marks, whose points have to follow the box.
                if (s.kind == AnnotationKind::pen) {
                    kind = Interaction::Kind::resizePen;
                }
                interaction_ = Interaction::resizing(kind, s.id, *handle);
                gestureStart_ = p;
                // Takes Alt as it is at the press. Otherwise the first move with Alt held would
                // look like a change of the key and be spent on re-basing.
                aspectRatioLockActive_ =
                    (s.kind == AnnotationKind::square || s.kind == AnnotationKind::circle) &&
                    (modifiers & Qt::AltModifier);
                beginCanvasTransaction();
                return;
            }
        }
    }

    // No handle was taken, so the press selects what lies under it, or clears the selection on
    // empty canvas.
    const Annotation* hit = hitTestAnnotation(q);
    if (!hit) {
        model_->setSelectedAnnotationID(std::nullopt);
        update();
        return;
    }
    const Annotation a = *hit;
    model_->setSelectedAnnotationID(a.id);
    update();
    // A second click opens the message only inside the note's own rectangle, which is in image
    // coordinates and so tested with p. On the artwork it starts a move like a single click.
    if (a.kind == AnnotationKind::sticker && a.sticker && clickCount > 1 &&
        a.sticker->textBoxEnabled && StickerNoteGeometry::noteRect(*a.sticker).contains(p)) {
        model_->requestStickerMessageEdit();
        return;
    }
    if (a.kind == AnnotationKind::text && clickCount > 1) {
        openTextEditor(a, false);
        return;
    }
    // A click and a drag cannot be told apart yet, so every press that gets here starts a move.
    interaction_ = Interaction::on(Interaction::Kind::move, a.id);
    gestureStart_ = p;
    pressViewPoint_ = q;
    beginCanvasTransaction();
}

// Has to run before the gesture's first change. The annotation list is what drags measure from,
// the snapshot is what release commits against and cancelGesture restores. beginInteraction is
// paired with endInteraction in clearGestureState.
void AnnotationCanvasView::beginCanvasTransaction() {
    previousAnnotations_ = model_->annotations();
    previousCanvasSnapshot_ = model_->canvasSnapshot();
    syncViewport();
    viewport_.beginInteraction();
}

// Looks up the mark as it was when the gesture began. Empty if no transaction is open or the id
// was not in the list then; callers skip the drag step in that case.
std::optional<Annotation> AnnotationCanvasView::annotationAtPress(const QUuid& id) const {
    if (!previousAnnotations_) {
        return std::nullopt;
    }
    const auto found = std::find_if(previousAnnotations_->cbegin(), previousAnnotations_->cend(),
                                    [&](const Annotation& a) { return a.id == id; });
    if (found == previousAnnotations_->cend()) {
        return std::nullopt;
    }
    return *found;
}

// Swaps in one annotation by id for a live preview; the commit waits for release. Returns false,
// with the model untouched, if the mark is gone.
bool AnnotationCanvasView::replaceAnnotation(const Annotation& annotation) {
    std::vector<Annotation> annotations = model_->annotations();
    const auto found = std::find_if(annotations.begin(), annotations.end(),
                                    [&](const Annotation& a) { return a.id == annotation.id; });
    if (found == annotations.end()) {
        return false;
    }
    *found = annotation;
    model_->setAnnotations(std::move(annotations));
    model_->noteAnnotationGeometryChange();
    update();
    return true;
}

// With no button held the move can only change the hover target. With one held but no gesture
// running, drag records the position and stops.
void AnnotationCanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        updateHoverTarget(event->position());
        return;
    }
    drag(event);
}

void AnnotationCanvasView::drag(QMouseEvent* event) {
    if (!model_) {
        return;
    }
    const QPointF q = event->position();
    lastPointerLocation_ = q;
    // Panning is handled before the conversion to image coordinates because it needs only view
    // points and must work where no image point exists.
    if (interaction_.kind == Interaction::Kind::pan) {
        syncViewport();
        // The start advances on each move, so each step pans by the latest distance: positions
        // 100, 110 and 125 pan by 10 and then 15.
        viewport_.panBy(q - gestureStart_);
        gestureStart_ = q;
        afterViewChange();
        return;
    }
    const std::optional<QPointF> p = viewToImage(q);
    if (!p) {
        return;
    }
    switch (interaction_.kind) {
    case Interaction::Kind::none:
    case Interaction::Kind::pan:
        return;
    case Interaction::Kind::createCrop:
    case Interaction::Kind::moveCrop:
    case Interaction::Kind::resizeCrop:
        dragCrop(*p);
        return;
    case Interaction::Kind::createPen:
        if (draft_) {
            // Converts the spacing of pen points to image units. At a display scale of 2 the gap
            // is half of penPointSpacing, so strokes keep the same density on screen; the lower
            // bound avoids dividing by zero.
            draft_ = CanvasGestures::extendedPen(
                *draft_, *p, AnnotationGeometry::penPointSpacing / std::max(displayScale(), 1e-9));
            update();
        }
        return;
    case Interaction::Kind::createShape:
    case Interaction::Kind::createBlur:
    case Interaction::Kind::createSegment:
        if (draft_) {
            QPointF to = *p;
            // Shift is read on each move and the start stays fixed, so the key can be pressed or
            // let go in the middle of a drag.
            if (event->modifiers() & Qt::ShiftModifier) {
                if (draft_->kind == AnnotationKind::highlighter) {
                    // A marker over a line of text: level.
                    to.setY(gestureStart_.y());
                } else if (interaction_.kind == Interaction::Kind::createSegment) {
                    to = CanvasGestures::snappedToAngleStep(gestureStart_, to);
                } else if (interaction_.kind == Interaction::Kind::createShape) {
                    to = CanvasGestures::squaredCorner(gestureStart_, to);
                }
            }
            draft_ = CanvasGestures::dragged(*draft_, gestureStart_, to);
            update();
        }
        return;
    default:
        dragAnnotation(q, *p, event->modifiers());
        return;
    }
}

// Runs its body once per gesture. The flag is set before the side buttons are synced, and
// clearGestureState resets it.
void AnnotationCanvasView::beginStickerDrag() {
    if (stickerDragInProgress_) {
        return;
    }
    stickerDragInProgress_ = true;
    stickerNoteTransition_.reset();
    syncStickerNoteSideButtons();
    update();
}

// Works in two ways. Most kinds recompute from the copy at the press with the whole offset, so
// rounding and snapping do not add up. The free box resize grows the current box step by step and
// moves gestureStart_ along.
void AnnotationCanvasView::dragAnnotation(QPointF q, QPointF p, Qt::KeyboardModifiers modifiers) {
    const QUuid id = interaction_.annotationID;
    const std::vector<Annotation>& annotations = model_->annotations();
    const auto currentIt = std::find_if(annotations.cbegin(), annotations.cend(),
                                        [&](const Annotation& a) { return a.id == id; });
    if (currentIt == annotations.cend()) {
        return;
    }
    // A copy, because replaceAnnotation hands the model a new list and could invalidate the
    // iterator.
    const Annotation current = *currentIt;
    const std::optional<Annotation> atPress = annotationAtPress(id);
    const bool shift = modifiers & Qt::ShiftModifier;

    switch (interaction_.kind) {
    case Interaction::Kind::move: {
        if (!atPress) {
            return;
        }
        // The start is converted back to view points for this test. Below the threshold the
        // sticker still follows the pointer; just the drag state waits.
        if (current.kind == AnnotationKind::sticker &&
            !isWithin(q, viewPoint(gestureStart_), stickerDragThreshold)) {
            beginStickerDrag();
        }
        const QPointF delta = p - gestureStart_;
        replaceAnnotation(translated(*atPress, shift ? CanvasGestures::axisLocked(delta) : delta));
        return;
    }
    case Interaction::Kind::resizePen:
        if (atPress) {
            // The box is resized first, then the stroke at the press is fitted to it, so repeated
            // moves do not distort the points.
            replaceAnnotation(AnnotationGeometry::resizedPen(
                *atPress, AnnotationGeometry::resized(atPress->rect.normalized(),
                                                      interaction_.handle, p - gestureStart_)));
        }
        return;
    case Interaction::Kind::resizeArrowStart:
        if (atPress) {
            // Angles are measured from the opposite end, which stays where it was at the press.
            const QPointF start = shift ? CanvasGestures::snappedToAngleStep(atPress->end, p) : p;
            replaceAnnotation(AnnotationGeometry::changingEndpoint(*atPress, start, atPress->end));
        }
        return;
    case Interaction::Kind::resizeArrowEnd:
        if (atPress) {
            const QPointF end = shift ? CanvasGestures::snappedToAngleStep(atPress->start, p) : p;
            replaceAnnotation(AnnotationGeometry::changingEndpoint(*atPress, atPress->start, end));
        }
        return;
    case Interaction::Kind::resizeArrowBend: {
        // Only the control point is written, so the current annotation serves as the base and no
        // copy from the press is needed.
        Annotation bent = current;
        bent.arrowControlPoint = CanvasGestures::bendControl(current, p);
        replaceAnnotation(bent);
        return;
    }
    case Interaction::Kind::resizeRect: {
        const bool proportional =
            current.kind == AnnotationKind::square || current.kind == AnnotationKind::circle;
        if (proportional) {
            const bool alt = modifiers & Qt::AltModifier;
            if (alt != aspectRatioLockActive_) {
                // Pressing or releasing Alt re-bases the drag without a jump.
                aspectRatioLockActive_ = alt;
                gestureStart_ = p;
                return;
            }
        }
        if (current.kind == AnnotationKind::sticker) {
            // A resize hides the side buttons at once, with no travel threshold.
            beginStickerDrag();
            if (atPress) {
                replaceAnnotation(CanvasGestures::scaledSticker(*atPress, interaction_.handle, p));
            }
            return;
        }
        if (proportional && shift && atPress) {
            // Measured from the box at the press, so letting go of Shift
            // continues from the square without a jump back.
            replaceAnnotation(CanvasGestures::squaredBox(*atPress, interaction_.handle, p));
            // While squaring, gestureStart_ stays behind at an older point. The flag makes the
            // first move without Shift reset it; otherwise that move would add the whole distance
            // to a box that already has it.
            shiftSquared_ = true;
            return;
        }
        if (shiftSquared_) {
            // Shift was let go: the free resize goes on from here.
            shiftSquared_ = false;
            gestureStart_ = p;
            return;
        }
        std::optional<double> ratio;
        // A step keeps its proportions at all times, a square or circle while Alt is held. A box
        // of 200 by 100 gives a ratio of 2.
        if ((proportional && aspectRatioLockActive_) || current.kind == AnnotationKind::step) {
            const QRectF box = current.rect.normalized();
            ratio = box.width() / box.height();
        }
        replaceAnnotation(
            CanvasGestures::resizedBox(current, interaction_.handle, p - gestureStart_, ratio));
        // The next offset has to count from here because the box already holds this one. Without
        // it, moves to 10 and 15 would grow the box by 25 instead of 15.
        gestureStart_ = p;
        return;
    }
    case Interaction::Kind::resizeText:
        if (atPress) {
            replaceAnnotation(CanvasGestures::scaledTextBox(*atPress, interaction_.handle, p));
        }
        return;
    default:
        return;
    }
}

// With no claimed button, release still runs once the last button is up, now with no interaction,
// and refreshes the view.
void AnnotationCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (gestureButton_ != Qt::NoButton) {
        // Only the button that began the gesture ends it.
        if (event->button() == gestureButton_) {
            release();
        }
        return;
    }
    if (event->buttons() != Qt::NoButton) {
        // Another button is still down; the gesture goes on until the last.
        return;
    }
    release();
}

// Ends a gesture and keeps its result. The switch needs the interaction kind, the draft and the
// snapshot, so clearGestureState has to come after it.
void AnnotationCanvasView::release() {
    if (!model_) {
        interaction_ = Interaction::none();
        return;
    }
    switch (interaction_.kind) {
    case Interaction::Kind::createShape:
    case Interaction::Kind::createBlur:
    case Interaction::Kind::createSegment:
    case Interaction::Kind::createPen:
        // A draft that is not placeable is dropped without reaching the model.
        if (draft_ && CanvasGestures::isPlaceable(*draft_)) {
            model_->addPlacedAnnotation(*draft_);
        }
        draft_.reset();
        break;
    case Interaction::Kind::createCrop:
        // One short side is enough: a crop 200 wide and 0 high is removed.
        if (const std::optional<QRectF> crop = model_->cropSelection();
            crop && (crop->width() < CanvasGestures::minimumDraftSide ||
                     crop->height() < CanvasGestures::minimumDraftSide)) {
            // A click, not a drag: no rectangle to cut to.
            model_->setCropSelection(std::nullopt);
        }
        break;
    case Interaction::Kind::moveCrop:
    case Interaction::Kind::resizeCrop:
        break;
    case Interaction::Kind::none:
    case Interaction::Kind::pan:
        break;
    default:
        if (isMoveOrResize(interaction_.kind)) {
            // The extent is recomputed before the commit, so the committed canvas and the size
            // check below see the final bounds.
            model_->recalculateCanvasExtent();
            if (previousCanvasSnapshot_) {
                model_->commitTransaction(*previousCanvasSnapshot_);
                // A mark dragged past the edge can change the canvas size or origin. The old zoom
                // and pan were set for the old canvas, so they are reset.
                if (!exactlyEqual(model_->imageSize(), previousCanvasSnapshot_->imageSize) ||
                    !exactlyEqual(model_->canvasOrigin(), previousCanvasSnapshot_->canvasOrigin)) {
                    viewport_.resetZoomAndPan();
                }
            }
        }
        break;
    }

    clearGestureState();
    model_->noteCanvasChange();
    scheduleDisplayScalePublication();
    syncStickerNoteSideButtons();
    update();
}

// Shared end of release and cancelGesture. It touches view state alone, so the model must be
// committed or restored beforehand.
void AnnotationCanvasView::clearGestureState() {
    cropAtPress_.reset();
    previousAnnotations_.reset();
    previousCanvasSnapshot_.reset();
    aspectRatioLockActive_ = false;
    shiftSquared_ = false;
    interaction_ = Interaction::none();
    // After a cancel the button is still down; its release then finds
    // nothing to end.
    gestureButton_ = Qt::NoButton;
    viewport_.endInteraction();
    // Even when the sticker went away during the drag: the buttons of the
    // next selected sticker must not stay hidden.
    stickerDragInProgress_ = false;
}

// Ends a gesture without a release event and keeps what it did so far. Does nothing when none is
// running.
void AnnotationCanvasView::finishGesture() {
    if (interaction_.kind != Interaction::Kind::none || gestureButton_ != Qt::NoButton) {
        release();
    }
}

// Puts the canvas back to the state at the press and commits nothing. Returns false when there was
// no gesture to cancel, so a caller can tell whether anything happened.
bool AnnotationCanvasView::cancelGesture() {
    if (!model_ || interaction_.kind == Interaction::Kind::none) {
        return false;
    }
    draft_.reset();
    if (interaction_.kind == Interaction::Kind::createCrop ||
        interaction_.kind == Interaction::Kind::moveCrop ||
        interaction_.kind == Interaction::Kind::resizeCrop) {
        model_->setCropSelection(cropAtPress_);
    }
    // The comparison avoids a change notice when nothing moved. Only the annotations are restored;
    // the extent is worked out from them again.
    if (previousCanvasSnapshot_ && model_->canvasSnapshot() != *previousCanvasSnapshot_) {
        model_->setAnnotations(previousCanvasSnapshot_->annotations);
        model_->recalculateCanvasExtent();
        model_->noteCanvasChange();
    }
    // Comes last because it drops the crop and the snapshot just used.
    clearGestureState();
    syncStickerNoteSideButtons();
    update();
    return true;
}

void AnnotationCanvasView::enterEvent(QEnterEvent* event) {
    updateHoverTarget(event->position());
    QWidget::enterEvent(event);
}

void AnnotationCanvasView::leaveEvent(QEvent* event) {
    lastPointerLocation_.reset();
    clearHoverTarget();
    QWidget::leaveEvent(event);
}

// Marks the annotation that a press would grab while a drawing tool is active. The area test
// mirrors the one in pressOn, and the two have to stay in step or the highlight would promise the
// wrong thing.
void AnnotationCanvasView::updateHoverTarget(QPointF q) {
    lastPointerLocation_ = q;
    // The crop tool passes over the marks: none of them is what a press takes.
    if (!model_ || model_->activeTool() == AnnotationTool::select ||
        model_->activeTool() == AnnotationTool::crop || isTextEditorOpen() ||
        interaction_.kind != Interaction::Kind::none) {
        clearHoverTarget();
        return;
    }
    if (!imageRect().contains(q) &&
        (!startsOutsideCanvas(model_->activeTool()) || !QRectF(rect()).contains(q))) {
        clearHoverTarget();
        return;
    }
    const Annotation* hit = hitTestAnnotation(q);
    const std::optional<QUuid> id = hit ? std::optional<QUuid>(hit->id) : std::nullopt;
    // Repaints when the target changes, not on each move.
    if (id != hoveredAnnotationID_) {
        hoveredAnnotationID_ = id;
        update();
    }
}

void AnnotationCanvasView::clearHoverTarget() {
    if (hoveredAnnotationID_) {
        hoveredAnnotationID_.reset();
        update();
    }
}

} // namespace quibbet
