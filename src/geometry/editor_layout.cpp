/*
 * Works out zoom factors, scales and rectangles from plain numbers, with no stored state and so no
 * required order of calls. canvasRect multiplies the result of fitScale by the zoom factor and
 * centres the canvas in the viewport, while interactionCanvasRect takes a fixed scale and origin
 * and never looks at the viewport. The blank canvas and window functions stand apart from these.
 */
#include "geometry/editor_layout.h"

#include <algorithm>
#include <cmath>

namespace quibbet::EditorLayout {

double nextZoomFactor(double current, double multiplier) {
    const double next = current * multiplier;
    // Tested before the clamp, because std::clamp returns a NaN as it is. An infinite product
    // passes this test and ends at a limit.
    if (std::isnan(next)) {
        return current;
    }
    return std::clamp(next, minimumZoomFactor, maximumZoomFactor);
}

double scrollZoomMultiplier(double scrollDeltaY) {
    // A delta of 10 gives 0.9 and -10 gives 1.1. Beyond 100 the multiplier is negative, which
    // nextZoomFactor turns into the minimum zoom for a positive current factor.
    return 1 - 0.01 * scrollDeltaY;
}

double magnifyZoomMultiplier(double magnification) {
    return 1 + magnification;
}

double fitScale(QSizeF canvasSize, const QRectF& viewportBounds) {
    // Written as negated comparisons so that a NaN side also returns 0, and a zero side never
    // reaches the divisions.
    if (!(canvasSize.width() > 0) || !(canvasSize.height() > 0)) {
        return 0;
    }
    const double sx = (viewportBounds.width() - 2 * canvasMargin) / canvasSize.width();
    const double sy = (viewportBounds.height() - 2 * canvasMargin) / canvasSize.height();
    // A 2000 x 1000 canvas in a 1040 x 1040 viewport gives sx 0.5 and sy 1, so the scale is 0.5. A
    // viewport smaller than its margins makes a quotient negative, which the outer max raises to
    // 0.
    return std::max(0.0, std::min({1.0, sx, sy}));
}

QRectF canvasRect(QSizeF canvasSize, const QRectF& viewportBounds, double zoomFactor,
                  QPointF panOffset) {
    const double k = fitScale(canvasSize, viewportBounds) * zoomFactor;
    const double w = canvasSize.width() * k;
    const double h = canvasSize.height() * k;
    const QPointF centre = viewportBounds.center() + panOffset;
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

QRectF interactionCanvasRect(QSizeF canvasSize, QPointF canvasOrigin, QPointF sourceOriginInView,
                             double scale) {
    // With a canvas origin of (-50, 0) and a scale of 2, the left edge lies 100 view points to the
    // left of the source origin.
    return QRectF(sourceOriginInView.x() + canvasOrigin.x() * scale,
                  sourceOriginInView.y() + canvasOrigin.y() * scale, canvasSize.width() * scale,
                  canvasSize.height() * scale);
}

std::optional<QSizeF> blankCanvasSize(QSizeF in) {
    const double w = std::floor(in.width() - 2 * canvasMargin);
    const double h = std::floor(in.height() - 2 * canvasMargin);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) {
        return std::nullopt;
    }
    return QSizeF(w, h);
}

QRectF defaultWindowFrame(const QRectF& currentFrame,
                          const std::optional<QRectF>& visibleScreenFrame) {
    const QSizeF size = defaultWindowSize;
    const double x = currentFrame.center().x() - size.width() / 2;
    if (!visibleScreenFrame) {
        return QRectF(x, currentFrame.top(), size.width(), size.height());
    }
    const QRectF& screen = *visibleScreenFrame;
    const double width = std::min(screen.width(), size.width());
    const double height = std::min(screen.height(), size.height());
    // A window shortened to the screen keeps the bottom edge a full-height
    // one would have; the clamping below brings it inside the screen.
    const double y = currentFrame.top() + size.height() - height;
    // The upper bound wins when the two conflict.
    const double clampedX = std::min(std::max(x, screen.left()), screen.right() - width);
    // On a screen from 0 to 800 with a current top of 100, the height is 800 and y is 300; the
    // bound 800 - 800 then pulls the window up to 0.
    const double clampedY = std::min(std::max(y, screen.top()), screen.bottom() - height);
    return QRectF(clampedX, clampedY, width, height);
}

} // namespace quibbet::EditorLayout
