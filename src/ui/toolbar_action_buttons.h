#pragma once

#include "ui/chrome_button.h"
#include "ui/chrome_fade.h"

#include <QColor>

namespace quibbet {

// The wash behind an action button as two layers, one of the text colour and
// one of the action colour, each at its own opacity. Easing both layers
// separately lets the surface move smoothly between a grey and a blue wash.
struct ToolbarActionSurface {
    double textOpacity = 0;
    double actionOpacity = 0;

    // The surface for the button's own pressed, focused and hovered flags.
    static ToolbarActionSurface forState(bool pressed, bool focused, bool hovered);
    // The surface as one colour (transparent when clear).
    QColor colour() const;

    friend bool operator==(const ToolbarActionSurface&, const ToolbarActionSurface&) = default;
};

// A 32 x 32 button of the tool settings row's action group (undo, redo, clear
// canvas): a symbol on a rounded surface that washes on hover and press, with
// a focus circle while it has keyboard focus. It takes focus only from the
// keyboard, so clicking it leaves the focus where the user was working.
class ToolbarActionButton : public ChromeButton {
    Q_OBJECT

public:
    ToolbarActionButton(const QString& identifier, const QString& label, const QString& symbol,
                        const QString& help, QWidget* parent = nullptr);

    QString identifier() const { return objectName(); }
    // The surface the button eases towards, and the one drawn now.
    virtual ToolbarActionSurface surfaceTarget() const;
    ToolbarActionSurface drawnSurface() const;
    double drawnFocusCircle() const { return focusCircle_.value(); }
    // Disabled buttons draw at half opacity.
    double contentOpacity() const { return isEnabled() ? 1 : 0.5; }

    QSize sizeHint() const override { return {side, side}; }

    static constexpr int side = 32;
    static constexpr double focusCircleDiameter = 22;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

    // Paints under the wash (the clear-canvas plate) and over it (the symbol).
    virtual void paintPlate(QPainter&) {}
    virtual void paintContent(QPainter& painter);
    // An extra wash of `colour` at `opacity` drawn over the regular surface.
    void setAccentWash(const QColor& colour, double opacity, double seconds,
                       QEasingCurve::Type curve);
    // Points the fades at the current state with the feedback timing.
    void updateChrome() override;

private:
    QString symbol_;
    ChromeFade textWash_;
    ChromeFade actionWash_;
    ChromeFade accentWash_;
    QColor accentColour_;
    ChromeFade focusCircle_;
};

// The thin vertical rule between redo and clear canvas: 1 x 24 in the label
// colour at 12 %, with 2 of room on each side.
class ToolbarActionRule final : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarActionRule(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quibbet
