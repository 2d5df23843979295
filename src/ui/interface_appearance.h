#pragma once

#include "ui/quibbet_brand.h"

#include <QObject>
#include <QPalette>

#include <functional>

class QWidget;

namespace quibbet {

// The look the whole interface draws in now: the appearance its theme colours
// resolve in, and whether motion is reduced. The shell feeds it from the
// desktop; every themed widget reads it when it paints, and widgets whose
// colours live in a palette or a style sheet are brought up to date through
// `followTheme` whenever the appearance changes.
class InterfaceAppearance : public QObject {
    Q_OBJECT

public:
    static InterfaceAppearance& shared();

    QuibbetBrand::Appearance appearance() const { return QuibbetBrand::currentAppearance(); }
    // Resolves the theme in `appearance`, gives the application the matching
    // palette (so the settings window and the dialogs follow) and repaints.
    void setAppearance(QuibbetBrand::Appearance appearance);

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);

    // The widget palette of an appearance: light keeps the platform's light
    // control colours, dark takes the theme's dark surfaces and labels.
    static QPalette palette(QuibbetBrand::Appearance appearance);

Q_SIGNALS:
    void appearanceChanged(QuibbetBrand::Appearance appearance);
    void reduceMotionChanged(bool reduceMotion);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InterfaceAppearance() = default;
    bool reduceMotion_ = false;
    bool watchingWindows_ = false;
};

// Sets `role` of `widget`'s palette to `colour()` now and again after each
// change of appearance.
void followTheme(QWidget* widget, QPalette::ColorRole role, std::function<QColor()> colour);
// The same for a whole style sheet made from theme colours.
void followThemeStyleSheet(QWidget* widget, std::function<QString()> styleSheet);
// The same for any other use of the theme: `apply` runs now and after each change.
void followTheme(QObject* receiver, std::function<void()> apply);
// Calls `apply(reduceMotion)` now and after each change of the motion setting.
void followReduceMotion(QObject* receiver, std::function<void(bool)> apply);

} // namespace quibbet
