#pragma once

#include <QColor>
#include <QRectF>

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
void paintBackground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state);
void paintForeground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state,
                     double markerHeight = 14);
QColor markerColour(const ToolbarChoiceState& state);
double chromeOpacity(const ToolbarChoiceState& state);
} // namespace ToolbarChoiceChrome

} // namespace quibbet
