#include "ui/chrome_fade.h"

#include "ui/quibbet_brand.h"

#include <cmath>

namespace quibbet {

ChromeFade::ChromeFade(QObject* parent) : QObject(parent) {
    animation_.setDuration(int(std::lround(QuibbetBrand::Motion::feedback * 1000)));
    animation_.setEasingCurve(QEasingCurve::OutQuad);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        value_ = value.toDouble();
        Q_EMIT changed();
    });
}

void ChromeFade::setTarget(double target, bool animated) {
    if (target == target_) {
        return;
    }
    target_ = target;
    animation_.stop();
    if (!animated) {
        value_ = target;
        Q_EMIT changed();
        return;
    }
    animation_.setStartValue(value_);
    animation_.setEndValue(target);
    animation_.start();
}

} // namespace quibbet
