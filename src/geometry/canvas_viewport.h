#pragma once

#include "document/annotation.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quibbet {

// The part of the document the canvas shows: its size (which may exceed the
// image) and where its top-left corner lies in canvas coordinates.
struct CanvasExtent {
    QSizeF imageSize;
    QPointF canvasOrigin;
};

// The canvas view's coordinate space, without the widget: fit, zoom and pan,
// the mapping between view points and canvas pixels, and the mapping frozen
// while the pointer drags something. The canvas widget owns one, feeds it its
// bounds and the model's extent, and asks it every geometric question.
class CanvasViewport {
public:
    // The view's bounds in view points.
    void setBounds(const QRectF& bounds) { bounds_ = bounds; }
    const QRectF& bounds() const { return bounds_; }

    // The model's canvas; absent when the view has no model.
    void setCanvas(const std::optional<CanvasExtent>& canvas) { canvas_ = canvas; }
    const std::optional<CanvasExtent>& canvas() const { return canvas_; }

    double zoomFactor() const { return zoomFactor_; }
    // View-point offset of the canvas centre from the view centre.
    QPointF panOffset() const { return panOffset_; }

    // Where the canvas lies in the view; zero without a canvas to show.
    QRectF imageRect() const;
    // View points per canvas pixel; 1 without a model or canvas width.
    double displayScale() const;
    // The display scale worth publishing to the model: none unless the canvas
    // and the bounds are finite and non-empty and the scale finite and positive.
    std::optional<double> publishableDisplayScale() const;

    QPointF viewPoint(QPointF canvasPoint) const;
    QRectF imageToView(const QRectF& canvasRect) const;
    // None when no canvas is shown.
    std::optional<QPointF> viewToImage(QPointF viewPoint) const;
    // The annotation in view points, strokes and text scaled along.
    Annotation screenAnnotation(const Annotation& annotation) const;

    // Keeps the canvas from leaving the margins: a canvas that fits cannot be
    // panned; a larger one until its edge meets the margin. Does nothing while
    // an interaction holds the mapping.
    void clampPanOffset();
    // Moves the canvas by `delta` view points, then clamps.
    void panBy(QPointF delta);
    // Zooms by `multiplier` keeping the canvas point under `about` in place
    // (as far as pan clamping allows). The caller schedules the publication.
    void zoom(double multiplier, QPointF about);
    void resetZoomAndPan();

    // Freezes the current scale and the view position of canvas point (0, 0)
    // until `endInteraction`, so a canvas that grows or shrinks under a drag
    // does not move what is under the pointer.
    void beginInteraction();
    void endInteraction();
    bool isInteractionFrozen() const { return interactionDisplayScale_.has_value(); }

    // Takes the model's canvas after a model change. Zoom and pan return to
    // their start when `imageChanged` (a different image) or when the extent
    // differs from the last refresh while no interaction is frozen. Returns
    // whether they were reset; the caller schedules a publication either way.
    bool refresh(const std::optional<CanvasExtent>& canvas, bool imageChanged);

private:
    bool hasShowableCanvas() const;

    QRectF bounds_;
    std::optional<CanvasExtent> canvas_;
    double zoomFactor_ = 1;
    QPointF panOffset_;
    std::optional<QSizeF> lastCanvasSize_;
    std::optional<QPointF> lastCanvasOrigin_;
    std::optional<double> interactionDisplayScale_;
    std::optional<QPointF> interactionSourceOriginInView_;
};

} // namespace quibbet
