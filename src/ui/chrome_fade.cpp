/*
 * Moves one number towards a target and emits changed() as it goes, so a listener can simply read
 * value() again. Both setTarget forms end in the timed one, which either jumps or starts the
 * animation from the present value.
 */
#include "ui/chrome_fade.h"

#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <cmath>

namespace quibbet {

ChromeFade::ChromeFade(QObject* parent) : QObject(parent) {
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        value_ = value.toDouble();
        Q_EMIT changed();
    });
    // A fade under way when motion becomes reduced ends where it was going.
    connect(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged, this,
            [this](bool reduce) {
                if (reduce && animation_.state() != QAbstractAnimation::Stopped) {
                    animation_.stop();
                    value_ = target_;
                    Q_EMIT changed();
                }
            });
}

void ChromeFade::setTarget(double target, bool animated) {
    setTarget(target, animated ? QuibbetBrand::Motion::feedback : 0, QEasingCurve::OutQuad);
}

void ChromeFade::setTarget(double target, double seconds, QEasingCurve::Type curve) {
    // A repeated target leaves a running fade alone instead of restarting it.
    if (target == target_) {
        return;
    }
    target_ = target;
    animation_.stop();
    // Under reduced motion every chrome change is immediate.
    const bool moves = seconds > 0 && !InterfaceAppearance::shared().reduceMotion();
    // A time that rounds to 0 ms also jumps: 0.16 s gives 160 ms, 0.0004 s gives 0.
    const int milliseconds = moves ? int(std::lround(seconds * 1000)) : 0;
    if (milliseconds <= 0) {
        value_ = target;
        Q_EMIT changed();
        return;
    }
    animation_.setDuration(milliseconds);
    animation_.setEasingCurve(curve);
    // A fade to 1 that is turned back at 0.6 runs from 0.6 to 0, without a visible jump.
    animation_.setStartValue(value_);
    animation_.setEndValue(target);
    animation_.start();
}

} // namespace quibbet
