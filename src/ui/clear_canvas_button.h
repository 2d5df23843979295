#pragma once

#include "ui/burning_bin_icon.h"
#include "ui/chrome_fade.h"
#include "ui/toolbar_action_buttons.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace quibbet {

// The small dark label that floats above the clear-canvas button and says
// what a click will do. It ignores the pointer and is hidden from assistive
// technology (the button's own label says the same); it fades in and out.
class ClearCanvasHintBubble final : public QWidget {
    Q_OBJECT

public:
    explicit ClearCanvasHintBubble(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Fades in (true) or out (false); at once without motion.
    void setShown(bool shown, bool animated);
    bool isShownTarget() const { return opacity_.target() > 0; }
    double opacity() const { return opacity_.value(); }
    // Centres the bubble `lift` above `anchor`'s centre (both in the parent's
    // coordinates), kept inside the parent so a button near its edge does not
    // cut the text off.
    void placeAbove(const QRect& anchor, double lift);

    QSize sizeHint() const override;

    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 5;
    // The least room kept between the bubble and its host's edges.
    static constexpr int edgeMargin = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    ChromeFade opacity_;
};

// The clear-canvas button: a click arms it, a second click within the quiet
// period clears the canvas, and the bin burns for a moment before the button
// settles back. An armed button that is not clicked again disarms by itself.
//
// The bin icon and the hint bubble are drawn outside the button's square (the
// icon sits 4 higher, the bubble floats above), so they are not its children
// but are laid over it in an overlay host: a widget that holds the button and
// has room above it (the settings row), else the button's parent.
class ClearCanvasButton final : public ToolbarActionButton {
    Q_OBJECT

public:
    using Milliseconds = std::chrono::milliseconds;

    static constexpr Milliseconds armedQuietPeriod{2500};
    static constexpr Milliseconds completedQuietPeriod{2000};
    // How far the hint's centre floats above the button's centre, and how
    // far the bin is lifted inside its frame.
    static constexpr double hintLift = 34;
    static constexpr int iconLift = 4;

    // `purge` clears the canvas; it runs on the confirming click.
    explicit ClearCanvasButton(std::function<void()> purge, QWidget* parent = nullptr);
    ~ClearCanvasButton() override;

    ClearCanvasIconState state() const { return state_; }
    BurningBinIcon* icon() const { return icon_; }
    ClearCanvasHintBubble* hintBubble() const { return hint_; }
    // Where the bin and the hint are laid over the button; an ancestor of it.
    void setOverlayHost(QWidget* host);

    // The wait that returns the state to idle, and whether it is running.
    Milliseconds quietPeriod(ClearCanvasIconState state) const;
    bool isWaiting() const { return quiet_.isActive(); }
    // Shorter waits for tests.
    void setQuietPeriods(Milliseconds armed, Milliseconds completed);

    static QString accessibleLabel(ClearCanvasIconState state);
    static QString hintText(ClearCanvasIconState state);

    ToolbarActionSurface surfaceTarget() const override;
    void setReduceMotion(bool reduceMotion) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintPlate(QPainter& painter) override;
    void paintContent(QPainter&) override {}

private:
    void handleClick();
    // Moves to `state`, easing the looks over `seconds` along `curve`, and
    // starts the quiet period that belongs to it.
    void changeState(ClearCanvasIconState state, double seconds, QEasingCurve::Type curve);
    void updateHint();
    QWidget* overlayHost() const;
    // Moves the overlays into the host and watches what moves the button in it.
    void attachOverlays();
    void placeOverlays();

    std::function<void()> purge_;
    ClearCanvasIconState state_ = ClearCanvasIconState::idle;
    QPointer<BurningBinIcon> icon_;
    QPointer<ClearCanvasHintBubble> hint_;
    QPointer<QWidget> overlayHost_;
    QPointer<QWidget> watchedParent_;
    QTimer quiet_;
    Milliseconds armedPeriod_ = armedQuietPeriod;
    Milliseconds completedPeriod_ = completedQuietPeriod;
};

} // namespace quibbet
