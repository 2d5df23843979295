// Loaded into Quibbet with LD_PRELOAD by bench_open_stall, so that the
// program measured is the one installed, unchanged: once the application
// object exists, a 1 ms timer turns on the main thread's event loop, and
// every interval between two turns longer than 2 ms is written as "start
// end" (CLOCK_MONOTONIC nanoseconds) to the file QUIBBET_EVENT_LOOP_PROBE
// names. A gap is how long the main thread could not take an event.

#include <QBasicTimer>
#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long long reportedGapNs = 2'000'000;

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

class EventLoopProbe : public QObject {
public:
    EventLoopProbe(int fd, QObject* parent) : QObject(parent), fd_(fd) {}

    void start() { timer_.start(1, Qt::PreciseTimer, this); }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != timer_.timerId()) {
            return;
        }
        const long long t = monotonicNanoseconds();
        if (last_ > 0 && t - last_ > reportedGapNs) {
            dprintf(fd_, "%lld %lld\n", last_, t);
        }
        last_ = t;
    }

private:
    int fd_;
    QBasicTimer timer_;
    long long last_ = 0;
};

void startProbe() {
    const char* path = std::getenv("QUIBBET_EVENT_LOOP_PROBE");
    if (!path || !*path) {
        return;
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    auto* probe = new EventLoopProbe(fd, QCoreApplication::instance());
    // Started from the event loop, once the application object is whole.
    QMetaObject::invokeMethod(
        probe, [probe] { probe->start(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
