#include "rendering/picture_format.h"

namespace quibbet::PictureFormat {

QImage::Format heldFormat(const QImage& image) {
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888;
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

qsizetype rgb888BytesPerLine(qsizetype width) {
    return (width * 3 + 3) & ~qsizetype(3);
}

} // namespace quibbet::PictureFormat
