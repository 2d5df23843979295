/*
 * Collects a span's attributes and status under one mutex until end takes the data and passes it
 * to the processor. The setters and end test the same ended flag, so nothing reads or changes the
 * data once it has been moved out.
 */
#include "telemetry/otlp/recording_span.h"

#include "telemetry/otlp/batch_span_processor.h"

#include <algorithm>
#include <utility>

namespace quibbet::tracing {

// The context is copied before the data is moved, so it stays readable without the lock, even
// after the span has ended.
RecordingSpan::RecordingSpan(SpanData data, std::shared_ptr<BatchSpanProcessor> processor)
    : context_(data.context), processor_(std::move(processor)), data_(std::move(data)) {}

void RecordingSpan::setAttribute(std::string key, AttributeValue value) {
    std::lock_guard lock(mutex_);
    if (ended_) {
        return;
    }
    auto& attributes = data_.attributes;
    const auto existing = std::find_if(attributes.begin(), attributes.end(),
                                       [&](const Attribute& a) { return a.key == key; });
    if (existing != attributes.end()) {
        existing->value = std::move(value);
    } else {
        attributes.push_back({std::move(key), std::move(value)});
    }
}

void RecordingSpan::setStatus(StatusCode code, std::string description) {
    std::lock_guard lock(mutex_);
    if (ended_) {
        return;
    }
    data_.status = {code, code == StatusCode::error ? std::move(description) : std::string()};
}

void RecordingSpan::end(SpanTime endTime) {
    SpanData finished;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        ended_ = true;
        data_.endTime = std::max(endTime, data_.startTime);
        finished = std::move(data_);
    }
    // Runs after the lock is released, so this span's mutex is not held while the processor works.
    processor_->onEnd(std::move(finished));
}

} // namespace quibbet::tracing
