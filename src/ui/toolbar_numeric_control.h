#pragma once

#include "ui/native_toolbar_slider.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace quibbet {

// A title, a small editable number and a unit above a compact slider; used
// for text sizes. Typed numbers are clamped into the range, not snapped.
class ToolbarNumericControl final : public QWidget {
    Q_OBJECT

public:
    ToolbarNumericControl(const QString& title, ClosedRange range, double centerValue,
                          const QString& unit, const QString& identifier,
                          QWidget* parent = nullptr);

    std::function<void(double)> set = [](double) {};
    std::function<void()> begin = [] {};
    std::function<void()> end = [] {};
    std::function<void()> cancel = [] {};

    double value() const { return value_; }
    void setValue(double value);
    void setReduceMotion(bool reduceMotion);
    // The value at the middle of the track (it follows the canvas zoom for
    // sizes given in view points).
    double centerValue() const { return centerValue_; }
    void setCenterValue(double centerValue);

    QLineEdit* numberField() const { return field_; }
    NativeToolbarSlider* slider() const { return slider_; }
    bool isSliderEditing() const { return sliderEditing_; }

    // Reads the field: a number (the whole text, no spaces) clamped into the
    // range is set as one gesture when it differs; the field then shows the
    // value either way.
    void commit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void push();
    void updateFieldLook();

    QString title_;
    ClosedRange range_;
    double centerValue_;
    QString unit_;
    QString identifier_;
    double value_;
    bool reduceMotion_ = false;
    bool sliderEditing_ = false;
    QLineEdit* field_;
    NativeToolbarSlider* slider_;
};

} // namespace quibbet
