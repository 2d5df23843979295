#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

namespace quibbet {

// The five flags a choice tile's chrome is computed from.
struct ToolbarChoiceState {
    bool selected = false;
    bool hovered = false;
    bool focused = false;
    bool pressed = false;
    bool enabled = true;

    bool showsHoverMarker() const { return hovered && enabled && !selected; }
    bool showsMarker() const { return selected || (hovered && enabled); }
    bool showsFocusContour() const { return focused && enabled; }
    QColor toolForeground() const;
    double surfaceOpacity() const;
};

// The chrome around a tile's content: `bounds` is the whole tile, the marker
// row its bottom `markerHeight` pixels. The wash goes under the content, the
// marker dot and focus contour over it. The painter's opacity should already
// be halved for a disabled tile (see chromeOpacity).
namespace ToolbarChoiceChrome {
// `washOpacity` and `contourOpacity` replace the state's own values while a
// control eases between them.
void paintBackground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state,
                     std::optional<double> washOpacity = std::nullopt);
void paintForeground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state,
                     double markerHeight = 14, std::optional<double> contourOpacity = std::nullopt);
QColor markerColour(const ToolbarChoiceState& state);
double chromeOpacity(const ToolbarChoiceState& state);
} // namespace ToolbarChoiceChrome

} // namespace quibbet
