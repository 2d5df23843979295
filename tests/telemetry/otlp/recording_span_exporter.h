#pragma once

#include "telemetry/otlp/span_exporter.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace quibbet::test {

// Keeps every batch it is given. While held, exports block until released
// (ignoring their time-out), standing in for a stuck network.
class RecordingSpanExporter final : public tracing::SpanExporter {
public:
    tracing::ExportResult exportSpans(const std::vector<tracing::SpanData>& batch,
                                      std::chrono::milliseconds) override {
        if (duringExport_) {
            duringExport_();
        }
        std::unique_lock lock(mutex_);
        ++exportsStarted_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        batches_.push_back(batch);
        changed_.notify_all();
        return tracing::ExportResult::success;
    }
    bool forceFlush(std::chrono::milliseconds) override {
        std::lock_guard lock(mutex_);
        ++flushes_;
        return true;
    }
    void shutdown() override {
        std::lock_guard lock(mutex_);
        ++shutdowns_;
    }

    // Runs at the start of every export, on the exporting thread; set it before
    // the first export.
    void setDuringExport(std::function<void()> work) { duringExport_ = std::move(work); }

    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    bool waitForExportsStarted(int count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return exportsStarted_ >= count; });
    }
    bool waitForSpans(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return spanCountLocked() >= count; });
    }

    std::vector<std::vector<tracing::SpanData>> batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    std::vector<std::size_t> batchSizes() {
        std::vector<std::size_t> sizes;
        for (const auto& batch : batches()) {
            sizes.push_back(batch.size());
        }
        return sizes;
    }
    std::vector<tracing::SpanData> spans() {
        std::vector<tracing::SpanData> all;
        for (const auto& batch : batches()) {
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }
    int flushes() {
        std::lock_guard lock(mutex_);
        return flushes_;
    }
    int shutdowns() {
        std::lock_guard lock(mutex_);
        return shutdowns_;
    }

private:
    std::size_t spanCountLocked() const {
        std::size_t count = 0;
        for (const auto& batch : batches_) {
            count += batch.size();
        }
        return count;
    }

    std::function<void()> duringExport_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<tracing::SpanData>> batches_;
    int exportsStarted_ = 0;
    int flushes_ = 0;
    int shutdowns_ = 0;
    bool held_ = false;
};

} // namespace quibbet::test
