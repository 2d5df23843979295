#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace quibbet::test {

// A real PNG of the given size, so readers that decode it have something to
// decode.
inline QByteArray smallPng(int width = 3, int height = 2, QColor colour = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace quibbet::test
