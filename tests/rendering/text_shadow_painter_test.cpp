/*
 * Paints the shadow of a small square with paintPathShadow and checks, by the centre of its ink,
 * that it lands on the same device-independent spot at each pixel ratio and painter offset.
 */
#include "rendering/text_shadow_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The alpha-weighted centre of an image's ink, in device-independent pixels.
QPointF inkCentre(const QImage& image) {
    double sum = 0;
    double x = 0;
    double y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const double a = qAlpha(image.pixel(column, row));
            sum += a;
            // Ink counts at the middle of its pixel: a run filling columns 30 to 39 centres on 35,
            // not 34.5.
            x += a * (column + 0.5);
            y += a * (row + 0.5);
        }
    }
    const double ratio = image.devicePixelRatio();
    return sum > 0 ? QPointF(x / sum / ratio, y / sum / ratio) : QPointF(-1, -1);
}

TEST(TextShadowPainterTest, ShadowLandsInTheSamePlaceAtEveryPixelRatio) {
    QPainterPath square;
    square.addRect(30, 20, 10, 10);
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        for (const QPointF origin : {QPointF(0, 0), QPointF(7, 5)}) {
            SCOPED_TRACE(ratio);
            QImage image(QSize(100, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.translate(origin);
            paintPathShadow(painter, square, 0, Qt::black, 2, QPointF(1, 2));
            painter.end();
            const QPointF centre = inkCentre(image);
            // The square's centre (35, 25) moved by the shadow offset (1, 2) gives (36, 27); with
            // origin (7, 5) that is (43, 32).
            EXPECT_NEAR(centre.x(), origin.x() + 36, 0.3);
            EXPECT_NEAR(centre.y(), origin.y() + 27, 0.3);
        }
    }
}

} // namespace
} // namespace quibbet
