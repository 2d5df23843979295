#include "ui/toolbar_boolean_switch.h"

#include "ui/quibbet_brand.h"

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
    : QAbstractButton(parent), setOn_(std::move(setOn)) {
    setText(title);
    setAccessibleName(title);
    setObjectName(identifier);
    setCheckable(true);
    setChecked(isOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFont(interfaceFont(12));
}

QSize ToolbarBooleanSwitch::sizeHint() const {
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return QSizeF(padding + textWidth + gap + trackSize.width() + padding, 26).toSize();
}

void ToolbarBooleanSwitch::nextCheckState() {
    // The owner decides: ask for the other value, keep showing this one.
    const auto callback = setOn_;
    const bool wanted = !isChecked();
    if (callback) {
        callback(wanted);
    }
}

void ToolbarBooleanSwitch::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    const auto callback = setHover;
    callback(true);
    update();
}

void ToolbarBooleanSwitch::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    const auto callback = setHover;
    callback(false);
    update();
}

void ToolbarBooleanSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const bool focused = hasFocus() && enabled;
    if (!enabled) {
        painter.setOpacity(0.5);
    }
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 6, 6);
    if (enabled && focused && !hovered_) {
        painter.fillPath(background, withOpacity(Theme::action, 0.1));
    } else if (enabled && hovered_) {
        painter.fillPath(background, withOpacity(Theme::text, 0.055));
    }

    painter.setFont(font());
    painter.setPen(Theme::text.color());
    const QRectF textRect(padding, 0, width() - 2 * padding - gap - trackSize.width(), height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());

    const QRectF track(width() - padding - trackSize.width(), (height() - trackSize.height()) / 2,
                       trackSize.width(), trackSize.height());
    const bool on = isChecked();
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? Theme::action.color() : withOpacity(Theme::controlBorder, 0.35));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knobSide = track.height() - 3;
    const double knobX = on ? track.right() - 1.5 - knobSide : track.left() + 1.5;
    painter.setBrush(controlBackgroundColor());
    painter.drawEllipse(QRectF(knobX, track.top() + 1.5, knobSide, knobSide));

    if (focused) {
        // The focus circle sits over the trailing end of the switch.
        const QPointF centre(track.right() - track.height() / 2, track.center().y());
        painter.setPen(QPen(Theme::action.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 11 - 0.75, 11 - 0.75);
    }
}

} // namespace quibbet
