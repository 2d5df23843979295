/*
 * Keeps a second data device beside Qt's on the same Wayland connection and tracks which offer is
 * the current clipboard. instance() finds the seat and the data device manager in one blocking
 * round trip and then creates the device. From then on the listeners run only when dispatch()
 * empties the private queue, which types() does before it looks and receive() does through
 * types(). The listeners share one State through their data pointer, so it must stay at the same
 * address for as long as they can run.
 */
#include "desktop/wayland_clipboard_reader.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace quibbet {

// Owns the Wayland objects made here, but not display, which belongs to Qt. selection and drag are
// null or name offers held in the map.
struct WaylandClipboardReader::State {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    // Qt's display, but creating its objects on our queue.
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    // Every offer the compositor made and not yet withdrawn, with its types.
    std::map<wl_data_offer*, QStringList> offers;
    wl_data_offer* selection = nullptr;
    wl_data_offer* drag = nullptr;

    // The map entry goes together with the offer, or the destructor would destroy the offer a
    // second time. Null is normal: it means there was no earlier offer.
    void forget(wl_data_offer* offer) {
        if (offer) {
            offers.erase(offer);
            wl_data_offer_destroy(offer);
        }
    }

    // Also runs when instance() gives up half way, so any pointer may still be null. The queue
    // goes last, after the objects attached to it.
    ~State() {
        for (auto& [offer, types] : offers) {
            wl_data_offer_destroy(offer);
        }
        if (device) {
            wl_data_device_release(device);
        }
        if (manager) {
            wl_data_device_manager_destroy(manager);
        }
        if (seat) {
            wl_seat_destroy(seat);
        }
        if (registry) {
            wl_registry_destroy(registry);
        }
        if (wrapper) {
            wl_proxy_wrapper_destroy(wrapper);
        }
        if (queue) {
            wl_event_queue_destroy(queue);
        }
    }
};

namespace {

using State = WaylandClipboardReader::State;

// Comes once for each type, after onDataOffer() has made the entry.
void onOffer(void* data, wl_data_offer* offer, const char* type) {
    auto* state = static_cast<State*>(data);
    const auto found = state->offers.find(offer);
    if (found != state->offers.end()) {
        found->second << QString::fromUtf8(type);
    }
}

// libwayland aborts when an event meets a null entry in the listener table, so events of no
// interest still need an empty handler.
void onSourceActions(void*, wl_data_offer*, uint32_t) {}
void onAction(void*, wl_data_offer*, uint32_t) {}

const wl_data_offer_listener offerListener{
    .offer = onOffer, .source_actions = onSourceActions, .action = onAction};

// An offer is introduced here before it is known to be a clipboard or a drag. The listener is
// added at once because the events naming its types come next.
void onDataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    state->offers[offer] = {};
    wl_data_offer_add_listener(offer, &offerListener, state);
}

// Drags are Qt's business; their offers are only let go of.
void onEnter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
             wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    if (state->drag != offer) {
        state->forget(std::exchange(state->drag, offer));
    }
}

void onLeave(void* data, wl_data_device*) {
    auto* state = static_cast<State*>(data);
    state->forget(std::exchange(state->drag, nullptr));
}

void onMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void onDrop(void*, wl_data_device*) {}

void onSelection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* state = static_cast<State*>(data);
    // Should the same offer be announced again, forgetting it would destroy the one still in use.
    // A null offer means the clipboard was emptied: the old offer goes and types() finds nothing.
    if (state->selection != offer) {
        state->forget(std::exchange(state->selection, offer));
    }
}

const wl_data_device_listener deviceListener{.data_offer = onDataOffer,
                                             .enter = onEnter,
                                             .leave = onLeave,
                                             .motion = onMotion,
                                             .drop = onDrop,
                                             .selection = onSelection};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* state = static_cast<State*>(data);
    // The first seat announced is taken and later ones are passed over. The manager is bound at
    // version 3 at most: a compositor with 2 gives 2, one with 4 gives 3.
    if (!state->seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
        state->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (!state->manager &&
               std::strcmp(interface, wl_data_device_manager_interface.name) == 0 && version >= 2) {
        // Version 2 has release(), which lets go of the device.
        state->manager = static_cast<wl_data_device_manager*>(wl_registry_bind(
            registry, name, &wl_data_device_manager_interface, std::min<uint32_t>(version, 3)));
    }
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{.global = onGlobal, .global_remove = onGlobalRemoved};

} // namespace

WaylandClipboardReader* WaylandClipboardReader::instance() {
    // A failed attempt is remembered too: the initialiser runs once, so null stays the answer for
    // the rest of the process.
    static WaylandClipboardReader* const made = []() -> WaylandClipboardReader* {
        if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
            return nullptr;
        }
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                     QByteArrayLiteral("wl_display")))
                               : nullptr;
        if (!display) {
            return nullptr;
        }
        auto state = std::make_unique<State>();
        state->display = display;
        state->queue = wl_display_create_queue(display);
        state->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        if (!state->queue || !state->wrapper) {
            return nullptr;
        }
        // Only the wrapper moves to the private queue; Qt's own display object keeps its queue.
        // Objects inherit the queue of the object that creates them, so this must come before the
        // registry, from which the seat, the manager, the device and its offers descend.
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(state->wrapper), state->queue);
        state->registry = wl_display_get_registry(state->wrapper);
        wl_registry_add_listener(state->registry, &registryListener, state.get());
        // Safe beside Qt's reading thread: libwayland sorts each event into
        // the queue of the object it is for.
        if (wl_display_roundtrip_queue(display, state->queue) < 0 || !state->seat ||
            !state->manager) {
            return nullptr;
        }
        state->device = wl_data_device_manager_get_data_device(state->manager, state->seat);
        wl_data_device_add_listener(state->device, &deviceListener, state.get());
        // Sends the requests now, since the compositor can tell a device about the clipboard only
        // once it knows of it.
        wl_display_flush(display);
        // Kept for the life of the process, as Qt's connection is.
        return new WaylandClipboardReader(std::move(state));
    }();
    return made;
}

WaylandClipboardReader::WaylandClipboardReader(std::unique_ptr<State> state)
    : state_(std::move(state)) {}

// Defined here because unique_ptr needs the complete State to delete it.
WaylandClipboardReader::~WaylandClipboardReader() = default;

void WaylandClipboardReader::dispatch() {
    // What Qt's thread has read for our queue so far; the compositor sends
    // the clipboard before the focus, so a key that pastes finds it here.
    wl_display_dispatch_queue_pending(state_->display, state_->queue);
}

QStringList WaylandClipboardReader::types() {
    dispatch();
    // With no selection the key is null, which the map does not hold, so the list is empty.
    const auto found = state_->offers.find(state_->selection);
    return found == state_->offers.end() ? QStringList() : found->second;
}

int WaylandClipboardReader::receive(const QString& type) {
    // This also dispatches, so the selection used below is the one just checked, and it is not
    // null.
    if (!types().contains(type)) {
        return -1;
    }
    int fds[2];
    // Without O_CLOEXEC a child process started meanwhile could inherit the write end and keep the
    // reader from ever seeing the end of the data.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    wl_data_offer_receive(state_->selection, type.toUtf8().constData(), fds[1]);
    // The request carries a copy of the descriptor once it is sent.
    wl_display_flush(state_->display);
    ::close(fds[1]);
    // Our own write end is closed by now, so the end of file comes when the owner's side closes
    // its copy.
    return fds[0];
}

} // namespace quibbet
