/*
 * Paints the tile of one annotation tool as a column of shortcut badge, symbol and title. The base
 * tile receives a size and a paint callback that leads to paintContent. Pointer and enabled
 * changes go through updateBadge, which sets the target of a fade, and the fade's changed signal
 * repaints the tile. Places in the column are fixed, so the symbol does not move when the badge
 * fades or the title is left out.
 */
#include "window/editor_tool_button.h"

#include "document/enum_values.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quibbet {

using namespace QuibbetBrand;

namespace {
// The content column: badge, symbol and title, stacked 4 pixels apart.
constexpr double columnHeight = 50;
// The parts must add up to columnHeight: 9 + 4 + 18 + 4 + 15 = 50.
constexpr double badgeHeight = 9;
constexpr double symbolFrameHeight = 18;
constexpr double symbolFrameWidth = 20;
constexpr double symbolSize = 17;
constexpr double titleHeight = 15;
constexpr double stackSpacing = 4;

QFont titleFont() {
    return interfaceFont(11, QFont::Medium);
}

// The full tile, wider where the tool's title (in a longer language) needs it.
QSize fullSize(AnnotationTool tool) {
    // A title 60 wide gives a tile of 62 by 64, while one 40 wide keeps 54 by 64.
    const int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(title(tool)) + 2;
    return {std::max(EditorToolButton::buttonSize.width(), titleWidth),
            EditorToolButton::buttonSize.height()};
}
} // namespace

// The base is built before tool_ and badge_ exist. The size is therefore worked out from the
// parameter, and the callback, which captures this, may only be called once construction is over.
EditorToolButton::EditorToolButton(AnnotationTool tool, QWidget* parent)
    : ToolbarChoiceTile(
          fullSize(tool), markerHeight,
          [this](QPainter& painter, const QRectF& rect, const ToolbarChoiceState&) {
              paintContent(painter, rect);
          },
          parent),
      tool_(tool) {
    const QString name = title(tool);
    setObjectName(QStringLiteral("tool-") + rawValue(tool));
    setAccessibleName(name);
    setToolTip(tr("%1 · %2").arg(name, shortcutText(tool)));
    connect(&badge_, &ChromeFade::changed, this, qOverload<>(&QWidget::update));
}

QString EditorToolButton::shortcutText(AnnotationTool tool) {
    return tr("Alt+%1").arg(optionShortcut(tool).toUpper());
}

void EditorToolButton::enterEvent(QEnterEvent* event) {
    ToolbarChoiceTile::enterEvent(event);
    pointerInside_ = true;
    updateBadge();
}

void EditorToolButton::leaveEvent(QEvent* event) {
    ToolbarChoiceTile::leaveEvent(event);
    pointerInside_ = false;
    updateBadge();
}

void EditorToolButton::changeEvent(QEvent* event) {
    ToolbarChoiceTile::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Enabling a button under a resting pointer brings no new enter event, so the badge is
        // worked out again from the remembered pointerInside_.
        updateBadge();
    }
}

void EditorToolButton::setCompact(bool compact) {
    if (compact == compact_) {
        return;
    }
    compact_ = compact;
    // Only the width changes; both forms are 64 high.
    setTileSize(compact ? compactButtonSize : fullSize(tool_));
    update();
}

void EditorToolButton::updateBadge() {
    // A disabled view never shows the badge, even under the pointer.
    badge_.setTarget(pointerInside_ && isEnabled() ? 1 : 0, true);
}

// In a content area 60 high the column starts at 5, the symbol's frame at 5 + 9 + 4 = 18 and the
// title at 18 + 18 + 4 = 40.
void EditorToolButton::paintContent(QPainter& painter, const QRectF& contentRect) const {
    // The column is centred in the area above the marker row.
    const double top = contentRect.top() + (contentRect.height() - columnHeight) / 2;
    const double centreX = contentRect.center().x();

    if (badge_.value() > 0) {
        painter.save();
        // Multiplied in, so an opacity already set on the painter still counts. The save and
        // restore keep the fade from reaching the symbol and title.
        painter.setOpacity(painter.opacity() * badge_.value());
        painter.setFont(interfaceFont(9, QFont::DemiBold, TypeStyle::Design::monospaced));
        painter.setPen(Theme::action.color());
        painter.drawText(QRectF(contentRect.left(), top, contentRect.width(), badgeHeight),
                         Qt::AlignCenter, shortcutText(tool_));
        painter.restore();
    }

    // Selected or not, the content keeps the resting foreground colour.
    ToolbarChoiceState resting;
    // The other fields keep their defaults, and the state passed to the paint callback is ignored
    // there, so only the selection is handed to the colour choice.
    resting.selected = isSelected();
    const QColor foreground = resting.toolForeground();

    const double symbolTop = top + badgeHeight + stackSpacing;
    const QRectF symbolFrame(centreX - symbolFrameWidth / 2, symbolTop, symbolFrameWidth,
                             symbolFrameHeight);
    // Centred in its 20 by 18 frame, which leaves 1.5 at each side and 0.5 above and below.
    const QRectF symbolRect(symbolFrame.center().x() - symbolSize / 2,
                            symbolFrame.center().y() - symbolSize / 2, symbolSize, symbolSize);
    SymbolImages::paint(painter, symbol(tool_), symbolRect, foreground);

    if (compact_) {
        return;
    }
    const double titleTop = symbolTop + symbolFrameHeight + stackSpacing;
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(QRectF(contentRect.left(), titleTop, contentRect.width(), titleHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, title(tool_));
}

} // namespace quibbet
