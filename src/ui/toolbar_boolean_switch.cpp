/*
 * Paints a labelled switch and turns clicks into requests. A click reaches nextCheckState, which
 * calls the owner's callback and leaves the checked state alone; the knob moves only once
 * setOnFromOwner delivers the new value. Hover and focus travel separately: updateChrome sets two
 * fades, whose changes trigger the repaints. The size hint and the painting share the same
 * paddings and track size, so they must be changed together.
 */
#include "ui/toolbar_boolean_switch.h"

#include "ui/quibbet_brand.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quibbet {

using namespace QuibbetBrand;

namespace {

// The switch at its small control size.
constexpr QSizeF trackSize{26, 15};
constexpr double padding = 6;
constexpr double gap = 6;

} // namespace

ToolbarBooleanSwitch::ToolbarBooleanSwitch(const QString& title, const QString& identifier,
                                           bool isOn, std::function<void(bool)> setOn,
                                           QWidget* parent)
    : ChromeButton(parent), setOn_(std::move(setOn)) {
    setText(title);
    setAccessibleName(title);
    setObjectName(identifier);
    setCheckable(true);
    // Has to follow setCheckable, because Qt ignores setChecked on a button that isn't checkable.
    setChecked(isOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFont(interfaceFont(12));
    for (ChromeFade* fade : {&hoverWash_, &focusLook_}) {
        connect(fade, &ChromeFade::changed, this, qOverload<>(&QWidget::update));
    }
}

void ToolbarBooleanSwitch::updateChrome() {
    // A disabled switch sends both looks to zero, even if the pointer or the focus is still on it.
    const bool enabled = isEnabled();
    // Hover wins over focus for the background, as the row's buttons do.
    hoverWash_.setTarget(enabled && isHovered() ? 1 : 0, !reduceMotion());
    focusLook_.setTarget(enabled && hasFocus() ? 1 : 0, !reduceMotion());
}

// The width adds up to the text plus 44 (6 + 6 + 26 + 6), so a text of 50 asks for 94 x 26. It
// uses the current font, so a later setFont changes the hint.
QSize ToolbarBooleanSwitch::sizeHint() const {
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return QSizeF(padding + textWidth + gap + trackSize.width() + padding, 26).toSize();
}

void ToolbarBooleanSwitch::nextCheckState() {
    // The owner decides: ask for the other value, keep showing this one.
    const auto callback = setOn_;
    // The base implementation, which would flip the state, is deliberately not called. The
    // callback is copied first so that it stays alive even if the call ends up destroying this
    // switch.
    const bool wanted = !isChecked();
    if (callback) {
        callback(wanted);
    }
}

void ToolbarBooleanSwitch::enterEvent(QEnterEvent* event) {
    ChromeButton::enterEvent(event);
    // Called without a test for empty, unlike setOn_; the header's default does nothing, and a
    // replacement must be callable too.
    const auto callback = setHover;
    callback(true);
}

void ToolbarBooleanSwitch::leaveEvent(QEvent* event) {
    ChromeButton::leaveEvent(event);
    const auto callback = setHover;
    callback(false);
}

void ToolbarBooleanSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 6, 6);
    // The focus tint shows where the hover wash does not: blended from one
    // to the other as both ease.
    const double hover = hoverWash_.value();
    // With full focus and a hover of 0.25, focus counts 0.75, giving an action tint of 0.075
    // beneath a small text wash.
    const double focus = focusLook_.value() * (1 - hover);
    if (focus > 0) {
        painter.fillPath(background, withOpacity(Theme::action, 0.1 * focus));
    }
    if (hover > 0) {
        painter.fillPath(background, withOpacity(Theme::text, 0.055 * hover));
    }

    painter.setFont(font());
    painter.setPen(Theme::text.color());
    const QRectF textRect(padding, 0, width() - 2 * padding - gap - trackSize.width(), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());

    // In a switch of 94 x 26 the track runs from x = 62 to 88 and starts at y = 5.5; the text ends
    // at 56, leaving the gap of 6.
    const QRectF track(width() - padding - trackSize.width(), (height() - trackSize.height()) / 2,
                       trackSize.width(), trackSize.height());
    const bool on = isChecked();
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? Theme::action.color() : withOpacity(Theme::controlBorder, 0.35));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knobSide = track.height() - 3;
    // The knob is 12 wide and keeps 1.5 from the track's edge. With the track from 62 to 88 it
    // starts at 74.5 when on and at 63.5 when off.
    const double knobX = on ? track.right() - 1.5 - knobSide : track.left() + 1.5;
    painter.setBrush(controlBackgroundColor());
    painter.drawEllipse(QRectF(knobX, track.top() + 1.5, knobSide, knobSide));

    // Uses the unblended focus value, so the circle stays visible while hover suppresses the focus
    // tint.
    if (focusLook_.value() > 0) {
        // The focus circle sits over the trailing end of the switch.
        const QPointF centre(track.right() - track.height() / 2, track.center().y());
        painter.setPen(QPen(withOpacity(Theme::action, focusLook_.value()), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 11 - 0.75, 11 - 0.75);
    }
}

} // namespace quibbet
