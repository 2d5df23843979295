#pragma once

#include <QByteArray>

class QWidget;

namespace quibbet {

// Bringing a window forward where the person is. Window managers that keep
// programs from stealing the focus let a window come forward only with proof
// that the person asked for it: the launcher's token, which a later launch
// hands to the running instance.
struct ActivationTokens {
    // Wayland's xdg-activation token (XDG_ACTIVATION_TOKEN).
    QByteArray activationToken;
    // X11's startup notification id (DESKTOP_STARTUP_ID), whose "_TIME"
    // part is the time of the click that launched us.
    QByteArray startupId;

    bool isEmpty() const { return activationToken.isEmpty() && startupId.isEmpty(); }
    // This launch's tokens, as far as the window system would take them.
    static ActivationTokens fromEnvironment();
    // For a click on the tray icon or its "Open": on Wayland, the token the
    // panel gave for the click (Qt's tray puts it in XDG_ACTIVATION_TOKEN
    // just before it reports the click), taken out of the environment; where
    // the panel gave none (its menus never do), one this process asks the
    // compositor for. Empty elsewhere.
    static ActivationTokens forTrayClick();
};

// Activates the shown `window` with `tokens` (empty: as the toolkit does by
// itself). On X11 the launcher is also told that the launch is over.
void activateWindow(QWidget* window, const ActivationTokens& tokens);

} // namespace quibbet
