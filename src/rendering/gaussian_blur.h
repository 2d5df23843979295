#pragma once

#include <QImage>
#include <QRect>

namespace quibbet::GaussianBlur {

// Pixels the blur reads beyond each side of the rectangle it computes.
int margin(double sigma);

// `rect` of `image` (clipped to the image) blurred with a Gaussian of
// standard deviation `sigma` pixels, taking every pixel outside the image as
// the nearest edge pixel, so nothing fades at the border. Only the rectangle
// and its margin are read and computed. The result is rect-sized, in the
// source's own format for 32-bit premultiplied or opaque sources, else in
// Format_ARGB32_Premultiplied, or Format_RGB32 for a source without alpha;
// a null image when the clipped rectangle is empty. A sigma that is
// not a positive number copies the rectangle unchanged.
QImage blurredRect(const QImage& image, const QRect& rect, double sigma);

// Frees the working memory the calling thread's blurs keep between calls
// (otherwise it goes after a short idle time): for a one-off job that needs
// the room for what comes next.
void releaseWorkingMemory();

} // namespace quibbet::GaussianBlur
