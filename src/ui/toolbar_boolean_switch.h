#pragma once

#include "ui/chrome_button.h"
#include "ui/chrome_fade.h"

#include <functional>

namespace quibbet {

// A small labelled switch (a text box's background or border). The owner
// keeps the flag: a click or Space asks `setOn` for the opposite value, and
// the owner passes it back with setOn. Hover is reported to the owner too.
class ToolbarBooleanSwitch final : public ChromeButton {
    Q_OBJECT

public:
    ToolbarBooleanSwitch(const QString& title, const QString& identifier, bool isOn,
                         std::function<void(bool)> setOn, QWidget* parent = nullptr);

    std::function<void(bool)> setHover = [](bool) {};

    bool isOn() const { return isChecked(); }
    void setOnFromOwner(bool on) { setChecked(on); }
    // The hover wash and the focus look as drawn now (0 to 1); they ease
    // to each new state unless motion is reduced.
    double hoverWash() const { return hoverWash_.value(); }
    double focusLook() const { return focusLook_.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override;
    void updateChrome() override;

private:
    std::function<void(bool)> setOn_;
    ChromeFade hoverWash_;
    ChromeFade focusLook_;
};

} // namespace quibbet
