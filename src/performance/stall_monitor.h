#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace quibbet {

// Watches the main thread for stalls: a timer on the main thread fires every
// 250 ms, and when the time since the previous check reaches 500 ms the event
// loop was held up; the whole gap is reported, the normal 250 ms included.
class StallMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr int intervalMilliseconds = 250;
    static constexpr double stallMilliseconds = 500.0;

    // `uptime` gives seconds on the monotonic clock; the first gap is measured
    // from `lastCheck`. `onStall` gets the gap in milliseconds.
    StallMonitor(std::function<double()> uptime, double lastCheck,
                 std::function<void(double)> onStall, QObject* parent = nullptr);

    void start();

    // One tick of the timer; public so that a test can drive it with its own
    // clock.
    void check();

private:
    std::function<double()> uptime_;
    double lastCheck_;
    std::function<void(double)> onStall_;
    QTimer timer_;
};

} // namespace quibbet
