/*
 * Turns the current state and the seconds since it began into a painted bin. A state change goes
 * through stateBegan, which resets the start time and the lid wait, and then updateClock decides
 * whether the repaint timer runs. A tick just asks for a repaint and paintEvent reads elapsed()
 * afresh, so a late tick drops frames without slowing the animation.
 */
#include "ui/burning_bin_icon.h"

#include "ui/clear_canvas_icon_artwork.h"
#include "ui/decorative_accessibility.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace quibbet {

namespace {

// Steady rather than wall time, so a change of the system clock cannot make elapsed() jump.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ticks no more often than 30 times a second.
constexpr int clockIntervalMs = 34;
// The lid needs 0.22 s; the clock runs a little longer so its last frame lands.
constexpr int lidWaitMs = 240;

} // namespace

BurningBinIcon::BurningBinIcon(QWidget* parent)
    : BurningBinIcon(ClearCanvasVectorAssets::shared(), steadySeconds, parent) {}

BurningBinIcon::BurningBinIcon(const ClearCanvasVectorAssets* assets, Clock clock, QWidget* parent)
    : QWidget(parent), assets_(assets), now_(std::move(clock)) {
    markDecorative(this);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    clock_.setInterval(clockIntervalMs);
    connect(&clock_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    lidWait_.setSingleShot(true);
    lidWait_.setInterval(lidWaitMs);
    connect(&lidWait_, &QTimer::timeout, this, [this] {
        // With the flag down, updateClock counts the armed state as paused, stops the ticks and
        // asks for one last repaint.
        isLidAnimating_ = false;
        updateClock();
    });
    reduceMotion_ = InterfaceAppearance::shared().reduceMotion();
    // Gives stateDate_ a real start time before the first paint. reduceMotion_ has to be set by
    // now, since the lid flag depends on it.
    stateBegan();
    // Stops the clock at once when the desktop asks for less motion.
    connect(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged, this,
            &BurningBinIcon::setReduceMotion);
}

void BurningBinIcon::setState(ClearCanvasIconState state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    stateBegan();
}

void BurningBinIcon::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_) {
        return;
    }
    // stateDate_ stays as it is, so a burn whose motion is switched back on continues at the time
    // reached, not from its start.
    reduceMotion_ = reduceMotion;
    updateClock();
    update();
}

double BurningBinIcon::elapsed() const {
    return std::max(0.0, now_() - stateDate_);
}

void BurningBinIcon::stateBegan() {
    stateDate_ = now_();
    isLidAnimating_ = state_ == ClearCanvasIconState::armed && !reduceMotion_;
    // A wait started for an earlier state must not touch this one.
    lidWait_.stop();
    if (state_ == ClearCanvasIconState::armed) {
        lidWait_.start();
    }
    updateClock();
    update();
}

void BurningBinIcon::updateClock() {
    // The completed state has no time limit here: it ticks until the state changes or motion is
    // reduced.
    const bool paused = assets_ == nullptr || reduceMotion_ ||
                        state_ == ClearCanvasIconState::idle ||
                        (state_ == ClearCanvasIconState::armed && !isLidAnimating_);
    if (paused) {
        clock_.stop();
        update();
    } else if (!clock_.isActive()) {
        clock_.start();
    }
}

void BurningBinIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (assets_ == nullptr) {
        SymbolImages::paint(painter, u"trash", rect(),
                            QuibbetBrand::withOpacity(QuibbetBrand::labelColor(), 0.76));
        return;
    }
    ClearCanvasIconArtwork::draw(painter, *assets_, state_, elapsed(), reduceMotion_, rect());
}

} // namespace quibbet
