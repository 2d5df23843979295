#pragma once

#include "telemetry/telemetry_record.h"
#include "telemetry/telemetry_sink.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quibbet {

class DeferredTelemetryOperation;

using TelemetryRecordHandler = std::function<void(const TelemetryRecord&)>;

// Times one piece of work. It may be begun on one thread and ended on another;
// concurrent ends race safely and exactly one of them produces the record.
// Dropping an operation that was never ended delivers nothing.
class TelemetryOperation {
public:
    // `startedAt` and `startedUptime` default to now. With a sink, a span is opened
    // at once, under the parent operation's span when it has one, else under
    // `parentSpan`.
    TelemetryOperation(TelemetryEvent event, TelemetryAttributes attributes,
                       std::shared_ptr<TelemetrySink> sink, const TelemetryOperation* parent,
                       std::shared_ptr<TelemetrySpan> parentSpan,
                       std::optional<TelemetryTime> startedAt, std::optional<double> startedUptime,
                       TelemetryRecordHandler onEnd);

    TelemetryOperation(const TelemetryOperation&) = delete;
    TelemetryOperation& operator=(const TelemetryOperation&) = delete;

    // A child that starts now on the same sink, under this operation's span.
    std::shared_ptr<TelemetryOperation> beginChild(TelemetryEvent event,
                                                   TelemetryAttributes attributes,
                                                   TelemetryRecordHandler onEnd) const;

    // A deferred child on the same sink, under this operation's span, starting now.
    std::shared_ptr<DeferredTelemetryOperation> deferredChild(TelemetryEvent event,
                                                              TelemetryAttributes attributes,
                                                              TelemetryRecordHandler onEnd) const;

    // The first call builds the record (the given attributes win over those of the
    // beginning), ends the span with it and hands it to the end callback, on the
    // calling thread. Later calls do nothing. With `includeDuration`, "duration_ms"
    // is the measured time in milliseconds, unrounded, whatever value was given.
    void end(const TelemetryAttributes& attributes = {},
             std::optional<TelemetryFailure> failure = std::nullopt, bool includeDuration = true);

    TelemetryEvent event() const { return event_; }
    TelemetryTime startTime() const { return startTime_; }
    const std::shared_ptr<TelemetrySpan>& remoteSpan() const { return remoteSpan_; }

private:
    std::shared_ptr<TelemetrySpan> remoteSpan_;
    TelemetryEvent event_;
    TelemetryTime startTime_;
    double startUptime_;
    TelemetryAttributes initialAttributes_;
    TelemetryRecordHandler onEnd_;
    std::shared_ptr<TelemetrySink> capturedSink_;
    std::mutex lock_;
    bool finished_ = false;
};

// An operation whose span is opened only once the work is known to have
// completed, stamped with the time the work began. Never completed, it produces
// nothing at all.
class DeferredTelemetryOperation {
public:
    // `startedAt` and `startedUptime` default to now.
    DeferredTelemetryOperation(TelemetryEvent event, TelemetryAttributes attributes,
                               std::shared_ptr<TelemetrySink> sink,
                               std::shared_ptr<TelemetrySpan> parentSpan,
                               std::optional<TelemetryTime> startedAt,
                               std::optional<double> startedUptime, TelemetryRecordHandler onEnd);

    DeferredTelemetryOperation(const DeferredTelemetryOperation&) = delete;
    DeferredTelemetryOperation& operator=(const DeferredTelemetryOperation&) = delete;

    // The first call delivers a record from the start to now, without
    // "duration_ms"; later calls do nothing.
    void complete();

    TelemetryEvent event() const { return event_; }

private:
    TelemetryEvent event_;
    TelemetryAttributes attributes_;
    std::shared_ptr<TelemetrySink> sink_;
    std::shared_ptr<TelemetrySpan> parentSpan_;
    TelemetryTime startedAt_;
    double startedUptime_;
    TelemetryRecordHandler onEnd_;
    std::mutex lock_;
    bool completed_ = false;
};

} // namespace quibbet
