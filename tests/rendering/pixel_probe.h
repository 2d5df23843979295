#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdlib>
#include <functional>

namespace quibbet::test {

// A white premultiplied canvas that `paint` draws on, antialiased.
inline QImage paintedCanvas(int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

// Whether the pixel differs from white by more than faint antialiasing.
inline bool inked(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return 255 - qRed(p) + 255 - qGreen(p) + 255 - qBlue(p) > 60;
}

// Whether two colours agree within `tolerance` per channel.
inline bool near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace quibbet::test
