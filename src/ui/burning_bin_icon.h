#pragma once

#include "ui/clear_canvas_vector_assets.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace quibbet {

// The clear-canvas button's animated bin. It draws the shared vector document
// (or the "trash" symbol when there is none) and runs a 30 Hz clock only while
// something moves: while the lid opens after arming and while the bin burns.
// It is decoration: the button around it carries the accessible label.
class BurningBinIcon : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<double()>; // seconds, monotonic

    explicit BurningBinIcon(QWidget* parent = nullptr);
    // `assets` may be null (the fallback symbol); the clock is for tests.
    BurningBinIcon(const ClearCanvasVectorAssets* assets, Clock clock, QWidget* parent = nullptr);

    ClearCanvasIconState state() const { return state_; }
    void setState(ClearCanvasIconState state);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);

    bool isLidAnimating() const { return isLidAnimating_; }
    bool isClockRunning() const { return clock_.isActive(); }
    double elapsed() const;
    bool showsFallbackSymbol() const { return assets_ == nullptr; }

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stateBegan();
    void updateClock();

    const ClearCanvasVectorAssets* assets_;
    Clock now_;
    ClearCanvasIconState state_ = ClearCanvasIconState::idle;
    bool reduceMotion_ = false;
    double stateDate_ = 0;
    bool isLidAnimating_ = false;
    QTimer clock_;
    QTimer lidWait_;
};

} // namespace quibbet
