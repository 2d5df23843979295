/*
 * Passes pointer, focus and enabled changes on to updateChrome. QAbstractButton handles the event
 * first, and the enter and leave handlers set hovered_ before the call, so an override reads the
 * new state.
 */
#include "ui/chrome_button.h"

#include "ui/interface_appearance.h"

#include <QEvent>

namespace quibbet {

bool ChromeButton::reduceMotion() const {
    return reduceMotion_ || InterfaceAppearance::shared().reduceMotion();
}

void ChromeButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    updateChrome();
}

void ChromeButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    updateChrome();
}

void ChromeButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    updateChrome();
}

void ChromeButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    updateChrome();
}

void ChromeButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // Other changes, such as a new font, leave the hover, focus and enabled inputs as they were.
    if (event->type() == QEvent::EnabledChange) {
        updateChrome();
    }
}

} // namespace quibbet
