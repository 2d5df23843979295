#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace quibbet {

// The canvas around an image and the annotations on it: the image rectangle,
// widened to every annotation's painted bounds, plus a 5% margin on each side
// where something reaches outside the image (so it is not drawn flush
// against the edge of the export).
struct CanvasExtent {
    QPointF origin;
    QSizeF size;

    static constexpr double marginFraction = 0.05;

    // `paintedBounds` are in canvas pixels; null, empty or non-finite
    // rectangles are skipped.
    static CanvasExtent around(QSize imagePixels, const std::vector<QRectF>& paintedBounds);
};

} // namespace quibbet
