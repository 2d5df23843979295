#pragma once

#include <QAccessibleWidget>

namespace quibbet {

class NativeToolbarSlider;

// How assistive technology sees a NativeToolbarSlider: a slider named by its
// label, whose value is the spoken text ("9 pixels") and the number, with
// increment and decrement as one-step gestures.
class NativeToolbarSliderAccessible final : public QAccessibleWidget,
                                            public QAccessibleValueInterface {
public:
    explicit NativeToolbarSliderAccessible(NativeToolbarSlider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // QAccessibleWidget already carries the action interface.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    NativeToolbarSlider* slider() const;
    void oneStepGesture(double value);
};

// Registers the factory once; called by every slider's constructor.
void installSliderAccessibility();

} // namespace quibbet
