#pragma once

#include <QImage>

// The pixel formats the editor holds an opened picture in. A picture with no
// alpha channel keeps three bytes a pixel (Format_RGB888, the byte order of
// the PNG rows it mostly comes from), or one if it is grey
// (Format_Grayscale8, from a grey format such as Format_Grayscale16); one
// with alpha is premultiplied 32-bit (Format_ARGB32_Premultiplied). A 5K
// screenshot is 15 MB smaller held the first way, a grey one 44 MB the
// second, and painting, scaling and blurring convert the little they read.
namespace quibbet::PictureFormat {

// The format `image` is held in, judged by its format: whether it has
// alpha, and whether it is a grey one.
QImage::Format heldFormat(const QImage& image);

// Converts `image` in place to its held format; a null image stays null, and
// a conversion that cannot get its memory leaves a null image.
void hold(QImage& image);

// Bytes from one row of a picture held in `format` to the next: whole
// 32-bit words, as QImage keeps them.
qsizetype bytesPerLine(QImage::Format format, qsizetype width);

} // namespace quibbet::PictureFormat
