#pragma once

#include "telemetry/otlp/span_data.h"

#include <memory>
#include <mutex>
#include <string>

namespace quibbet::tracing {

class BatchSpanProcessor;

// A started span that collects attributes and a status until it ends; ending
// hands its data to the processor once. Safe to use from several threads.
class RecordingSpan {
public:
    RecordingSpan(SpanData data, std::shared_ptr<BatchSpanProcessor> processor);

    RecordingSpan(const RecordingSpan&) = delete;
    RecordingSpan& operator=(const RecordingSpan&) = delete;

    const SpanContext& context() const { return context_; }

    // Replaces the value of a key already set. Ignored once the span has ended.
    void setAttribute(std::string key, AttributeValue value);
    void setStatus(StatusCode code, std::string description = {});

    // The first call ends the span at `endTime` (never before its start) and
    // queues it for export; later calls do nothing.
    void end(SpanTime endTime);

private:
    const SpanContext context_;
    const std::shared_ptr<BatchSpanProcessor> processor_;
    std::mutex mutex_;
    SpanData data_;
    bool ended_ = false;
};

} // namespace quibbet::tracing
