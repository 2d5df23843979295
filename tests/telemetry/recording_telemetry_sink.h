/*
 * Stores the spans begun and the records received, so that tests can compare them later. Ending a
 * span writes its record both to a list for the whole sink and to the span's own list. One mutex
 * guards these writes, and the sink's getters return copies, so they can be called while other
 * threads are recording. Spans hold a plain reference to the sink, which must outlive every call
 * to end().
 */
#pragma once

#include "telemetry/telemetry_sink.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quibbet::test {

// A sink that remembers everything it was given, for checking what reached it.
class RecordingTelemetrySink : public TelemetrySink {
public:
    class Span : public TelemetrySpan {
    public:
        Span(RecordingTelemetrySink& sink, TelemetryEvent event,
             std::shared_ptr<TelemetrySpan> parent)
            : sink_(sink), event(event), parent(std::move(parent)) {}
        void end(const TelemetryRecord& record) override {
            std::lock_guard guard(sink_.mutex_);
            sink_.endedRecords_.push_back(record);
            // Repeated ends are all kept, so a test can detect a span ended twice. Tests read this
            // list without the lock, so no end() may be running then.
            ended.push_back(record);
        }

        RecordingTelemetrySink& sink_;
        const TelemetryEvent event;
        const std::shared_ptr<TelemetrySpan> parent;
        std::vector<TelemetryRecord> ended;
    };

    std::shared_ptr<TelemetrySpan> begin(TelemetryEvent event, TelemetryTime at,
                                         const std::shared_ptr<TelemetrySpan>& parent) override {
        auto span = std::make_shared<Span>(*this, event, parent);
        std::lock_guard guard(mutex_);
        // Both lists grow under the same lock, so beginTimes()[i] belongs to spans()[i].
        spans_.push_back(span);
        beginTimes_.push_back(at);
        return span;
    }

    void record(const TelemetryRecord& record) override {
        std::lock_guard guard(mutex_);
        records_.push_back(record);
    }

    // Copies the list but shares the spans in it: a span ended later shows its record through an
    // earlier copy too.
    std::vector<std::shared_ptr<Span>> spans() const {
        std::lock_guard guard(mutex_);
        return spans_;
    }
    std::vector<TelemetryTime> beginTimes() const {
        std::lock_guard guard(mutex_);
        return beginTimes_;
    }
    std::vector<TelemetryRecord> records() const {
        std::lock_guard guard(mutex_);
        return records_;
    }
    std::vector<TelemetryRecord> endedRecords() const {
        std::lock_guard guard(mutex_);
        return endedRecords_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Span>> spans_;
    std::vector<TelemetryTime> beginTimes_;
    std::vector<TelemetryRecord> records_;
    std::vector<TelemetryRecord> endedRecords_;
};

} // namespace quibbet::test
