/*
 * Draws the action buttons and the rule beside them. A button's pressed, focused and hovered flags
 * are turned into a target surface, which updateChrome hands to one fade per layer. As the fades
 * move they ask for repaints, and paintEvent draws their current values, never the target itself.
 * The accent wash runs on its own fade, set separately through setAccentWash. The rule only paints
 * a line and takes no mouse input.
 */
#include "ui/toolbar_action_buttons.h"

#include "ui/decorative_accessibility.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace quibbet {

using namespace QuibbetBrand;

namespace {

// Shared by the painted shape and the hit test, so the clickable area matches what is drawn.
constexpr double cornerRadius = 8;
constexpr double symbolSide = 17;

} // namespace

// The order of the tests sets the priority. Pressed with focus but no hover, as when Space is
// held, gives the stronger action wash; other presses give a text wash. After that hover beats
// focus, so a focused button under the pointer shows 0.055 of text colour and no action colour.
ToolbarActionSurface ToolbarActionSurface::forState(bool pressed, bool focused, bool hovered) {
    if (pressed && focused && !hovered) {
        return {0, 0.16};
    }
    if (pressed) {
        return {0.09, 0};
    }
    if (hovered) {
        return {0.055, 0};
    }
    if (focused) {
        return {0, 0.10};
    }
    return {};
}

// When both layers are above zero, as can happen halfway through a fade, the action layer alone
// decides the colour. Painting doesn't use this; it lays both layers over each other.
QColor ToolbarActionSurface::colour() const {
    if (actionOpacity > 0) {
        return withOpacity(Theme::action, actionOpacity);
    }
    if (textOpacity > 0) {
        return withOpacity(Theme::text, textOpacity);
    }
    return Qt::transparent;
}

ToolbarActionButton::ToolbarActionButton(const QString& identifier, const QString& label,
                                         const QString& symbol, const QString& help,
                                         QWidget* parent)
    : ChromeButton(parent), symbol_(symbol) {
    setObjectName(identifier);
    setAccessibleName(label);
    if (!help.isEmpty()) {
        setToolTip(help);
    }
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::pressed, this, &ToolbarActionButton::updateChrome);
    connect(this, &QAbstractButton::released, this, &ToolbarActionButton::updateChrome);
    // Each fade repaints the button on every change; a fade left out of this list would move
    // without being seen.
    for (ChromeFade* fade : {&textWash_, &actionWash_, &accentWash_, &focusCircle_}) {
        connect(fade, &ChromeFade::changed, this, qOverload<>(&QWidget::update));
    }
}

ToolbarActionSurface ToolbarActionButton::surfaceTarget() const {
    return ToolbarActionSurface::forState(isDown(), hasFocus(), isHovered());
}

ToolbarActionSurface ToolbarActionButton::drawnSurface() const {
    return {textWash_.value(), actionWash_.value()};
}

// Goes through the virtual surfaceTarget, so a subclass can change the look without replacing
// this. The focus circle also needs the button to be enabled. The closing update covers changes
// that move no fade, such as the content opacity.
void ToolbarActionButton::updateChrome() {
    const ToolbarActionSurface surface = surfaceTarget();
    textWash_.setTarget(surface.textOpacity, !reduceMotion());
    actionWash_.setTarget(surface.actionOpacity, !reduceMotion());
    focusCircle_.setTarget(hasFocus() && isEnabled() ? 1 : 0, !reduceMotion());
    update();
}

void ToolbarActionButton::setAccentWash(const QColor& colour, double opacity, double seconds,
                                        QEasingCurve::Type curve) {
    // A fade to zero keeps the previous colour, so the wash disappears in its own tint instead of
    // jumping to the new colour first.
    if (opacity > 0) {
        accentColour_ = colour;
    }
    accentWash_.setTarget(opacity, seconds, curve);
    update();
}

void ToolbarActionButton::changeEvent(QEvent* event) {
    // The hover is dropped before the base class sees the event, so its handling already finds the
    // button without hover.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A disabled button can neither be pressed nor keep a hover look.
        setHovered(false);
    }
    ChromeButton::changeEvent(event);
}

// Presses in the cut-off corners don't count: the point (0, 0) is about 11.3 from the corner's
// centre at (8, 8), beyond the radius of 8.
bool ToolbarActionButton::hitButton(const QPoint& pos) const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    return shape.contains(pos);
}

void ToolbarActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(contentOpacity());
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // The order is the layering: plate, text wash, action wash, accent wash, symbol, and the focus
    // circle on top.
    paintPlate(painter);
    if (textWash_.value() > 0) {
        painter.fillPath(shape, withOpacity(Theme::text, textWash_.value()));
    }
    if (actionWash_.value() > 0) {
        painter.fillPath(shape, withOpacity(Theme::action, actionWash_.value()));
    }
    if (accentWash_.value() > 0) {
        painter.fillPath(shape, withOpacity(accentColour_, accentWash_.value()));
    }
    paintContent(painter);
    if (focusCircle_.value() > 0) {
        // Half the pen's width is taken off so that the stroke stays within the diameter: 11 -
        // 0.75 = 10.25, with the outer edge at 11.
        const double r = focusCircleDiameter / 2 - 0.75;
        // The painter's opacity is replaced, not multiplied, so the content opacity has to be
        // included again.
        painter.setOpacity(contentOpacity() * focusCircle_.value());
        painter.setPen(QPen(Theme::action.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(bounds.center(), r, r);
    }
}

void ToolbarActionButton::paintContent(QPainter& painter) {
    if (symbol_.isEmpty()) {
        return;
    }
    // Centres the symbol; for a side of 32 the margin is (32 - 17) / 2 = 7.5. The constant is a
    // double, so the half isn't cut off.
    const QRectF area((width() - symbolSide) / 2, (height() - symbolSide) / 2, symbolSide,
                      symbolSide);
    SymbolImages::paint(painter, symbol_, area, Theme::text.color());
}

ToolbarActionRule::ToolbarActionRule(QWidget* parent) : QWidget(parent) {
    // A line of 1 with 2 on either side makes 5 across; the line is painted at x = 2 to match.
    setFixedSize(1 + 2 * 2, 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    markDecorative(this);
}

void ToolbarActionRule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(2, 0, 1, height()), withOpacity(labelColor(), 0.12));
}

} // namespace quibbet
