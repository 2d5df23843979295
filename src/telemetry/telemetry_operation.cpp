/*
 * Measures work from construction to a single effective end, then passes one record to the sink's
 * span and to the end callback. A direct operation opens its span while being constructed; a
 * deferred one only stores its inputs and, on completion, builds a short-lived direct operation
 * that opens and ends the span back to back. In both, a mutex-guarded flag picks the one call that
 * delivers.
 */
#include "telemetry/telemetry_operation.h"

#include <algorithm>
#include <utility>

namespace quibbet {

// The wall-clock start dates the record and the monotonic start measures it. A caller backdating
// an operation should supply both, since each falls back to now separately.
TelemetryOperation::TelemetryOperation(TelemetryEvent event, TelemetryAttributes attributes,
                                       std::shared_ptr<TelemetrySink> sink,
                                       const TelemetryOperation* parent,
                                       std::shared_ptr<TelemetrySpan> parentSpan,
                                       std::optional<TelemetryTime> startedAt,
                                       std::optional<double> startedUptime,
                                       TelemetryRecordHandler onEnd)
    : event_(event), startTime_(startedAt.value_or(TelemetryClock::now())),
      startUptime_(startedUptime ? *startedUptime : telemetryUptime()),
      initialAttributes_(std::move(attributes)), onEnd_(std::move(onEnd)),
      capturedSink_(std::move(sink)) {
    // Without a sink there is no span, but ending still builds the record and runs the callback.
    if (capturedSink_) {
        // `parent` is read only here and not stored, so it need not outlive this constructor.
        if (parent && parent->remoteSpan_) {
            parentSpan = parent->remoteSpan_;
        }
        remoteSpan_ = capturedSink_->begin(event_, startTime_, parentSpan);
    }
}

std::shared_ptr<TelemetryOperation>
TelemetryOperation::beginChild(TelemetryEvent event, TelemetryAttributes attributes,
                               TelemetryRecordHandler onEnd) const {
    return std::make_shared<TelemetryOperation>(event, std::move(attributes), capturedSink_, this,
                                                nullptr, std::nullopt, std::nullopt,
                                                std::move(onEnd));
}

// Hands over the span itself, not this operation, so the deferred child can complete after its
// parent is gone.
std::shared_ptr<DeferredTelemetryOperation>
TelemetryOperation::deferredChild(TelemetryEvent event, TelemetryAttributes attributes,
                                  TelemetryRecordHandler onEnd) const {
    return std::make_shared<DeferredTelemetryOperation>(event, std::move(attributes), capturedSink_,
                                                        remoteSpan_, std::nullopt, std::nullopt,
                                                        std::move(onEnd));
}

void TelemetryOperation::end(const TelemetryAttributes& attributes,
                             std::optional<TelemetryFailure> failure, bool includeDuration) {
    {
        std::lock_guard guard(lock_);
        if (finished_) {
            return;
        }
        finished_ = true;
    }
    // Only the one caller that set `finished_` gets here, so the rest needs no lock
    // and the span and callback may take their time.
    const double elapsed = std::max(telemetryUptime() - startUptime_, 0.0);
    TelemetryAttributes merged = mergedAttributes(initialAttributes_, attributes);
    // Replaces a duration passed by the caller: 0.25 s elapsed is stored as 250.0.
    if (includeDuration) {
        merged.insert_or_assign(TelemetryAttribute::duration,
                                TelemetryValue::real(elapsed * 1000.0));
    }
    // The end is start plus monotonic time, not a second wall-clock reading, so a clock change
    // midway can't alter the interval.
    const TelemetryRecord record(event_, startTime_, startTime_ + telemetrySeconds(elapsed),
                                 std::move(merged), failure);
    if (remoteSpan_) {
        remoteSpan_->end(record);
    }
    // Calling an empty std::function would throw, so the callback is optional only through this
    // check.
    if (onEnd_) {
        onEnd_(record);
    }
}

DeferredTelemetryOperation::DeferredTelemetryOperation(
    TelemetryEvent event, TelemetryAttributes attributes, std::shared_ptr<TelemetrySink> sink,
    std::shared_ptr<TelemetrySpan> parentSpan, std::optional<TelemetryTime> startedAt,
    std::optional<double> startedUptime, TelemetryRecordHandler onEnd)
    : event_(event), attributes_(std::move(attributes)), sink_(std::move(sink)),
      parentSpan_(std::move(parentSpan)), startedAt_(startedAt.value_or(TelemetryClock::now())),
      startedUptime_(startedUptime ? *startedUptime : telemetryUptime()), onEnd_(std::move(onEnd)) {
}

void DeferredTelemetryOperation::complete() {
    {
        std::lock_guard guard(lock_);
        if (completed_) {
            return;
        }
        completed_ = true;
    }
    // With a null parent operation, the stored parent span is the one used.
    TelemetryOperation operation(event_, attributes_, sink_, nullptr, parentSpan_, startedAt_,
                                 startedUptime_, onEnd_);
    operation.end({}, std::nullopt, false);
}

} // namespace quibbet
