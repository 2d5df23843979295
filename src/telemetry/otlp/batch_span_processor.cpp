#include "telemetry/otlp/batch_span_processor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quibbet::tracing {

BatchSpanProcessor::BatchSpanProcessor(std::shared_ptr<SpanExporter> exporter,
                                       BatchSpanProcessorOptions options)
    : exporter_(std::move(exporter)), options_(options) {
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
    auto nextExport = std::chrono::steady_clock::now() + options_.scheduleDelay;
    while (true) {
        workAvailable_.wait_until(lock, nextExport, [&] {
            return stopping_ || flushRequested_ > flushCompleted_ ||
                   queue_.size() >= options_.maxExportBatchSize;
        });
        if (stopping_) {
            return;
        }
        // A flush asked for while this round runs is answered by the next round,
        // so every span it waits for has been handed over by then.
        const std::uint64_t flushTicket = flushRequested_;
        exportQueued(lock);
        if (stopping_) {
            return;
        }
        if (flushTicket > flushCompleted_) {
            flushCompleted_ = flushTicket;
            flushed_.notify_all();
        }
        nextExport = std::chrono::steady_clock::now() + options_.scheduleDelay;
    }
}

// Sends the queue in batches until it is empty; the lock is released while an
// export is in progress so spans can keep arriving.
void BatchSpanProcessor::exportQueued(std::unique_lock<std::mutex>& lock) {
    while (!queue_.empty() && !stopping_) {
        const std::size_t count = std::min(queue_.size(), options_.maxExportBatchSize);
        std::vector<SpanData> batch;
        batch.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        // A failed export is dropped: telemetry is never retried.
        exporter_->exportSpans(batch, options_.exportTimeout);
        lock.lock();
    }
}

} // namespace quibbet::tracing
