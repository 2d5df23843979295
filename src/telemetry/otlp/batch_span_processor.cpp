#include "telemetry/otlp/batch_span_processor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quibbet::tracing {

namespace {

BatchSpanProcessorOptions usable(BatchSpanProcessorOptions options) {
    // An empty batch could never be sent, and would leave the worker spinning.
    options.maxExportBatchSize = std::max<std::size_t>(options.maxExportBatchSize, 1);
    return options;
}

} // namespace

BatchSpanProcessor::BatchSpanProcessor(std::shared_ptr<SpanExporter> exporter,
                                       BatchSpanProcessorOptions options)
    : exporter_(std::move(exporter)), options_(usable(std::move(options))) {
    worker_ = std::thread([this] { run(); });
}

BatchSpanProcessor::~BatchSpanProcessor() {
    shutdown();
}

void BatchSpanProcessor::onEnd(SpanData span) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    if (queue_.size() >= options_.maxQueueSize) {
        ++dropped_;
        return;
    }
    queue_.push_back(std::move(span));
    if (queue_.size() >= options_.maxExportBatchSize) {
        workAvailable_.notify_one();
    }
}

bool BatchSpanProcessor::forceFlush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
        return queue_.empty();
    }
    const std::uint64_t ticket = ++flushRequested_;
    workAvailable_.notify_one();
    return flushed_.wait_for(lock, timeout, [&] {
        return flushCompleted_ >= ticket || stopping_;
    }) && flushCompleted_ >= ticket;
}

void BatchSpanProcessor::shutdown() {
    std::lock_guard shutdownLock(shutdownMutex_);
    if (shutDown_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    workAvailable_.notify_one();
    flushed_.notify_all();
    worker_.join();
    exporter_->shutdown();
    shutDown_ = true;
}

std::uint64_t BatchSpanProcessor::droppedSpanCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void BatchSpanProcessor::run() {
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + options_.scheduleDelay;
    while (true) {
        workAvailable_.wait_until(lock, deadline, [&] {
            return stopping_ || flushRequested_ > flushCompleted_ ||
                   queue_.size() >= options_.maxExportBatchSize;
        });
        if (stopping_) {
            return;
        }
        // A flush asked for while this round runs is answered by the next round,
        // so every span it waits for has been handed over by then.
        const std::uint64_t flushTicket = flushRequested_;
        const bool flushing = flushTicket > flushCompleted_;
        const bool delayPassed = std::chrono::steady_clock::now() >= deadline;
        // Until the delay has passed, a full batch is all there is to send. After
        // it (or for a flush) what is queued now goes out too, but not what keeps
        // arriving meanwhile: that waits for its own full batch or delay.
        exportQueued(lock, flushing || delayPassed ? queue_.size() : 0);
        if (stopping_) {
            return;
        }
        if (flushing) {
            flushCompleted_ = flushTicket;
            flushed_.notify_all();
        }
        if (flushing || delayPassed) {
            deadline = std::chrono::steady_clock::now() + options_.scheduleDelay;
        }
    }
}

// With `owed` spans to send, sends them (the last batch filled up with newer
// spans when there are any) and returns. Without, sends full batches while
// there are any and no flush is waiting. The lock is released while an export
// is in progress so spans can keep arriving.
void BatchSpanProcessor::exportQueued(std::unique_lock<std::mutex>& lock, std::size_t owed) {
    const std::size_t fullBatch = options_.maxExportBatchSize;
    const bool settling = owed > 0;
    while (!stopping_) {
        // Under overload this loop may run for a long time; drops are told
        // between its exports rather than only once it is over.
        tellDropped(lock);
        if (stopping_ || (settling ? owed == 0 : flushRequested_ > flushCompleted_)) {
            return;
        }
        const std::size_t count = std::min(queue_.size(), fullBatch);
        if (count == 0 || (count < fullBatch && owed == 0)) {
            return;
        }
        std::vector<SpanData> batch;
        batch.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        owed -= std::min(owed, count);
        lock.unlock();
        // A failed export is dropped: telemetry is never retried.
        exporter_->exportSpans(batch, options_.exportTimeout);
        lock.lock();
    }
}

void BatchSpanProcessor::tellDropped(std::unique_lock<std::mutex>& lock) {
    if (dropped_ == 0 || !options_.droppedSpansObserver) {
        return;
    }
    const std::uint64_t total = dropped_;
    lock.unlock();
    options_.droppedSpansObserver(total);
    lock.lock();
}

} // namespace quibbet::tracing
