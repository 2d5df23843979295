/*
 * Asks the Wayland compositor for an activation token over a short-lived connection of its own.
 * Two waits follow one another: the first until the compositor has listed its globals, the second
 * until it has answered the token request. Listener callbacks record the results in one Exchange
 * on the caller's stack, and dispatchUntil runs those callbacks until the flag it watches is set.
 * Without a display, the activation global or an answer in time, the result is an empty array.
 */
#include "shell/wayland_activation_token.h"

#include "shell/hand_over.h"

#include <QDeadlineTimer>

#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

namespace quibbet {

namespace {

struct Exchange {
    xdg_activation_v1* activation = nullptr;
    bool globalsListed = false;
    bool answered = false;
    QByteArray token;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
    auto* exchange = static_cast<Exchange*>(data);
    if (!exchange->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        exchange->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{.global = onGlobal, .global_remove = onGlobalRemoved};

void onSynced(void* data, wl_callback* callback, uint32_t) {
    // The sync request follows the registry request and the compositor answers in order, so by now
    // every global present at that time has been announced.
    static_cast<Exchange*>(data)->globalsListed = true;
    wl_callback_destroy(callback);
}

const wl_callback_listener syncListener{.done = onSynced};

void onToken(void* data, xdg_activation_token_v1*, const char* token) {
    auto* exchange = static_cast<Exchange*>(data);
    exchange->answered = true;
    // Copies the text, because libwayland's string lasts only as long as this callback.
    exchange->token = QByteArray(token);
}

const xdg_activation_token_v1_listener tokenListener{.done = onToken};

// Dispatches the compositor's events until `*flag` is set; false when the
// deadline passed or the connection failed first.
bool dispatchUntil(wl_display* display, const bool* flag, const QDeadlineTimer& deadline) {
    while (!*flag) {
        // Preparing to read fails while events are still queued, so those are dispatched first.
        // Each successful prepare must then be matched by a read or a cancel, as every path below
        // does.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                return false;
            }
        }
        // The dispatching above may have set the flag already; polling now could wait out the
        // deadline for data that has come.
        if (*flag) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd entry{wl_display_get_fd(display), POLLIN, 0};
        const int ready = ::poll(&entry, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            // An interrupted poll starts over with only the time that is left.
            if (ready < 0 && errno == EINTR && !deadline.hasExpired()) {
                continue;
            }
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray makeWaylandActivationToken(const char* appId, int timeoutMs) {
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if (socket == nullptr || *socket == '\0') {
        return {};
    }
    // Declared before the registry so that it is destroyed after it; the proxies need a live
    // connection.
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display) {
        return {};
    }
    // One deadline covers both waits: with 500 ms, a listing that takes 200 leaves 300 for the
    // token.
    const QDeadlineTimer deadline(timeoutMs);
    Exchange exchange;
    const std::unique_ptr<wl_registry, decltype(&wl_registry_destroy)> registry(
        wl_display_get_registry(display.get()), &wl_registry_destroy);
    wl_registry_add_listener(registry.get(), &registryListener, &exchange);
    wl_callback_add_listener(wl_display_sync(display.get()), &syncListener, &exchange);
    if (!dispatchUntil(display.get(), &exchange.globalsListed, deadline) || !exchange.activation) {
        if (exchange.activation) {
            xdg_activation_v1_destroy(exchange.activation);
        }
        return {};
    }
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(exchange.activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, &exchange);
    xdg_activation_token_v1_set_app_id(request, appId);
    xdg_activation_token_v1_commit(request);
    // The result can be ignored: after a timeout the token is still empty, and the clean-up is the
    // same.
    dispatchUntil(display.get(), &exchange.answered, deadline);
    // The token stays valid once the request object and the connection are
    // gone: it is handed on, which is what it is for.
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(exchange.activation);
    wl_display_flush(display.get());
    return HandOver::acceptsToken(exchange.token) ? exchange.token : QByteArray();
}

} // namespace quibbet
