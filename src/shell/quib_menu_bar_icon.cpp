/*
 * Draws a two-path arrow glyph and packs it into an icon. image() measures both paths as stroked
 * with the wide rim pen, fits that box into the canvas, then strokes them in rim colour and in
 * ink. icon() repeats this for four pixel ratios.
 */
#include "shell/quib_menu_bar_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace quibbet::QuibMenuBarIcon {

namespace {

constexpr double canvasWidth = 20;
constexpr double canvasHeight = 18;
constexpr double lineWidth = 2.05;
// A rim of the opposite colour around the stroke, so the glyph reads on a
// dark panel and on a light one whatever the desktop says of its panel.
constexpr double rimWidth = 1.5;

QPainterPath shaft() {
    QPainterPath path(QPointF(3, 17));
    path.cubicTo(QPointF(11, 20), QPointF(18, 14), QPointF(20, 6));
    return path;
}

QPainterPath head() {
    QPainterPath path(QPointF(13, 7));
    path.lineTo(QPointF(20, 6));
    path.lineTo(QPointF(21, 13));
    return path;
}

QPen pen(const QColor& ink) {
    QPen pen(ink, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Lightness of exactly 0.5 gets the dark rim; the ink's alpha plays no part.
QColor rimColour(const QColor& ink) {
    return ink.lightnessF() < 0.5 ? QColor(255, 255, 255, 235) : QColor(0, 0, 0, 235);
}

} // namespace

QImage image(const QColor& ink, qreal devicePixelRatio) {
    const QPainterPath a = shaft();
    const QPainterPath b = head();
    QPen rim = pen(rimColour(ink));
    // The rim shows on both sides of the ink: 2.05 + 2 * 1.5 = 5.05.
    rim.setWidthF(lineWidth + 2 * rimWidth);
    QPainterPathStroker stroker(rim);
    const QRectF united =
        stroker.createStroke(a).boundingRect().united(stroker.createStroke(b).boundingRect());
    // Centred and scaled to fit 18 x 16 inside the 20 x 18 canvas.
    const double s = std::min(16 / united.height(), 18 / united.width());

    QImage result((QSizeF(canvasWidth, canvasHeight) * devicePixelRatio).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    // Set before the painter opens, so drawing stays in 20 x 18 units; at ratio 1.5 the buffer is
    // 30 x 27 pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points pass through these transforms in reverse: box corner to origin, scale, then centring.
    painter.translate((canvasWidth - s * united.width()) * 0.5,
                      (canvasHeight - s * united.height()) * 0.5);
    painter.scale(s, s);
    painter.translate(-united.left(), -united.top());
    // Both rims go down before any ink, or the head's rim would cover the shaft's tip.
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(a);
    painter.drawPath(b);
    painter.setPen(pen(ink));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(a);
    painter.drawPath(b);
    return result;
}

QIcon icon(const QColor& ink) {
    QIcon result;
    for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        result.addPixmap(QPixmap::fromImage(image(ink, ratio)));
    }
    return result;
}

} // namespace quibbet::QuibMenuBarIcon
