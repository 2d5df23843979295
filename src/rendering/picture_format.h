#pragma once

#include <QImage>

// The pixel formats the editor holds an opened picture in. A picture with no
// alpha channel keeps three bytes a pixel (Format_RGB888, the byte order of
// the PNG rows it mostly comes from); one with alpha is premultiplied 32-bit
// (Format_ARGB32_Premultiplied). A 5K screenshot is 15 MB smaller held the
// first way, and painting, scaling and blurring convert the little they read.
namespace quibbet::PictureFormat {

// The format `image` is held in, judged by whether its format has alpha.
QImage::Format heldFormat(const QImage& image);

// Converts `image` in place to its held format; a null image stays null, and
// a conversion that cannot get its memory leaves a null image.
void hold(QImage& image);

// Bytes from one row of a Format_RGB888 picture to the next: whole 32-bit
// words, as QImage keeps them.
qsizetype rgb888BytesPerLine(qsizetype width);

} // namespace quibbet::PictureFormat
