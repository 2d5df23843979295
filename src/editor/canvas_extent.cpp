/*
 * Computes the canvas rectangle that holds the image and the marks reaching beyond it.
 */
#include "editor/canvas_extent.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

CanvasExtent CanvasExtent::around(QSize imagePixels, const std::vector<QRectF>& paintedBounds) {
    const double width = imagePixels.width();
    const double height = imagePixels.height();
    double minX = 0;
    double minY = 0;
    double maxX = width;
    double maxY = height;
    for (const QRectF& bounds : paintedBounds) {
        // Normalising first keeps a rectangle with negative width or height from counting as
        // empty.
        const QRectF r = bounds.normalized();
        if (r.isNull() || r.isEmpty() || !std::isfinite(r.left()) || !std::isfinite(r.top()) ||
            !std::isfinite(r.right()) || !std::isfinite(r.bottom())) {
            continue;
        }
        // Rounds outwards to whole pixels, so a left edge at -10.2 moves the canvas to -11.
        minX = std::min(minX, std::floor(r.left()));
        minY = std::min(minY, std::floor(r.top()));
        maxX = std::max(maxX, std::ceil(r.right()));
        maxY = std::max(maxY, std::ceil(r.bottom()));
    }
    // Margins are taken from the widened size, before either side moves. An image 1000 wide with a
    // mark reaching 1090 gets a margin of 55: right becomes 1145, left stays 0.
    const double marginX = std::ceil((maxX - minX) * marginFraction);
    const double marginY = std::ceil((maxY - minY) * marginFraction);
    const double left = minX < 0 ? minX - marginX : minX;
    const double top = minY < 0 ? minY - marginY : minY;
    const double right = maxX > width ? maxX + marginX : maxX;
    const double bottom = maxY > height ? maxY + marginY : maxY;
    return CanvasExtent{QPointF(left, top), QSizeF(right - left, bottom - top)};
}

} // namespace quibbet
