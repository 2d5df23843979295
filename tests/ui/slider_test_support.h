#pragma once

#include "ui/native_toolbar_slider.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quibbet::test {

// A window holding one slider host, with an owner that records every
// callback ("begin", "change 7", "end", "cancel", "exact") and pushes each
// applied value back as the owner's value, as the settings row does.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 120);
        host = new NativeToolbarSliderHost(&window);
        host->move(20, 20);
        slider = host->slider();
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void configure(const ToolbarSliderConfiguration& configuration, double value) {
        state.configuration = configuration;
        state.value = value;
        state.reduceMotion = true;
        state.set = [this](double v) {
            events.push_back("change " + QString::number(v).toStdString());
            state.value = v;
            push();
        };
        state.begin = [this] { events.push_back("begin"); };
        state.end = [this] { events.push_back("end"); };
        state.cancel = [this] { events.push_back("cancel"); };
        state.requestExact = [this] { events.push_back("exact"); };
        host->resize(configuration.size);
        push();
        events.clear();
    }

    void push() { slider->synchronize(state); }

    void focus() {
        slider->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(slider->hasFocus());
    }

    // Where the knob of `value` sits, in slider coordinates.
    QPoint knobAt(double value) const {
        const double position = ToolbarSliderScale::position(value, state.configuration.range,
                                                             state.configuration.centerValue);
        return QPointF(slider->knobCenterX(position), slider->height() / 2.0).toPoint();
    }

    void wheel(QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        QWheelEvent event(at, slider->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QApplication::sendEvent(slider, &event);
    }

    using Events = std::vector<std::string>;

    // The owner's state outlives the window, whose closing may still end a
    // gesture through the callbacks.
    ToolbarPillSliderRepresentable state;
    Events events;
    QWidget window;
    NativeToolbarSliderHost* host = nullptr;
    NativeToolbarSlider* slider = nullptr;
};

} // namespace quibbet::test
