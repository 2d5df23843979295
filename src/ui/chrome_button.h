#pragma once

#include <QAbstractButton>

namespace quibbet {

// A toolbar button whose chrome (washes, focus looks) follows the pointer,
// the keyboard focus and whether it is enabled, easing to each new state
// unless motion is reduced. It keeps whether the pointer is over it and
// asks for the chrome to be brought up to date whenever any of these
// changes; subclasses say what the chrome is and draw it.
class ChromeButton : public QAbstractButton {
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    bool isHovered() const { return hovered_; }
    // Reduced for this button, or for the whole interface by the desktop.
    bool reduceMotion() const;
    virtual void setReduceMotion(bool reduceMotion) { reduceMotion_ = reduceMotion; }

protected:
    // Points the chrome's fades at the current state.
    virtual void updateChrome() = 0;
    void setHovered(bool hovered) { hovered_ = hovered; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool hovered_ = false;
    bool reduceMotion_ = false;
};

} // namespace quibbet
