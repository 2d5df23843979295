#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quibbet {

// Layout numbers of the editor: window size and placement, blank canvas size,
// and how the canvas is fitted, zoomed and placed in its view. View points.
namespace EditorLayout {

inline constexpr QSizeF defaultWindowSize{900, 1000};
// Height of a standard title bar; the frame is the window's outer size and
// the content sits below the title bar.
inline constexpr double titleBarHeight = 28;
inline constexpr QSizeF defaultContentSize{900, 1000 - titleBarHeight};
inline constexpr double canvasMargin = 20;
inline constexpr double keyboardZoomStep = 1.25;
inline constexpr double minimumZoomFactor = 0.2;
inline constexpr double maximumZoomFactor = 8;
// A publication of the display scale needs at least this much change.
inline constexpr double displayScalePublicationThreshold = 0.001;

// current * multiplier within 0.2...8; `current` when the product is not a
// number (a broken gesture must not poison the zoom).
double nextZoomFactor(double current, double multiplier);

// Multipliers of the zoom gestures: Alt + scroll and the pinch.
double scrollZoomMultiplier(double scrollDeltaY);
double magnifyZoomMultiplier(double magnification);

// The scale that fits the canvas into the viewport less its margins, never
// above 1; 0 for an empty canvas.
double fitScale(QSizeF canvasSize, const QRectF& viewportBounds);

// Where the canvas sits in the viewport at `zoomFactor` over the fit scale,
// centred and moved by `panOffset`.
QRectF canvasRect(QSizeF canvasSize, const QRectF& viewportBounds, double zoomFactor,
                  QPointF panOffset);

// Where the canvas sits while an interaction holds the mapping still:
// canvas point (0, 0) stays at `sourceOriginInView`, the scale at `scale`.
QRectF interactionCanvasRect(QSizeF canvasSize, QPointF canvasOrigin, QPointF sourceOriginInView,
                             double scale);

// A blank canvas for a content area of size `in`: the area less the margins,
// in whole pixels; none when less than 1 x 1 is left.
std::optional<QSizeF> blankCanvasSize(QSizeF in);

// The default frame of the editor window (y down, as Qt's screen
// coordinates): 900 x 1000 keeping the current frame's horizontal centre and
// top edge, shrunk and moved into the visible screen area when one is known.
QRectF defaultWindowFrame(const QRectF& currentFrame,
                          const std::optional<QRectF>& visibleScreenFrame);

} // namespace EditorLayout

} // namespace quibbet
