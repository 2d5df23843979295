#pragma once

#include "telemetry/otlp/span_exporter.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quibbet::tracing {

struct BatchSpanProcessorOptions {
    // How long a span may wait in the queue before the worker sends it. Before
    // that only full batches go out, so a steady stream of spans is sent in
    // few large requests rather than many small ones.
    std::chrono::milliseconds scheduleDelay{2000};
    // How long the worker waits for one export before moving on.
    std::chrono::milliseconds exportTimeout{1000};
    std::size_t maxQueueSize = 1024;
    std::size_t maxExportBatchSize = 128;
    // Told the total of spans dropped so far, on the worker, at the start of
    // every round and before every export once any span was dropped; it
    // decides whether to say so.
    std::function<void(std::uint64_t droppedTotal)> droppedSpansObserver;
};

// Collects ended spans and exports them in batches from its own worker thread,
// so ending a span never waits for the network. When the queue is full the
// newest span is dropped and counted: telemetry must never hold up the caller.
class BatchSpanProcessor {
public:
    BatchSpanProcessor(std::shared_ptr<SpanExporter> exporter,
                       BatchSpanProcessorOptions options = {});
    ~BatchSpanProcessor();

    BatchSpanProcessor(const BatchSpanProcessor&) = delete;
    BatchSpanProcessor& operator=(const BatchSpanProcessor&) = delete;

    // Queues an ended span; after shutdown it is dropped.
    void onEnd(SpanData span);

    // Exports every span queued before the call (full batch or not); false when that did not finish
    // within `timeout` (the export then goes on in the background).
    bool forceFlush(std::chrono::milliseconds timeout);

    // Stops the worker after the export in progress, if any, drops what is still
    // queued and shuts the exporter down. Callers that want the queue delivered
    // flush first. Later calls do nothing.
    void shutdown();

    // Spans dropped because the queue was full.
    std::uint64_t droppedSpanCount() const;

private:
    void run();
    void exportQueued(std::unique_lock<std::mutex>& lock, std::size_t owed);
    void tellDropped(std::unique_lock<std::mutex>& lock);

    const std::shared_ptr<SpanExporter> exporter_;
    const BatchSpanProcessorOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable flushed_;
    std::deque<SpanData> queue_;
    std::uint64_t dropped_ = 0;
    std::uint64_t flushRequested_ = 0;
    std::uint64_t flushCompleted_ = 0;
    bool stopping_ = false;
    bool shutDown_ = false;

    std::mutex shutdownMutex_;
    std::thread worker_;
};

} // namespace quibbet::tracing
