/*
 * Copies each step of one QVariantAnimation into value_ and announces it with changed(). A new
 * target stops the current run and starts from the value reached so far, so a reversed fade does
 * not jump.
 */
#include "ui/chrome_fade.h"

#include "ui/quibbet_brand.h"

#include <cmath>

namespace quibbet {

ChromeFade::ChromeFade(QObject* parent) : QObject(parent) {
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        value_ = value.toDouble();
        Q_EMIT changed();
    });
}

void ChromeFade::setTarget(double target, bool animated) {
    setTarget(target, animated ? QuibbetBrand::Motion::feedback : 0, QEasingCurve::OutQuad);
}

void ChromeFade::setTarget(double target, double seconds, QEasingCurve::Type curve) {
    // Repeating the current target leaves a running fade untouched, even when the repeat asks for
    // an immediate change.
    if (target == target_) {
        return;
    }
    target_ = target;
    animation_.stop();
    // Durations that round to 0 ms, such as 0.0004 s, take the immediate path.
    const int milliseconds = seconds > 0 ? int(std::lround(seconds * 1000)) : 0;
    if (milliseconds <= 0) {
        value_ = target;
        Q_EMIT changed();
        return;
    }
    animation_.setDuration(milliseconds);
    animation_.setEasingCurve(curve);
    animation_.setStartValue(value_);
    animation_.setEndValue(target);
    animation_.start();
}

} // namespace quibbet
