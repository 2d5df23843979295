/*
 * Switches the running application between appearances and tells the widgets about it.
 * setAppearance() records the theme's appearance, hands the result of palette() to the application
 * and its open windows, then emits appearanceChanged; the event filter does the same for windows
 * that show later. The follow helpers run a callback once and connect it to the one shared object,
 * with the receiver as context, so the connection ends when the receiver is destroyed.
 */
#include "ui/interface_appearance.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quibbet {

using namespace QuibbetBrand;

InterfaceAppearance& InterfaceAppearance::shared() {
    static InterfaceAppearance* instance = new InterfaceAppearance; // lives as long as the process
    return *instance;
}

void InterfaceAppearance::setAppearance(Appearance appearance) {
    // Must be read before the next call overwrites the current appearance. The palettes below are
    // applied even when nothing changed, so a first call that names the default appearance still
    // sets them and installs the event filter.
    const bool changed = appearance != currentAppearance();
    setCurrentAppearance(appearance);
    // The cast fails when there is no application object or it is not a widget application; then
    // only the theme and the signal are updated.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setPalette(palette(appearance));
        // A window keeps the palette it was given when it was made, whatever
        // the application's palette does later; every window (dialogs and
        // menus too) takes the appearance's palette when it shows and at
        // every change.
        if (!watchingWindows_) {
            watchingWindows_ = true;
            qApp->installEventFilter(this);
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setPalette(palette(appearance));
        }
    }
    if (!changed) {
        return;
    }
    // Emitted after the window palettes are set, so a role that followTheme() writes on a window
    // lands on top of the new palette instead of being overwritten by it.
    Q_EMIT appearanceChanged(appearance);
    // Widgets that paint from the theme hold no colours of their own: a
    // repaint is all they need.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->update();
        }
    }
}

bool InterfaceAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Child widgets are left alone: they inherit from their window, and setting a full palette
        // here would wipe out roles they set themselves.
        if (widget->isWindow()) {
            widget->setPalette(palette(currentAppearance()));
        }
    }
    // The base class returns false, so the Show event still reaches the window.
    return QObject::eventFilter(watched, event);
}

void InterfaceAppearance::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_) {
        return;
    }
    reduceMotion_ = reduceMotion;
    Q_EMIT reduceMotionChanged(reduceMotion);
}

QPalette InterfaceAppearance::palette(Appearance appearance) {
    QPalette palette;
    const QColor text = labelColor(appearance);
    const bool dark = appearance == Appearance::dark;
    const QColor disabledText = withOpacity(text, dark ? 0.4 : 0.3);
    const QColor surface = Theme::surface.resolved(appearance);
    const QColor soft = Theme::surfaceSoft.resolved(appearance);
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, dark ? soft : QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, dark ? soft : QColor(0xF6, 0xF6, 0xF6));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, Theme::action.resolved(appearance));
    palette.setColor(QPalette::HighlightedText, Theme::onAction.resolved(appearance));
    palette.setColor(QPalette::Link, Theme::action.resolved(appearance));
    palette.setColor(QPalette::LinkVisited, Theme::action.resolved(appearance));
    palette.setColor(QPalette::ToolTipBase, dark ? soft : QColor(0xFF, 0xFF, 0xF0));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, tertiaryLabelColor(appearance));
    // The bevels Fusion draws with: lighter above the button, darker below.
    if (dark) {
        palette.setColor(QPalette::Light, Theme::border.resolved(appearance));
        palette.setColor(QPalette::Midlight, QColor(0x4A, 0x3A, 0x30));
        palette.setColor(QPalette::Mid, QColor(0x2A, 0x20, 0x1B));
        palette.setColor(QPalette::Dark, QColor(0x1A, 0x14, 0x11));
        palette.setColor(QPalette::Shadow, Qt::black);
    } else {
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
        palette.setColor(QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
        palette.setColor(QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
        palette.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    }
    // setColor() without a group writes the active, inactive and disabled groups alike, so the
    // disabled shades must come after the calls above.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

void followTheme(QObject* receiver, std::function<void()> apply) {
    // Has to run before the capture below moves `apply` away and leaves it unspecified.
    apply();
    QObject::connect(&InterfaceAppearance::shared(), &InterfaceAppearance::appearanceChanged,
                     receiver, [apply = std::move(apply)] { apply(); });
}

void followTheme(QWidget* widget, QPalette::ColorRole role, std::function<QColor()> colour) {
    followTheme(widget, [widget, role, colour = std::move(colour)] {
        // Starts from the widget's present palette, so roles set by other callers survive; several
        // followTheme() calls can each look after one role of the same widget.
        QPalette palette = widget->palette();
        palette.setColor(role, colour());
        widget->setPalette(palette);
    });
}

void followThemeStyleSheet(QWidget* widget, std::function<QString()> styleSheet) {
    followTheme(widget, [widget, styleSheet = std::move(styleSheet)] {
        widget->setStyleSheet(styleSheet());
    });
}

void followReduceMotion(QObject* receiver, std::function<void(bool)> apply) {
    // The first call gives the receiver the present setting, since the signal fires only on a
    // change.
    apply(InterfaceAppearance::shared().reduceMotion());
    QObject::connect(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged,
                     receiver, [apply = std::move(apply)](bool reduce) { apply(reduce); });
}

} // namespace quibbet
