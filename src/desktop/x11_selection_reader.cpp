/*
 * Reads one X11 selection over a connection opened for this read alone, blocking the calling
 * thread. read() makes a window, asks the selection's owner to put the data into a property of it,
 * and feeds the events to a Transfer until that gives a result, the read is cancelled, the
 * connection breaks or nothing arrives for idleTimeout. Data comes either in one property value
 * or, with INCR, in parts that are each read and deleted before the owner sends the next. Closing
 * the connection on return also removes the window.
 */
#include "desktop/x11_selection_reader.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace quibbet::X11SelectionReader {

namespace {

using Clock = std::chrono::steady_clock;

// GetProperty counts in 32-bit units; this asks for all there is.
constexpr std::uint32_t wholeProperty = 0x1fffffff;

// xcb allocates replies and events with malloc, so they are released with free; a null one is left
// alone.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// A field left at XCB_ATOM_NONE means that its name could not be interned, and read() then gives
// up.
struct Atoms {
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t incr = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection, const Request& request) {
    const auto ask = [connection](const std::string& name) {
        return xcb_intern_atom(connection, false, std::uint16_t(name.size()), name.data());
    };
    // Asked together, answered in one round trip.
    const xcb_intern_atom_cookie_t cookies[] = {ask(request.selection), ask(request.target),
                                                ask("INCR"), ask("QUIBBET_SELECTION")};
    // Same order as the cookies and as the fields of Atoms. An entry whose reply fails stays 0,
    // which is XCB_ATOM_NONE.
    xcb_atom_t atoms[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (auto reply = own(xcb_intern_atom_reply(connection, cookies[i], nullptr))) {
            atoms[i] = reply->atom;
        }
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

// Number 1 takes one step from the first screen; a number past the last one uses up the iterator
// and gives null. The screen lies in the connection's own setup data and must not be used after it
// is closed.
xcb_screen_t* screenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < number; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

// The property's whole value; with `remove`, the property is deleted once
// read, which tells an INCR owner to send the next part.
Reply<xcb_get_property_reply_t> getProperty(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property, bool remove) {
    // Waits for the server's answer; events that arrive meanwhile stay queued for the loop in
    // read(). The server deletes a property only when the read leaves nothing of it behind, so the
    // length asked for matters to `remove` as well.
    return own(xcb_get_property_reply(connection,
                                      xcb_get_property(connection, remove, window, property,
                                                       XCB_GET_PROPERTY_TYPE_ANY, 0, wholeProperty),
                                      nullptr));
}

void append(QByteArray& bytes, const xcb_get_property_reply_t& reply) {
    const int length = xcb_get_property_value_length(&reply);
    if (length > 0) {
        bytes.append(static_cast<const char*>(
                         xcb_get_property_value(const_cast<xcb_get_property_reply_t*>(&reply))),
                     length);
    }
}

// Follows one conversion: first the owner's notification, then, for INCR only, the changes of the
// property. It is used up once it has given a result, as the bytes are moved out.
class Transfer {
public:
    Transfer(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms)
        : connection_(connection), window_(window), atoms_(atoms) {}

    // Handles one event; a result once the transfer has ended.
    std::optional<Result> handle(const xcb_generic_event_t& event) {
        // The top bit marks an event sent by another client, as the owner's SelectionNotify is:
        // 159 (128 + 31) becomes 31, XCB_SELECTION_NOTIFY.
        switch (event.response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY:
            return selectionNotified(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        case XCB_PROPERTY_NOTIFY:
            return propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        default:
            return std::nullopt;
        }
    }

    // Something arrived since the last call.
    bool progressed() { return std::exchange(progressed_, false); }

private:
    std::optional<Result> selectionNotified(const xcb_selection_notify_event_t& event) {
        // Only the first notification for our window counts; a repeated one must not start the
        // transfer over.
        if (event.requestor != window_ || notified_) {
            return std::nullopt;
        }
        notified_ = true;
        progressed_ = true;
        // No property means that the selection has no owner or that the owner cannot give this
        // type.
        if (event.property == XCB_ATOM_NONE) {
            return Result{.outcome = Outcome::notOffered, .bytes = {}, .incremental = false};
        }
        // For an INCR answer this deletion is also the signal for the owner to send the first
        // part.
        const auto reply = getProperty(connection_, window_, atoms_.property, true);
        xcb_flush(connection_);
        if (!reply) {
            return Result{.outcome = Outcome::failed, .bytes = {}, .incremental = false};
        }
        if (reply->type == atoms_.incr) {
            // The value is a lower bound of the size; the parts follow as
            // new values of the property, each after we delete the last.
            incremental_ = true;
            // The size only serves to reserve memory ahead. It is capped at 1 << 30 bytes (1 GiB),
            // so a larger claim does not reserve more, and bytes_ still grows with what really
            // arrives.
            if (xcb_get_property_value_length(reply.get()) >= 4) {
                std::uint32_t size = 0;
                std::memcpy(&size, xcb_get_property_value(reply.get()), 4);
                bytes_.reserve(qsizetype(std::min<std::uint32_t>(size, 1u << 30)));
            }
            return std::nullopt;
        }
        append(bytes_, *reply);
        return Result{.outcome = Outcome::read, .bytes = std::move(bytes_), .incremental = false};
    }

    std::optional<Result> propertyChanged(const xcb_property_notify_event_t& event) {
        // A plain answer also changes the property, before its notification comes, and is ignored
        // here because incremental_ is still false. Our own deletions raise this event too, with
        // another state than a new value.
        if (!incremental_ || event.window != window_ || event.atom != atoms_.property ||
            event.state != XCB_PROPERTY_NEW_VALUE) {
            return std::nullopt;
        }
        progressed_ = true;
        const auto reply = getProperty(connection_, window_, atoms_.property, true);
        xcb_flush(connection_);
        if (!reply) {
            return Result{.outcome = Outcome::failed, .bytes = {}, .incremental = true};
        }
        if (xcb_get_property_value_length(reply.get()) == 0) {
            // An empty part ends the transfer.
            return Result{
                .outcome = Outcome::read, .bytes = std::move(bytes_), .incremental = true};
        }
        append(bytes_, *reply);
        return std::nullopt;
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    Atoms atoms_;
    QByteArray bytes_;
    bool notified_ = false;
    bool incremental_ = false;
    bool progressed_ = false;
};

} // namespace

Result read(const Request& request, const std::atomic<bool>& cancelled) {
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(
        xcb_connect(request.display.c_str(), &screenNumber), &xcb_disconnect);
    xcb_connection_t* connection = owned.get();
    const auto failed = [] {
        return Result{.outcome = Outcome::failed, .bytes = {}, .incremental = false};
    };
    // xcb_connect() does not return null on failure but a connection in an error state, which
    // still has to be given to xcb_disconnect().
    if (xcb_connection_has_error(connection)) {
        return failed();
    }
    const xcb_screen_t* screen = screenOf(connection, screenNumber);
    const Atoms atoms = internAtoms(connection, request);
    if (!screen || atoms.selection == XCB_ATOM_NONE || atoms.target == XCB_ATOM_NONE ||
        atoms.incr == XCB_ATOM_NONE || atoms.property == XCB_ATOM_NONE) {
        return failed();
    }
    // Never mapped: it only receives the data and hears of its parts.
    const xcb_window_t window = xcb_generate_id(connection);
    // Chosen when the window is made, before the conversion is asked for, so that no part of an
    // INCR transfer can arrive unnoticed.
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);
    xcb_convert_selection(connection, window, atoms.selection, atoms.target, atoms.property,
                          XCB_CURRENT_TIME);
    // The requests wait in xcb's buffer until flushed, and polling for events does not send them.
    xcb_flush(connection);

    Transfer transfer(connection, window, atoms);
    Clock::time_point idleSince = Clock::now();
    while (true) {
        if (cancelled.load(std::memory_order_relaxed)) {
            return Result{.outcome = Outcome::cancelled, .bytes = {}, .incremental = false};
        }
        // Empties the queue before any waiting: xcb may already have read events into memory, and
        // for those the descriptor would not become readable again.
        while (const auto event = own(xcb_poll_for_event(connection))) {
            if (std::optional<Result> result = transfer.handle(*event)) {
                return *std::move(result);
            }
            if (cancelled.load(std::memory_order_relaxed)) {
                return Result{.outcome = Outcome::cancelled, .bytes = {}, .incremental = false};
            }
        }
        // Polling gives null both when no event waits and when the connection is broken; this
        // tells the two apart.
        if (xcb_connection_has_error(connection)) {
            return failed();
        }
        const Clock::time_point now = Clock::now();
        // The limit is on silence, not on the whole read. With an idleTimeout of 3 s, a part every
        // second keeps a long transfer going, while 3 s without one ends it and drops the parts
        // already read.
        if (transfer.progressed()) {
            idleSince = now;
        } else if (now - idleSince >= request.idleTimeout) {
            return Result{.outcome = Outcome::timedOut, .bytes = {}, .incremental = false};
        }
        // With 3000 ms allowed and 1200 ms of silence gone, 1800 ms are left; right after progress
        // it is the full time again.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            request.idleTimeout - (now - idleSince));
        ClipboardTransfer::awaitReadable(xcb_get_file_descriptor(connection), left);
    }
}

// Empty on any platform but xcb, and also when DISPLAY is not set.
std::string applicationDisplay() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return {};
    }
    return qEnvironmentVariable("DISPLAY").toStdString();
}

} // namespace quibbet::X11SelectionReader
