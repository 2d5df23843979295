#include "ui/soft_shadow.h"

#include "rendering/gaussian_blur.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quibbet {

void SoftShadow::paint(QPainter& painter, const QRectF& shape, double cornerRadius) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The blur spreads about twice its sigma visibly; the radius is that
    // distance, and the image keeps room for all of it.
    const double sigma = radius_ / 2;
    const double margin = std::ceil(radius_ * 1.5 + 1);
    if (cached_.isNull() || cachedSize_ != shape.size() || cachedCorner_ != cornerRadius ||
        cachedRatio_ != ratio) {
        const QSize pixels =
            (QSizeF(shape.width() + 2 * margin, shape.height() + 2 * margin) * ratio)
                .toSize();
        QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(ratio, ratio);
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(margin, margin), shape.size()), cornerRadius,
                                cornerRadius);
            p.fillPath(path, colour_);
        }
        // The transparent margin is wide enough that the edge clamping of
        // the blur only ever repeats transparent pixels.
        cached_ = GaussianBlur::blurredRect(mask, mask.rect(), sigma * ratio);
        cached_.setDevicePixelRatio(ratio);
        cachedSize_ = shape.size();
        cachedCorner_ = cornerRadius;
        cachedRatio_ = ratio;
    }
    painter.drawImage(shape.topLeft() + offset_ - QPointF(margin, margin), cached_);
}

} // namespace quibbet
