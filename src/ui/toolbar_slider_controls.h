#pragma once

#include "ui/native_toolbar_slider.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace quibbet {

// A caption over a regular toolbar slider: the owner keeps the value, the
// control reports changes and gesture brackets through the four callbacks.
class ToolbarCaptionedSliderControl : public QWidget {
    Q_OBJECT

public:
    std::function<void(double)> set = [](double) {};
    std::function<void()> begin = [] {};
    std::function<void()> end = [] {};
    std::function<void()> cancel = [] {};

    double value() const { return value_; }
    void setValue(double value);
    void setReduceMotion(bool reduceMotion);
    NativeToolbarSlider* slider() const { return host_->slider(); }

protected:
    ToolbarCaptionedSliderControl(const QString& caption, QWidget* parent);
    void changeEvent(QEvent* event) override;
    virtual ToolbarSliderConfiguration configuration() const = 0;
    void push();

private:
    QLabel* caption_;
    NativeToolbarSliderHost* host_;
    double value_ = 1;
    bool reduceMotion_ = false;
};

// "Stroke" over a 144 x 42 slider of whole pixels 1...24.
class ToolbarStrokeControl final : public ToolbarCaptionedSliderControl {
    Q_OBJECT

public:
    explicit ToolbarStrokeControl(double centerValue = 9, QWidget* parent = nullptr);
    void setCenterValue(double centerValue);

protected:
    ToolbarSliderConfiguration configuration() const override;

private:
    double centerValue_;
};

// A caption over a slider of whole pixels with its own scale (see
// ToolbarSliderConfiguration::pixels).
class ToolbarPixelsControl final : public ToolbarCaptionedSliderControl {
    Q_OBJECT

public:
    explicit ToolbarPixelsControl(ToolbarSliderConfiguration configuration,
                                  QWidget* parent = nullptr);

protected:
    ToolbarSliderConfiguration configuration() const override { return configuration_; }

private:
    ToolbarSliderConfiguration configuration_;
};

// "Strength" over a 280 x 60 slider in steps of 3 from 1 to 19, whose track
// shows the blur it will apply.
class ToolbarBlurStrengthControl final : public ToolbarCaptionedSliderControl {
    Q_OBJECT

public:
    explicit ToolbarBlurStrengthControl(QWidget* parent = nullptr);

protected:
    ToolbarSliderConfiguration configuration() const override;
};

} // namespace quibbet
