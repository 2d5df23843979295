#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>

namespace quibbet {

// What reading one type of the clipboard from another program comes to, on
// X11 (x11_selection_reader.h) and on Wayland (wayland_clipboard_reader.h).
namespace ClipboardTransfer {

// How long an owner may send nothing before the read gives up.
inline constexpr std::chrono::milliseconds defaultIdleTimeout{5000};

enum class Outcome {
    read,
    // The owner refused the type (or nobody owns the clipboard).
    notOffered,
    // The owner sent nothing for the idle timeout.
    timedOut,
    // The caller's flag was raised.
    cancelled,
    // No connection to the display, or it broke.
    failed,
};

struct Result {
    Outcome outcome = Outcome::failed;
    QByteArray bytes;
    // The owner sent the data in parts (X11's INCR).
    bool incremental = false;
};

// Waits until `fd` has something to read, at most `left` and never longer
// than the readers' slice of about 20 ms, after which they look at their
// cancellation flag again. What poll() returns: above 0 when readable.
int awaitReadable(int fd, std::chrono::milliseconds left);

// Reads the pipe `fd` to its end and closes it: what a Wayland owner writes.
// Blocks the calling thread; `cancelled` is looked at about every 20 ms.
Result readPipe(int fd, std::chrono::milliseconds idleTimeout, const std::atomic<bool>& cancelled);

} // namespace ClipboardTransfer
} // namespace quibbet
