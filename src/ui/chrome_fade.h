#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

namespace quibbet {

// One opacity of a control's chrome (a hover wash, a focus contour) that
// eases out to each new value over the interface's feedback duration, so
// hover and focus change softly instead of blinking.
class ChromeFade : public QObject {
    Q_OBJECT

public:
    explicit ChromeFade(QObject* parent = nullptr);

    double value() const { return value_; }
    double target() const { return target_; }
    // Moves towards `target`; at once when `animated` is false.
    void setTarget(double target, bool animated = true);
    // Moves towards `target` over `seconds` along `curve`; at once when
    // `seconds` is not positive. For changes with a timing of their own
    // (a confirmation arming, a state settling back).
    void setTarget(double target, double seconds, QEasingCurve::Type curve);

Q_SIGNALS:
    void changed();

private:
    QVariantAnimation animation_;
    double value_ = 0;
    double target_ = 0;
};

} // namespace quibbet
