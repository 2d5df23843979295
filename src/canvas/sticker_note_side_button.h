#pragma once

#include "document/annotation_styles.h"
#include "document/enum_values.h"

#include <QAbstractButton>

#include <functional>

namespace quibbet {

// One of the two small round buttons a selected sticker shows on its
// artwork's top and bottom edge: adds the note on its side, moves the note
// there or hides it. It never edits the document itself; the canvas, its
// parent, acts on `clicked`. Reachable with Tab and pressed with Space.
class StickerNoteSideButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 24;
    // "top", "right", "bottom" or "left" in the interface's language.
    static QString sideName(StickerNotePosition position);

    StickerNoteSideButton(StickerNotePosition position, QWidget* canvas);

    StickerNotePosition position() const { return position_; }
    bool isPointerHovering() const { return isPointerHovering_; }
    // Drawn as hovered: the pointer is over it or it has keyboard focus.
    bool isActive() const;
    // Told on every enter and exit of the pointer.
    std::function<void(StickerNotePosition, bool)> hoverChanged;

    // The label shown as tool tip and read by assistive technology.
    void setLabel(const QString& label);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab from the bottom button leads back to the top one.
    bool focusNextPrevChild(bool next) override;

private:
    void setPointerHovering(bool hovering);
    // Whether the canvas lets a click at `point` (own coordinates) reach the
    // button; near a resize handle of the sticker it keeps it.
    bool canvasAcceptsHit(QPointF point) const;

    StickerNotePosition position_;
    bool isPointerHovering_ = false;
};

} // namespace quibbet
