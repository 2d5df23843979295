#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>

namespace quibbet::LanczosResampler {

// A `size` window of `source` scaled by `scale` (the same on both axes) with
// a three-lobe Lanczos filter: output pixel (i, j) shows the scaled picture at
// (origin.x + i, origin.y + j), so `origin` picks the window. The filter
// widens by 1 / scale when shrinking, so fine detail averages instead of
// aliasing; pixels beyond the source repeat its edge. Format_ARGB32_
// Premultiplied in and out (other formats are converted); null for an empty
// source, size or a scale that is not a positive number.
QImage resampled(const QImage& source, double scale, QPointF origin, QSize size);

} // namespace quibbet::LanczosResampler
