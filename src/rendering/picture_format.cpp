/*
 * Picks one of three storage formats from a picture's alpha and grey format, and works out the row
 * stride for a format.
 */
#include "rendering/picture_format.h"

namespace quibbet::PictureFormat {

QImage::Format heldFormat(const QImage& image) {
    if (image.hasAlphaChannel()) {
        return QImage::Format_ARGB32_Premultiplied;
    }
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return QImage::Format_Grayscale8;
    default:
        return QImage::Format_RGB888;
    }
}

void hold(QImage& image) {
    if (image.isNull()) {
        return;
    }
    const QImage::Format format = heldFormat(image);
    if (image.format() != format) {
        image.convertTo(format);
    }
}

qsizetype bytesPerLine(QImage::Format format, qsizetype width) {
    const qsizetype pixelBytes = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: five RGB888 pixels need
    // 15 bytes, so 16.
    return (width * pixelBytes + 3) & ~qsizetype(3);
}

} // namespace quibbet::PictureFormat
