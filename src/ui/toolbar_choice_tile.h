#pragma once

#include "ui/chrome_button.h"
#include "ui/chrome_fade.h"
#include "ui/toolbar_choice_state.h"

#include <functional>

namespace quibbet {

// One option of a picker: a focusable button that draws its content inside
// the choice chrome. Hover, press and focus are the tile's own; whether it is
// selected is set by its picker, which owns the choice. Arrow keys, Home and
// End (also when repeating) go to `navigate`.
class ToolbarChoiceTile : public ChromeButton {
    Q_OBJECT

public:
    using Painter =
        std::function<void(QPainter&, const QRectF& contentRect, const ToolbarChoiceState&)>;

    ToolbarChoiceTile(QSize size, double markerHeight, Painter content, QWidget* parent = nullptr);

    std::function<void(ToolbarChoiceTile*, int key)> navigate;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    ToolbarChoiceState choiceState() const;

    QSize sizeHint() const override { return size_; }

    static bool isNavigationKey(int key);

    // The hover wash and focus contour as drawn now; they ease out to each
    // new state.
    double washOpacity() const { return wash_.value(); }
    double contourOpacity() const { return contour_.value(); }
    // Without motion the chrome changes at once.

protected:
    // A tile that changes its size (a compact form) keeps it fixed as well.
    void setTileSize(QSize size) {
        size_ = size;
        setFixedSize(size);
    }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize size_;
    double markerHeight_;
    Painter content_;
    bool selected_ = false;
    ChromeFade wash_;
    ChromeFade contour_;

    // Points the wash and contour at the current state.
    void updateChrome() override;
};

} // namespace quibbet
