#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quibbet {

// Runs the slow half of opening an image (reading and decoding the file) on
// a worker thread, one open being current at a time, and brings its outcome
// back to the main thread. Starting another open or cancelling makes the
// running one stale: its work still runs to its end (a decoder cannot stop
// halfway), but its outcome is then told that it no longer counts. Work that
// waits on others (the clipboard's owner) watches its flag and stops early.
class ImageOpening : public QObject {
    Q_OBJECT

public:
    // What the main thread does with a finished open; `current` is false
    // when another open replaced it or it was cancelled.
    using Finish = std::function<void(bool current)>;
    // The worker's part; it must not touch main-thread objects. `stale`
    // becomes true once the open no longer counts.
    using Work = std::function<Finish(const std::atomic<bool>& stale)>;

    explicit ImageOpening(QObject* parent = nullptr);
    // Waits for the work still running: it may use services that the owner
    // frees after it.
    ~ImageOpening() override;

    void start(Work work);
    // The running open no longer counts; nothing when none runs.
    void cancel();
    // An open was started and has neither finished nor been replaced or cancelled.
    bool isRunning() const { return running_; }
    // Waits for every worker and delivers what they finished, so that a
    // test or benchmark sees the state a later event would have brought.
    void settle();

Q_SIGNALS:
    void runningChanged();

private:
    void setRunning(bool running);
    // Raises the running work's flag.
    void markStale();

    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> stale_;
    std::uint64_t generation_ = 0;
    bool running_ = false;
};

} // namespace quibbet
