#pragma once

#include <QImage>
#include <QRgb>

#include <memory>
#include <string>

#include <sys/types.h>

// What the launch and open benchmarks share: an Xvfb server of their own and
// a reader of its screen.
namespace quibbet::bench {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

// Seconds on the steady clock.
double now();
// CLOCK_MONOTONIC in nanoseconds (what QUIBBET_STARTUP_TRACE and the
// event-loop probe count in).
long long monotonicNanoseconds();
[[noreturn]] void fail(const std::string& why);

// In a child between fork and exec: the environment of a desktop session of
// the run's own on `display`, with its own home (config, data and cache
// below it) and runtime folder, no D-Bus session and no startup trace; the
// child's standard output goes to /dev/null.
void enterSession(const std::string& display, const std::string& home, const std::string& runtime);

// An Xvfb server on a free display, started for the run.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Reads the whole screen through shared memory and counts pixels of a colour,
// every second pixel of every second row (the counts are a quarter of the
// screen's, multiplied back). A pixel counts as the colour when each of its
// channels is within `tolerance` of the colour's.
class ScreenReader {
public:
    explicit ScreenReader(const std::string& display);
    ~ScreenReader();

    struct Counts {
        long key = 0;
        long lit = 0; // anything but the black root
    };
    Counts read(QRgb key, int tolerance = 0);
    // Waits until something is drawn on the screen (the X server's damage
    // reports) or `seconds` have passed; true when something was. Reading
    // the whole screen only then, instead of every millisecond, keeps the
    // reader from taking the memory bandwidth and the server's time that the
    // program being measured needs. Without the damage extension: 1 ms.
    bool waitForChange(double seconds);
    // The screen as last read.
    QImage lastScreen() const;

private:
    // The X11 side, out of this header: Xlib's macros clash with Qt's names.
    struct Connection;
    std::unique_ptr<Connection> x_;
};

} // namespace quibbet::bench
