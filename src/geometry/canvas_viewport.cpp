/*
 * Converts between canvas coordinates and view points, and keeps the zoom and pan behind that
 * mapping. imageRect decides where the image appears; displayScale is derived from it, and the
 * conversions use both, so they agree with each other. Normally the rectangle follows bounds, zoom
 * and pan, but between beginInteraction and endInteraction a saved scale and origin take their
 * place. refresh supplies the canvas and decides when zoom and pan start afresh.
 */
#include "geometry/canvas_viewport.h"

#include "document/exact_equality.h"
#include "geometry/annotation_transforms.h"
#include "geometry/editor_layout.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

namespace {

bool isPositive(QSizeF size) {
    return size.width() > 0 && size.height() > 0;
}

bool isFinitePositive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

bool CanvasViewport::hasShowableCanvas() const {
    return canvas_.has_value() && isPositive(canvas_->imageSize);
}

QRectF CanvasViewport::imageRect() const {
    if (!hasShowableCanvas()) {
        return {};
    }
    // Both saved values are needed; while they are set, changes to bounds, zoom or pan do not move
    // the image.
    if (interactionDisplayScale_ && interactionSourceOriginInView_) {
        return EditorLayout::interactionCanvasRect(canvas_->imageSize, canvas_->canvasOrigin,
                                                   *interactionSourceOriginInView_,
                                                   *interactionDisplayScale_);
    }
    return EditorLayout::canvasRect(canvas_->imageSize, bounds_, zoomFactor_, panOffset_);
}

// Measured on the width and applied to both axes: an image 400 wide shown 800 wide gives 2.
// Without a usable width it is 1.
double CanvasViewport::displayScale() const {
    if (!canvas_ || !(canvas_->imageSize.width() > 0)) {
        return 1;
    }
    return imageRect().width() / canvas_->imageSize.width();
}

// Unlike displayScale, this gives no value instead of the fallback 1, so a caller can tell a real
// scale from a missing canvas or unusable bounds.
std::optional<double> CanvasViewport::publishableDisplayScale() const {
    if (!canvas_) {
        return std::nullopt;
    }
    const QSizeF size = canvas_->imageSize;
    if (!isFinitePositive(size.width()) || !isFinitePositive(size.height()) ||
        !isFinitePositive(bounds_.width()) || !isFinitePositive(bounds_.height()) ||
        !std::isfinite(bounds_.x()) || !std::isfinite(bounds_.y())) {
        return std::nullopt;
    }
    const double scale = displayScale();
    if (!isFinitePositive(scale)) {
        return std::nullopt;
    }
    return scale;
}

// With the image's corner at (100, 80), canvas origin (-50, 0) and scale 2, the canvas point (0,
// 0) appears at (200, 80).
QPointF CanvasViewport::viewPoint(QPointF canvasPoint) const {
    const QRectF image = imageRect();
    const double s = displayScale();
    const QPointF origin = canvas_ ? canvas_->canvasOrigin : QPointF();
    return image.topLeft() + (canvasPoint - origin) * s;
}

QRectF CanvasViewport::imageToView(const QRectF& canvasRect) const {
    const double s = displayScale();
    return QRectF(viewPoint(canvasRect.topLeft()), canvasRect.size() * s);
}

std::optional<QPointF> CanvasViewport::viewToImage(QPointF point) const {
    const QRectF image = imageRect();
    // An empty image rectangle has no inverse mapping, and its scale could be zero in the division
    // below.
    if (!canvas_ || !(image.width() > 0) || !(image.height() > 0)) {
        return std::nullopt;
    }
    const double s = displayScale();
    return (point - image.topLeft()) / s + canvas_->canvasOrigin;
}

Annotation CanvasViewport::screenAnnotation(const Annotation& annotation) const {
    const QRectF image = imageRect();
    const double s = displayScale();
    const QPointF origin = canvas_ ? canvas_->canvasOrigin : QPointF();
    // Scaling comes first because the offset is already in view points. Together the steps map
    // each position as viewPoint does.
    return translated(scaled(annotation, s), image.topLeft() - origin * s);
}

void CanvasViewport::clampPanOffset() {
    if (isInteractionFrozen() || !hasShowableCanvas() || !(bounds_.width() > 0) ||
        !(bounds_.height() > 0)) {
        return;
    }
    const double margin = EditorLayout::canvasMargin;
    const QSizeF inner(bounds_.width() - 2 * margin, bounds_.height() - 2 * margin);
    const double k = EditorLayout::fitScale(canvas_->imageSize, bounds_) * zoomFactor_;
    // The pan may reach half the overhang either way: an image shown 1000 wide in an inner width
    // of 800 moves between -100 and 100. One that fits has a range of zero, which drops its pan.
    const double rx = std::max(0.0, (canvas_->imageSize.width() * k - inner.width()) / 2);
    const double ry = std::max(0.0, (canvas_->imageSize.height() * k - inner.height()) / 2);
    panOffset_ = QPointF(std::clamp(panOffset_.x(), -rx, rx), std::clamp(panOffset_.y(), -ry, ry));
}

void CanvasViewport::panBy(QPointF delta) {
    panOffset_ += delta;
    clampPanOffset();
}

void CanvasViewport::zoom(double multiplier, QPointF about) {
    // Must be read before the zoom factor changes. The pan then makes up for how far this canvas
    // point drifted from the pointer, though the final clamp may still shift it.
    const std::optional<QPointF> fixed = viewToImage(about);
    zoomFactor_ = EditorLayout::nextZoomFactor(zoomFactor_, multiplier);
    if (fixed) {
        panOffset_ += about - viewPoint(*fixed);
    }
    clampPanOffset();
}

void CanvasViewport::resetZoomAndPan() {
    zoomFactor_ = 1;
    panOffset_ = QPointF();
}

void CanvasViewport::beginInteraction() {
    const double s = displayScale();
    const QRectF image = imageRect();
    const QPointF origin = canvas_ ? canvas_->canvasOrigin : QPointF();
    interactionDisplayScale_ = s;
    // This is the view position of the canvas point (0, 0), not of the image's corner, so it does
    // not depend on where the canvas extent begins.
    interactionSourceOriginInView_ = image.topLeft() - origin * s;
}

void CanvasViewport::endInteraction() {
    interactionDisplayScale_.reset();
    interactionSourceOriginInView_.reset();
}

bool CanvasViewport::refresh(const std::optional<CanvasExtent>& canvas, bool imageChanged) {
    canvas_ = canvas;
    if (!canvas_) {
        // The last size and origin are kept, so the same canvas coming back does not count as
        // changed.
        return false;
    }
    const bool canvasChanged = !lastCanvasSize_ || !lastCanvasOrigin_ ||
                               !exactlyEqual(*lastCanvasSize_, canvas_->imageSize) ||
                               !exactlyEqual(*lastCanvasOrigin_, canvas_->canvasOrigin);
    // A new image resets even during an interaction, a changed extent only outside one. The extent
    // is recorded below in either case, so a change made during an interaction causes no late
    // reset afterwards.
    const bool reset = imageChanged || (canvasChanged && !isInteractionFrozen());
    if (reset) {
        resetZoomAndPan();
    }
    lastCanvasSize_ = canvas_->imageSize;
    lastCanvasOrigin_ = canvas_->canvasOrigin;
    return reset;
}

} // namespace quibbet
