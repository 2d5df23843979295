/*
 * Presents the toolbar slider to assistive technology through Qt's accessibility interfaces. Once
 * registered, the factory wraps each slider it is asked about, and every query then reads the live
 * slider, so nothing here can go stale. Changes arrive either as a number or as a named increase
 * or decrease action. Both paths meet in one helper that opens a gesture, applies the value and
 * closes the gesture, so the owner sees the same bracketing as for a drag.
 */
#include "ui/native_toolbar_slider_accessible.h"

#include "ui/native_toolbar_slider.h"

#include <cmath>

namespace quibbet {

namespace {

QAccessibleInterface* sliderFactory(const QString&, QObject* object) {
    // Qt offers objects of many classes to a factory; a null result tells it to go on looking
    // elsewhere.
    if (auto* slider = qobject_cast<NativeToolbarSlider*>(object)) {
        return new NativeToolbarSliderAccessible(slider);
    }
    return nullptr;
}

} // namespace

void installSliderAccessibility() {
    // The initialiser of a function-local static runs on the first call only, so further sliders
    // do not register again.
    static const bool installed = [] {
        QAccessible::installFactory(sliderFactory);
        return true;
    }();
    (void)installed;
}

NativeToolbarSliderAccessible::NativeToolbarSliderAccessible(NativeToolbarSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

NativeToolbarSlider* NativeToolbarSliderAccessible::slider() const {
    // The cast needs no check because the constructor accepts nothing but a NativeToolbarSlider.
    return static_cast<NativeToolbarSlider*>(widget());
}

void* NativeToolbarSliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        // The cast must come before the conversion to void*: the value interface is the second
        // base, so its address differs from that of the object's start, and Qt would otherwise
        // call through the wrong base.
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString NativeToolbarSliderAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return slider()->configuration().label;
    case QAccessible::Value:
        return slider()->spokenValue();
    case QAccessible::Description:
        return slider()->configuration().exactValueHelp;
    default:
        return QAccessibleWidget::text(kind);
    }
}

QAccessible::State NativeToolbarSliderAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Replaces the base class's answer, so a disabled slider is not announced as focusable.
    state.focusable = slider()->isEnabled();
    state.focused = slider()->hasFocus();
    return state;
}

QVariant NativeToolbarSliderAccessible::currentValue() const {
    return slider()->value();
}

void NativeToolbarSliderAccessible::oneStepGesture(double value) {
    NativeToolbarSlider* s = slider();
    // Checked before the gesture opens, so a disabled slider, NaN or infinity causes no begin or
    // end callback.
    if (!s->isEnabled() || !std::isfinite(value)) {
        return;
    }
    s->beginInteraction();
    s->apply(value, true);
    s->finishInteraction(false);
}

void NativeToolbarSliderAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A failed conversion yields 0, which must not be mistaken for a requested value.
    if (ok) {
        oneStepGesture(number);
    }
}

QVariant NativeToolbarSliderAccessible::maximumValue() const {
    return slider()->configuration().range.upper;
}

QVariant NativeToolbarSliderAccessible::minimumValue() const {
    return slider()->configuration().range.lower;
}

QVariant NativeToolbarSliderAccessible::minimumStepSize() const {
    return slider()->configuration().step;
}

QStringList NativeToolbarSliderAccessible::actionNames() const {
    return {increaseAction(), decreaseAction(), setFocusAction()};
}

void NativeToolbarSliderAccessible::doAction(const QString& actionName) {
    NativeToolbarSlider* s = slider();
    const double step = s->configuration().step;
    if (actionName == increaseAction()) {
        // With a value of 9 and a step of 1 this asks for 10. The enabled check is left to
        // oneStepGesture; the focus action below makes its own.
        oneStepGesture(s->value() + step);
    } else if (actionName == decreaseAction()) {
        oneStepGesture(s->value() - step);
    } else if (actionName == setFocusAction() && s->isEnabled()) {
        s->setFocus(Qt::OtherFocusReason);
    }
}

QStringList NativeToolbarSliderAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace quibbet
