/*
 * Runs an X server for the benchmark and watches its screen. `Xvfb` forks the server and learns
 * its display number through a pipe; `ScreenReader` connects to that display and has the server
 * copy the screen into a shared memory segment, where the pixels are counted. `waitForChange`
 * tells when a new `read` is worthwhile, and `lastScreen` copies what the latest `read` left in
 * the segment. The server has to outlive every reader of its display. `enterSession` points a
 * forked child at the same display before it executes its program.
 */
#include "xvfb_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace quibbet::bench {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void fail(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

Xvfb::Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        fail("pipe");
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen =
            std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        // The write end of the pipe stays open across exec, as `pipe` sets no close-on-exec flag.
        // The server picks a free display and writes its number there with a newline: "99\n"
        // becomes ":99" in the parent.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br",
               "-nolisten", "tcp", "-ac", static_cast<char*>(nullptr));
        // Reached only when exec failed; `_exit` skips the exit handlers and output buffers that
        // the child inherited from the parent.
        _exit(127);
    }
    // While the parent held its own copy of the write end, the loop below would never see end of
    // file if the server died without writing. With it closed, that case ends in an empty number.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        fail("Xvfb did not start (is the xvfb package installed?)");
    }
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    kill(pid_, SIGTERM);
    // Collects the server's exit status, so that no zombie remains.
    waitpid(pid_, nullptr, 0);
}

struct ScreenReader::Connection {
    Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    // Told when anything is drawn on the screen.
    Damage damage = 0;
    // The server assigns event numbers to its extensions at run time, so this base has to be added
    // to `XDamageNotify` to recognise a report.
    int damageEvent = 0;
};

ScreenReader::ScreenReader(const std::string& display) : x_(std::make_unique<Connection>()) {
    Display*& display_ = x_->display;
    XImage*& image_ = x_->image;
    XShmSegmentInfo& shm_ = x_->shm;
    display_ = XOpenDisplay(display.c_str());
    if (!display_ || !XShmQueryExtension(display_)) {
        fail("cannot read the Xvfb screen");
    }
    const int screen = DefaultScreen(display_);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), 24, ZPixmap, nullptr, &shm_,
                             screenWidth, screenHeight);
    shm_.shmid =
        shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    // The image and the segment record must hold the same address: the server writes through the
    // segment, and the pixels are read through the image.
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    int damageError = 0;
    if (XDamageQueryExtension(display_, &x_->damageEvent, &damageError)) {
        // Reports once when the damage turns from empty to non-empty, then stays silent until it
        // is emptied, so a burst of drawing costs one event.
        x_->damage = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
    }
    // Waits until the server has handled the attach, so that both sides hold the segment when it
    // is marked for removal. The mark lets the kernel free it after the last detach, even if this
    // process ends without its destructor.
    XSync(display_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
}

bool ScreenReader::waitForChange(double seconds) {
    Display* display = x_->display;
    if (!x_->damage) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    const double until = now() + seconds;
    while (true) {
        bool changed = false;
        // Xlib's own queue is drained before polling: events it has already taken off the socket
        // would not wake `poll`.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            changed |= event.type == x_->damageEvent + XDamageNotify;
        }
        if (changed) {
            // Emptied before the screen is read: whatever is drawn after
            // this is told again.
            XDamageSubtract(display, x_->damage, None, None);
            XFlush(display);
            return true;
        }
        const double left = until - now();
        if (left <= 0) {
            return false;
        }
        pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
        // A remainder of 0.0004 s truncates to 0 ms, which would make `poll` return at once and
        // the loop spin; the minimum of 1 ms avoids that, at the price of overrunning `seconds`
        // slightly.
        poll(&connection, 1, std::max(1, int(left * 1000)));
    }
}

ScreenReader::~ScreenReader() {
    Display* display_ = x_->display;
    if (x_->damage) {
        XDamageDestroy(display_, x_->damage);
    }
    XImage* image_ = x_->image;
    XShmSegmentInfo& shm_ = x_->shm;
    XShmDetach(display_, &shm_);
    // Frees only the image structure, not the shared pixels; these are unmapped next, through the
    // address kept in the segment record.
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
    XCloseDisplay(display_);
}

ScreenReader::Counts ScreenReader::read(QRgb key, int tolerance) {
    Display* display_ = x_->display;
    XImage* image_ = x_->image;
    XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
    Counts counts;
    const int keyRed = qRed(key);
    const int keyGreen = qGreen(key);
    const int keyBlue = qBlue(key);
    for (int y = 0; y < screenHeight; y += 2) {
        const auto* row = reinterpret_cast<const quint32*>(image_->data +
                                                           std::size_t(y) * image_->bytes_per_line);
        for (int x = 0; x < screenWidth; x += 2) {
            // The top byte carries no colour at depth 24. Masking it keeps a black pixel stored as
            // 0xff000000 from counting as lit.
            const quint32 pixel = row[x] & 0xffffff;
            // No early exit, so that the loop stays branch-free.
            counts.key += int(std::abs(qRed(pixel) - keyRed) <= tolerance) &
                          int(std::abs(qGreen(pixel) - keyGreen) <= tolerance) &
                          int(std::abs(qBlue(pixel) - keyBlue) <= tolerance);
            counts.lit += pixel != 0;
        }
    }
    // Each sample stands for a block of 2 x 2 pixels: a fully lit screen gives 960 x 540 = 518400
    // samples and a count of 2073600.
    counts.key *= 4;
    counts.lit *= 4;
    return counts;
}

QImage ScreenReader::lastScreen() const {
    const XImage* image = x_->image;
    return QImage(reinterpret_cast<const uchar*>(image->data), screenWidth, screenHeight,
                  image->bytes_per_line, QImage::Format_RGB32)
        .copy();
}

// Changes the environment and standard output of the calling process for good, hence its place in
// the child. Standard error is left alone.
void enterSession(const std::string& display, const std::string& home, const std::string& runtime) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Toolkits that prefer Wayland would otherwise open on the surrounding desktop, out of the
    // reader's sight.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QUIBBET_STARTUP_TRACE");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", runtime.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
}

} // namespace quibbet::bench
