/*
 * Shows small buttons on the edges of the selected sticker and animates its note from one side to
 * the other. A click runs stickerNoteSideAction, which shows, hides or moves the note through the
 * model; syncStickerNoteSideButtons then derives each button's place, label and visibility afresh
 * from the model and the canvas state. A move also stores a transition and starts a timer, and
 * while it lasts drawMovingStickerNote paints the note between its old and new rectangles. The
 * model holds the final side from the start, so only the painting lags behind.
 */
#include "canvas/annotation_canvas_view.h"

#include "canvas/sticker_note_side_button.h"
#include "editor/editor_model.h"
#include "geometry/sticker_note_geometry.h"
#include "rendering/annotation_drawing.h"

#include <QLineF>

#include <algorithm>

namespace quibbet {

namespace {

// Only these two sides get a button, although the helpers below handle all four. The tab order in
// ensureStickerNoteSideButtons names both, and its lookups would insert a null button for a side
// missing here.
constexpr std::array<StickerNotePosition, 2> buttonSides{StickerNotePosition::top,
                                                         StickerNotePosition::bottom};
// View points: how far around its frame a button still takes a click, and
// how close to a corner of the sticker the canvas keeps it for resizing.
constexpr double buttonHitSlop = 2;
// The corners are taken from the sticker's view rectangle grown by this much, so they lie 3 points
// further out in both x and y.
constexpr double stickerBoundsGrowth = 3;
constexpr double cornerHandleRadius = 9;
// Integer division makes this 16 ms.
constexpr int animationIntervalMilliseconds = 1000 / 60;

// The middle of the rectangle's edge on that side, in whatever coordinates the rectangle uses. The
// return after the switch covers a value outside the enum.
QPointF anchor(const QRectF& artwork, StickerNotePosition side) {
    switch (side) {
    case StickerNotePosition::top:
        return {artwork.center().x(), artwork.top()};
    case StickerNotePosition::right:
        return {artwork.right(), artwork.center().y()};
    case StickerNotePosition::bottom:
        return {artwork.center().x(), artwork.bottom()};
    case StickerNotePosition::left:
        return {artwork.left(), artwork.center().y()};
    }
    return artwork.center();
}

// The label says what a click will do, so its cases must match the branches of
// stickerNoteSideAction. With a note showing at the top, the top button offers to hide it and the
// bottom one to move it.
QString label(const StickerAnnotationData& sticker, StickerNotePosition side) {
    if (!sticker.textBoxEnabled) {
        return AnnotationCanvasView::tr("Add sticker note on %1")
            .arg(StickerNoteSideButton::sideName(side));
    }
    if (sticker.notePosition == side) {
        return AnnotationCanvasView::tr("Hide sticker note");
    }
    return AnnotationCanvasView::tr("Move sticker note to %1")
        .arg(StickerNoteSideButton::sideName(side));
}

// Lets only a sticker with its data through, so callers may dereference `sticker` as soon as the
// result holds a value.
std::optional<Annotation> stickerWithData(const std::optional<Annotation>& a) {
    if (!a || a->kind != AnnotationKind::sticker || !a->sticker) {
        return std::nullopt;
    }
    return a;
}

} // namespace

StickerNoteSideButton* AnnotationCanvasView::stickerNoteSideButton(StickerNotePosition side) const {
    const auto found = stickerNoteSideButtons_.find(side);
    return found == stickerNoteSideButtons_.end() ? nullptr : found->second;
}

// Creates the buttons on first use and does nothing afterwards. The canvas is their parent, so Qt
// deletes them with it.
void AnnotationCanvasView::ensureStickerNoteSideButtons() {
    if (!stickerNoteSideButtons_.empty()) {
        return;
    }
    for (const StickerNotePosition side : buttonSides) {
        auto* button = new StickerNoteSideButton(side, this);
        connect(button, &QAbstractButton::clicked, this,
                [this, side] { stickerNoteSideAction(side); });
        // This is a plain callback, which Qt doesn't disconnect when the canvas goes away, hence
        // the guarded pointer.
        button->hoverChanged = [canvas = QPointer<AnnotationCanvasView>(this)](StickerNotePosition,
                                                                               bool) {
            if (canvas) {
                canvas->update();
            }
        };
        stickerNoteSideButtons_[side] = button;
    }
    // Tab goes from the canvas to the top button, then the bottom one and
    // back to the top.
    setTabOrder(this, stickerNoteSideButtons_[StickerNotePosition::top]);
    setTabOrder(stickerNoteSideButtons_[StickerNotePosition::top],
                stickerNoteSideButtons_[StickerNotePosition::bottom]);
}

void AnnotationCanvasView::syncStickerNoteSideButtons() {
    ensureStickerNoteSideButtons();
    const std::optional<Annotation> sticker =
        model_ ? stickerWithData(model_->selectedAnnotation()) : std::nullopt;
    // The last term may use model_ because a sticker is only found when there is a model, and &&
    // stops before it otherwise.
    const bool shown = sticker && !stickerDragInProgress_ && !isTextEditorOpen() &&
                       interaction_.kind == Interaction::Kind::none &&
                       model_->activeTool() == AnnotationTool::select;
    if (!shown) {
        for (const auto& [side, button] : stickerNoteSideButtons_) {
            button->hide();
        }
        return;
    }
    syncViewport();
    const QRectF artwork =
        viewport_.imageToView(StickerNoteGeometry::artworkRect(*sticker->sticker));
    const QRectF bounds(rect());
    const double size = StickerNoteSideButton::side;
    for (const auto& [side, button] : stickerNoteSideButtons_) {
        const QPointF a = anchor(artwork, side);
        // Centred on its anchor and kept inside the view.
        const double x = std::min(std::max(bounds.left(), bounds.right() - size),
                                  std::max(bounds.left(), a.x() - size / 2));
        const double y = std::min(std::max(bounds.top(), bounds.bottom() - size),
                                  std::max(bounds.top(), a.y() - size / 2));
        button->move(int(std::lround(x)), int(std::lround(y)));
        button->update();
        button->setLabel(label(*sticker->sticker, side));
        button->show();
        button->raise();
    }
}

bool AnnotationCanvasView::shouldAcceptStickerNoteSideHit(StickerNotePosition side,
                                                          QPointF point) const {
    if (!model_) {
        return false;
    }
    const std::optional<Annotation> selected = model_->selectedAnnotation();
    if (!selected || selected->kind != AnnotationKind::sticker) {
        return false;
    }
    const StickerNoteSideButton* button = stickerNoteSideButton(side);
    // isHidden reads the button's own state, so the answer doesn't depend on whether the canvas
    // itself is on screen, as isVisible would.
    if (!button || button->isHidden()) {
        return false;
    }
    const QRectF grown =
        QRectF(button->geometry())
            .adjusted(-buttonHitSlop, -buttonHitSlop, buttonHitSlop, buttonHitSlop);
    if (!grown.contains(point)) {
        return false;
    }
    const QRectF bounds = viewport()
                              .imageToView(selected->rect.normalized())
                              .adjusted(-stickerBoundsGrowth, -stickerBoundsGrowth,
                                        stickerBoundsGrowth, stickerBoundsGrowth);
    // Resizing wins near the corners, which matters for small stickers. One 10 points wide grows
    // to 16, so the middle of its top edge is 8 from both corners and is refused; at 20 wide it is
    // 13 away and accepted.
    for (const QPointF corner :
         {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        if (QLineF(point, corner).length() <= cornerHandleRadius) {
            return false;
        }
    }
    return true;
}

void AnnotationCanvasView::stickerNoteSideAction(StickerNotePosition side) {
    if (!model_) {
        return;
    }
    const std::optional<Annotation> sticker = stickerWithData(model_->selectedAnnotation());
    if (!sticker) {
        return;
    }
    const StickerAnnotationData& data = *sticker->sticker;
    if (!data.textBoxEnabled) {
        // Records the step and opens the message editor.
        model_->showSelectedStickerNote(side);
        update();
        return;
    }
    if (data.notePosition == side) {
        model_->toggleSelectedStickerTextBox(false);
        // The canvas takes the keyboard focus, so keys pressed next don't go to the clicked
        // button.
        setFocus(Qt::OtherFocusReason);
        syncStickerNoteSideButtons();
        update();
        return;
    }
    // `data` belongs to a local copy taken before the change, so these are the old rectangles, in
    // image coordinates.
    const QRectF fromNote = StickerNoteGeometry::noteRect(data);
    const QRectF fromText = StickerNoteGeometry::textRect(data);
    model_->setSelectedStickerNotePosition(side);
    // The model is read again instead of assuming that it took the new side; if it didn't, nothing
    // is animated.
    const std::optional<Annotation> moved = stickerWithData(model_->selectedAnnotation());
    if (moved && moved->sticker->notePosition == side && !reduceMotion_) {
        stickerNoteTransition_ = StickerNoteTransition{
            .annotationID = moved->id,
            .fromNoteRect = fromNote,
            .toNoteRect = StickerNoteGeometry::noteRect(*moved->sticker),
            .fromTextRect = fromText,
            .toTextRect = StickerNoteGeometry::textRect(*moved->sticker),
            .startedAt = uptime_(),
        };
        // A further move during an animation replaces the transition and keeps the running timer.
        if (!stickerAnimationTimer_.isActive()) {
            stickerAnimationTimer_.start(animationIntervalMilliseconds);
        }
    }
    syncStickerNoteSideButtons();
    update();
}

// Turning this on in mid-move drops the transition, and the next paint shows the note at its final
// place.
void AnnotationCanvasView::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    if (reduceMotion_ && stickerNoteTransition_) {
        stickerNoteTransition_.reset();
        stickerAnimationTimer_.stop();
        update();
    }
}

void AnnotationCanvasView::stepStickerAnimations() {
    if (stickerNoteTransition_ && stickerNoteTransition_->isFinished(uptime_())) {
        stickerNoteTransition_.reset();
    }
    // The last step still asks for a repaint, which draws the note at rest, before the timer
    // stops.
    update();
    if (!stickerNoteTransition_) {
        stickerAnimationTimer_.stop();
    }
}

// True means the sticker and its note have both been painted. False leaves the drawing to the
// caller, for another annotation or a move that is over.
bool AnnotationCanvasView::drawMovingStickerNote(QPainter& painter, const Annotation& a) {
    if (!stickerNoteTransition_ || stickerNoteTransition_->annotationID != a.id || !a.sticker) {
        return false;
    }
    const std::optional<double> e = stickerNoteTransition_->easedProgress(uptime_());
    if (!e) {
        // The timer needs no stop here: the next stepStickerAnimations finds no transition and
        // stops it.
        stickerNoteTransition_.reset();
        return false;
    }
    const StickerNoteTransition& t = *stickerNoteTransition_;
    const QRectF note = viewport_.imageToView(interpolate(t.fromNoteRect, t.toNoteRect, *e));
    const QRectF text = viewport_.imageToView(interpolate(t.fromTextRect, t.toTextRect, *e));
    Annotation view = viewport_.screenAnnotation(a);
    AnnotationDrawing::drawStickerNote(painter, *view.sticker, note, text, true);
    // The note is already painted at its place on the way, so the flag goes off before the sticker
    // itself is drawn. `view` is a local copy; the document's annotation keeps its note.
    view.sticker->textBoxEnabled = false;
    AnnotationDrawing::drawSticker(painter, view, true);
    return true;
}

void AnnotationCanvasView::refreshInteractionState() {
    syncStickerNoteSideButtons();
    // The tool or selection can change under a pointer that stays still, so the hover target is
    // worked out again from its last known place.
    if (lastPointerLocation_) {
        updateHoverTarget(*lastPointerLocation_);
    } else {
        clearHoverTarget();
    }
    update();
}

} // namespace quibbet
