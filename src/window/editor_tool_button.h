#pragma once

#include "document/annotation_tool.h"
#include "ui/chrome_fade.h"
#include "ui/toolbar_choice_tile.h"

namespace quibbet {

// One tool of the tool bar: the Alt shortcut badge (shown while the pointer
// is over an enabled button), the tool's symbol and its title, in the choice
// chrome with the selection marker underneath.
class EditorToolButton : public ToolbarChoiceTile {
    Q_OBJECT

public:
    static constexpr QSize buttonSize{54, 64};
    // Narrow windows: the symbol alone; the name stays in the tooltip and
    // the accessible name.
    static constexpr QSize compactButtonSize{30, 64};
    static constexpr double markerHeight = 14;

    explicit EditorToolButton(AnnotationTool tool, QWidget* parent = nullptr);

    AnnotationTool tool() const { return tool_; }
    // "Alt+A": what the badge and the tooltip show.
    static QString shortcutText(AnnotationTool tool);
    // The badge's opacity as drawn now; it eases with the hover.
    double badgeOpacity() const { return badge_.value(); }

    bool isCompact() const { return compact_; }
    void setCompact(bool compact);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AnnotationTool tool_;
    bool pointerInside_ = false;
    bool compact_ = false;
    ChromeFade badge_;

    void updateBadge();
    void paintContent(QPainter& painter, const QRectF& contentRect) const;
};

} // namespace quibbet
