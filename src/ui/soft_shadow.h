#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace quibbet {

// The blurred shadow of a rounded rectangle, as floating cards and toasts
// cast it. The blurred image is kept until the shape or the pixel ratio
// changes, so repainting a card costs one image draw.
class SoftShadow {
public:
    // `radius` is the blur radius in device-independent pixels: the shadow
    // fades out over about that distance beyond the shape.
    SoftShadow(QColor colour, double radius, QPointF offset)
        : colour_(colour), radius_(radius), offset_(offset) {}

    // Draws the shadow of `shape` (corner radius `cornerRadius`) under it.
    void paint(QPainter& painter, const QRectF& shape, double cornerRadius);

private:
    QColor colour_;
    double radius_;
    QPointF offset_;
    QImage cached_;
    QSizeF cachedSize_;
    double cachedCorner_ = -1;
    qreal cachedRatio_ = 0;
};

} // namespace quibbet
