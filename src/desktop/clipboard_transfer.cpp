/*
 * Reads a pipe to its end, waiting in short slices so that the cancellation flag and the idle
 * clock are checked in between. Only arriving bytes restart that clock, so a slow transfer that
 * keeps moving has no total limit. The descriptor is closed on each way out, and partial data is
 * dropped unless the end was reached.
 */
#include "desktop/clipboard_transfer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quibbet::ClipboardTransfer {

int awaitReadable(int fd, std::chrono::milliseconds left) {
    constexpr std::chrono::milliseconds slice{20};
    pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
    // The lower bound matters when less than 1 ms is left and `left` was cut to 0: poll() would
    // return at once and the caller's loop would spin. 5000 ms becomes 20.
    return ::poll(&entry, 1, int(std::clamp(left, std::chrono::milliseconds(1), slice).count()));
}

Result readPipe(int fd, std::chrono::milliseconds idleTimeout, const std::atomic<bool>& cancelled) {
    using Clock = std::chrono::steady_clock;
    const auto ending = [fd](Outcome outcome, QByteArray bytes = {}) {
        ::close(fd);
        return Result{.outcome = outcome, .bytes = std::move(bytes), .incremental = false};
    };
    QByteArray bytes;
    Clock::time_point idleSince = Clock::now();
    char buffer[1 << 16];
    while (true) {
        if (cancelled.load(std::memory_order_relaxed)) {
            return ending(Outcome::cancelled);
        }
        const auto idle = Clock::now() - idleSince;
        if (idle >= idleTimeout) {
            return ending(Outcome::timedOut);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleTimeout - idle);
        const int ready = awaitReadable(fd, left);
        if (ready < 0 && errno != EINTR) {
            return ending(Outcome::failed);
        }
        // Zero means the slice ran out, below zero an interrupted wait.
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return ending(Outcome::failed);
        }
        if (got == 0) {
            return ending(Outcome::read, std::move(bytes));
        }
        bytes.append(buffer, qsizetype(got));
        idleSince = Clock::now();
    }
}

} // namespace quibbet::ClipboardTransfer
