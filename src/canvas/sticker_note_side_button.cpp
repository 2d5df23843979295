/*
 * Draws a round button over the canvas and decides, event by event, whether it or the canvas
 * beneath gets the pointer. Press, move, enter and tool tip all ask canvasAcceptsHit(), which puts
 * the question to the parent. The result feeds one hover flag, and that flag or keyboard focus
 * selects which of two looks paintEvent() draws. The parent has to be an AnnotationCanvasView:
 * under any other widget presses are refused and hover never starts.
 */
#include "canvas/sticker_note_side_button.h"

#include "canvas/annotation_canvas_view.h"
#include "canvas/canvas_style.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace quibbet {

QString StickerNoteSideButton::sideName(StickerNotePosition position) {
    switch (position) {
    case StickerNotePosition::top:
        return tr("top");
    case StickerNotePosition::right:
        return tr("right");
    case StickerNotePosition::bottom:
        return tr("bottom");
    case StickerNotePosition::left:
        return tr("left");
    }
    // Reached only by a value outside the four enumerators, which gives a null string.
    return {};
}

StickerNoteSideButton::StickerNoteSideButton(StickerNotePosition position, QWidget* canvas)
    : QAbstractButton(canvas), position_(position) {
    // The object name is built from rawValue() and not from sideName(), whose text goes through
    // tr() and differs between languages.
    const QString raw = rawValue(position);
    setObjectName(QStringLiteral("sticker-note-side-") + raw);
    setAccessibleName(tr("Sticker note %1").arg(sideName(position)));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    // Hover follows the pointer inside the frame: near the sticker's
    // corners the canvas keeps the pointer for resizing.
    setMouseTracking(true);
    // Stays hidden until shown explicitly; otherwise a child made before its parent is shown would
    // appear along with it.
    hide();
}

bool StickerNoteSideButton::isActive() const {
    return isPointerHovering_ || hasFocus();
}

void StickerNoteSideButton::setLabel(const QString& label) {
    setAccessibleName(label);
    setAccessibleDescription(label);
    setToolTip(label);
}

// The canvas judges the point in its own coordinates: for a button at (100, 50), the local point
// (12, 12) is passed on as (112, 62).
bool StickerNoteSideButton::canvasAcceptsHit(QPointF point) const {
    const auto* canvas = qobject_cast<const AnnotationCanvasView*>(parentWidget());
    return canvas && canvas->shouldAcceptStickerNoteSideHit(position_, mapToParent(point));
}

void StickerNoteSideButton::mousePressEvent(QMouseEvent* event) {
    if (!canvasAcceptsHit(event->position())) {
        // Ignored events go on to the canvas beneath, which resizes the
        // sticker from the handle the button overlaps.
        event->ignore();
        return;
    }
    // The base class marks the button as down here. A refused press never gets this far, so its
    // release cannot emit `clicked`.
    QAbstractButton::mousePressEvent(event);
}

void StickerNoteSideButton::mouseMoveEvent(QMouseEvent* event) {
    const bool accepted = canvasAcceptsHit(event->position());
    setPointerHovering(accepted);
    // While a mouse button is held the move still goes to the base class, which keeps the pressed
    // look in step with a pointer dragged off the button and back.
    if (!accepted && event->buttons() == Qt::NoButton) {
        // The canvas beneath shows its own hover for the handle.
        event->ignore();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

bool StickerNoteSideButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Passing this on to the base class would show the button's label over the resize handle.
        // Hiding also removes a tip that is already open.
        if (!canvasAcceptsHit(help->pos())) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void StickerNoteSideButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && parentWidget()) {
        // Back to the canvas, the sticker still selected.
        parentWidget()->setFocus(Qt::OtherFocusReason);
        // Accepting the key keeps the same Escape from travelling on to the canvas.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool StickerNoteSideButton::focusNextPrevChild(bool next) {
    const auto* canvas = qobject_cast<const AnnotationCanvasView*>(parentWidget());
    // Shift+Tab, the other sides and a hidden top button fall through to Qt's own focus order.
    if (next && canvas && position_ == StickerNotePosition::bottom) {
        if (StickerNoteSideButton* top = canvas->stickerNoteSideButton(StickerNotePosition::top);
            top && top->isVisible()) {
            top->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QAbstractButton::focusNextPrevChild(next);
}

void StickerNoteSideButton::setPointerHovering(bool hovering) {
    if (isPointerHovering_ == hovering) {
        return;
    }
    // The flag changes before the callback runs, so a listener that reads isActive() sees the new
    // state. Repeated moves with the same result stop at the check above and neither repaint nor
    // notify.
    isPointerHovering_ = hovering;
    update();
    // An empty std::function throws when called, and setting this callback is optional.
    if (hoverChanged) {
        hoverChanged(position_, hovering);
    }
}

void StickerNoteSideButton::enterEvent(QEnterEvent* event) {
    setPointerHovering(canvasAcceptsHit(event->position()));
    QAbstractButton::enterEvent(event);
}

void StickerNoteSideButton::leaveEvent(QEvent* event) {
    setPointerHovering(false);
    QAbstractButton::leaveEvent(event);
}

void StickerNoteSideButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // isActive() also depends on hasFocus(), so a focus change alone switches the look.
    update();
}

void StickerNoteSideButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void StickerNoteSideButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (!isActive()) {
        painter.setBrush(Qt::white);
        painter.setPen(QPen(QColor::fromRgbF(0.72f, 0.72f, 0.72f), 1));
        // At rest only a dot of 24 - 8 - 8 = 8 pixels is drawn, though the widget keeps its full
        // 24 pixel square for the pointer.
        painter.drawEllipse(bounds.adjusted(8, 8, -8, -8));
        return;
    }
    const QColor blue = CanvasStyle::systemBlue();
    painter.setBrush(Qt::white);
    painter.setPen(QPen(blue, 1.5));
    // The 1.5 pixel pen reaches 0.75 outside the outline, so an inset of 1 keeps the ring from
    // being clipped at the widget's edge.
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));

    // A speech bubble: a rounded box with a small tail at its lower left.
    const QRectF box(bounds.center().x() - 6.5, bounds.center().y() - 4.7, 13, 9);
    QPainterPath glyph;
    glyph.addRoundedRect(box, 3, 3);
    glyph.moveTo(box.left() + 3.2, box.bottom());
    glyph.lineTo(box.left() + 2.8, box.bottom() + 2.5);
    glyph.lineTo(box.left() + 6, box.bottom());
    QPen pen(blue, 1.35);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Clears the white brush left from the ring, so the glyph is stroked only.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(glyph);
}

} // namespace quibbet
