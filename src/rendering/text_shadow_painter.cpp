/*
 * Paints a shadow in stages: work out which device pixels it can touch, draw the shape opaque into
 * a layer of that size, blur the layer, then composite it through the caller's painter. Everything
 * up to the compositing is in device pixels, and only that last step divides by the device pixel
 * ratio. An empty rectangle or a failed image allocation ends the work with nothing drawn.
 */
#include "rendering/text_shadow_painter.h"

#include "rendering/gaussian_blur.h"

#include <QImage>
#include <QPaintDevice>
#include <QTransform>

#include <cmath>

namespace quibbet {

void paintPathShadow(QPainter& painter, const QPainterPath& path, double strokeWidth,
                     const QColor& colour, double blurRadius, QPointF offset)
{
    if (path.isEmpty() || colour.alpha() == 0 || !painter.isActive())
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // User space to device pixels; the shadow is rendered there so its
    // softness is the same at every zoom. Qt's combined transform already
    // carries the device pixel ratio.
    const QTransform toDevice = painter.combinedTransform();
    // The square root of the area factor gives one length scale even for uneven transforms:
    // stretching by 1 and 4 gives a determinant of 4 and a scale of 2.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    // Written as a negation so that NaN is rejected along with the zero of a singular transform.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    const double sigma = blurRadius * scale;
    const QPainterPath shifted = path.translated(offset);
    const double reach = strokeWidth * scale / 2 + GaussianBlur::margin(sigma) + 1;
    QRectF bounds = toDevice.map(shifted).boundingRect().adjusted(-reach, -reach, reach, reach);
    // Only the part that can land on the device is rendered.
    if (painter.device()) {
        const QRectF deviceRect(0, 0, painter.device()->width() * ratio,
                                painter.device()->height() * ratio);
        // The device rectangle grows by the reach too, because a shape lying just outside the edge
        // can still blur into view.
        bounds = bounds.intersected(deviceRect.adjusted(-reach, -reach, reach, reach));
    }
    const QRect layerRect = bounds.toAlignedRect();
    if (layerRect.isEmpty())
        return;

    QImage layer(layerRect.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    // A new QImage has uninitialised pixels, which would otherwise be blurred into the shadow.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur reads the layer.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-layerRect.x(), -layerRect.y()));
        // Alpha is left out here and applied once when compositing, so the overlap of fill and
        // stroke does not come out darker.
        const QColor opaque(colour.red(), colour.green(), colour.blue());
        layerPainter.fillPath(shifted, opaque);
        if (strokeWidth > 0)
            layerPainter.strokePath(shifted, QPen(opaque, strokeWidth, Qt::SolidLine, Qt::RoundCap,
                                                  Qt::RoundJoin));
    }
    QImage blurred = GaussianBlur::blurredRect(layer, layer.rect(), sigma);
    if (blurred.isNull())
        return;
    // With a ratio of 2, a layer 200 pixels wide then covers 100 units, matching the divided
    // position below.
    blurred.setDevicePixelRatio(ratio);

    painter.save();
    painter.setWorldTransform(QTransform());
    painter.setOpacity(painter.opacity() * colour.alphaF());
    painter.drawImage(QPointF(layerRect.x() / ratio, layerRect.y() / ratio), blurred);
    painter.restore();
}

} // namespace quibbet
