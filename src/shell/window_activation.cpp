#include "shell/window_activation.h"

#include "shell/hand_over.h"
#include "shell/wayland_activation_token.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace quibbet {

namespace {

// How long a tray click waits for the compositor to make it a token.
constexpr int trayTokenTimeoutMs = 200;

QByteArray tokenFromEnvironment(const char* name) {
    const QByteArray value = qgetenv(name);
    return HandOver::acceptsToken(value) ? value : QByteArray();
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, false, quint16(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The launch time in a startup id ("..._TIME<milliseconds>"); 0 (the current
// time) when it has none.
quint32 launchTime(const QByteArray& startupId) {
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]+)$"));
    const QRegularExpressionMatch match = time.match(QString::fromLatin1(startupId));
    return match.hasMatch() ? match.captured(1).toUInt() : 0;
}

// A startup notification message to the root window, in 20-byte pieces.
void sendStartupMessage(xcb_connection_t* connection, xcb_window_t root,
                        const QByteArray& message) {
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, bytes.constData() + at,
                    size_t(std::min<qsizetype>(20, bytes.size() - at)));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

void activateOnX11(QWidget* window, const QByteArray& startupId) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) {
        return;
    }
    // The id is quoted as the startup notification format asks.
    QByteArray quoted = startupId;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    sendStartupMessage(connection, screen->root, "remove: ID=\"" + quoted + '"');
    // An application's request (source 1) carrying the time of the click that
    // launched us, which the window manager weighs against the focused
    // window's last use.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;
    event.data.data32[1] = launchTime(startupId);
    xcb_send_event(connection, false, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace

ActivationTokens ActivationTokens::fromEnvironment() {
    return {.activationToken = tokenFromEnvironment("XDG_ACTIVATION_TOKEN"),
            .startupId = tokenFromEnvironment("DESKTOP_STARTUP_ID")};
}

ActivationTokens ActivationTokens::forTrayClick() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        return {};
    }
    QByteArray token = tokenFromEnvironment("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty()) {
        token = makeWaylandActivationToken("quibbet", trayTokenTimeoutMs);
    }
    return {.activationToken = token, .startupId = {}};
}

void activateWindow(QWidget* window, const ActivationTokens& tokens) {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QStringLiteral("wayland")) && !tokens.activationToken.isEmpty()) {
        // Qt's Wayland plugin activates with the token it finds in the
        // environment, and takes it out once used; it must not outlive this
        // request either way (programs we start would inherit it).
        qputenv("XDG_ACTIVATION_TOKEN", tokens.activationToken);
        window->activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    window->activateWindow();
    if (platform == QStringLiteral("xcb") && !tokens.startupId.isEmpty()) {
        activateOnX11(window, tokens.startupId);
    }
}

} // namespace quibbet
