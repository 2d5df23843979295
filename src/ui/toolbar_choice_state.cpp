/*
 * Turns the flags of a choice tile into colours and opacities, and paints them in two passes
 * around the tile's content. The wash comes first, then the caller draws its content, then the
 * marker dot and focus contour go on top. No state is kept here, so a caller that is easing passes
 * its part-way opacity in each time.
 */
#include "ui/toolbar_choice_state.h"

#include "ui/quibbet_brand.h"

#include <QPainter>
#include <QPainterPath>

namespace quibbet {

using namespace QuibbetBrand;

QColor ToolbarChoiceState::toolForeground() const {
    return Theme::textSecondary.color();
}

double ToolbarChoiceState::surfaceOpacity() const {
    // Pressed is tested before hovered, because a tile held under the pointer is both and should
    // get the stronger 0.09.
    if (selected || !enabled) {
        return 0;
    }
    if (pressed) {
        return 0.09;
    }
    return hovered ? 0.055 : 0;
}

namespace ToolbarChoiceChrome {

namespace {
constexpr double cornerRadius = 8;
}

QColor markerColour(const ToolbarChoiceState& state) {
    if (state.selected) {
        return Theme::action.color();
    }
    return currentAppearance() == Appearance::dark ? Theme::actionHover.color()
                                                   : Palette::sky.color();
}

double chromeOpacity(const ToolbarChoiceState& state) {
    return state.enabled ? 1 : 0.5;
}

void paintBackground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state,
                     std::optional<double> washOpacity) {
    // An explicit 0 counts as a value, so an eased wash that has reached 0 paints nothing whatever
    // the flags say.
    const double opacity = washOpacity.value_or(state.surfaceOpacity());
    if (opacity <= 0) {
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(shape, withOpacity(Theme::text, opacity));
}

void paintForeground(QPainter& painter, const QRectF& bounds, const ToolbarChoiceState& state,
                     double markerHeight, std::optional<double> contourOpacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state.showsMarker()) {
        // In a 34-high tile with a 10-high marker row the dot is centred at y = 29.
        const QPointF centre(bounds.center().x(), bounds.bottom() - markerHeight / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(markerColour(state));
        painter.drawEllipse(centre, 2.5, 2.5);
    }
    const double contour = contourOpacity.value_or(state.showsFocusContour() ? 1 : 0);
    if (contour > 0) {
        // Stroked inside the edge: the 2-pixel line is inset by half its width.
        const QRectF inner = bounds.adjusted(1, 1, -1, -1);
        QColor focus = Theme::focus.color();
        // Scales the theme colour's own alpha, so a translucent focus colour stays in proportion
        // while it fades.
        focus.setAlphaF(float(focus.alphaF() * contour));
        painter.setPen(QPen(focus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, cornerRadius - 1, cornerRadius - 1);
    }
    painter.restore();
}

} // namespace ToolbarChoiceChrome

} // namespace quibbet
