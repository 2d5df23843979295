/*
 * A repeating timer drives check(), which measures the time since the previous check with the
 * injected clock and hands long gaps to the callback. Nothing fires until start() is called.
 */
#include "performance/stall_monitor.h"

#include <utility>

namespace quibbet {

StallMonitor::StallMonitor(std::function<double()> uptime, double lastCheck,
                           std::function<void(double)> onStall, QObject* parent)
    : QObject(parent), uptime_(std::move(uptime)), lastCheck_(lastCheck),
      onStall_(std::move(onStall)) {
    timer_.setInterval(intervalMilliseconds);
    // A little lateness is fine; a coarse timer lets the system batch wake-ups.
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &StallMonitor::check);
}

void StallMonitor::start() {
    timer_.start();
}

void StallMonitor::check() {
    const double now = uptime_();
    const double gapMilliseconds = (now - lastCheck_) * 1000.0;
    // Updated before the callback runs, so time spent inside onStall_ counts towards the next gap.
    lastCheck_ = now;
    if (gapMilliseconds >= stallMilliseconds) {
        onStall_(gapMilliseconds);
    }
}

} // namespace quibbet
