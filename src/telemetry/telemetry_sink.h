#pragma once

#include "telemetry/telemetry_clock.h"
#include "telemetry/telemetry_event.h"
#include "telemetry/telemetry_record.h"

#include <memory>

namespace quibbet {

// A measurement in progress on a sink. Implementations must accept `end` from any
// thread.
class TelemetrySpan {
public:
    virtual ~TelemetrySpan() = default;

    // Finishes the span with the record of the operation that opened it.
    virtual void end(const TelemetryRecord& record) = 0;
};

// Where finished measurements go (the remote exporter, for one). Implementations
// must accept calls from any thread.
class TelemetrySink {
public:
    virtual ~TelemetrySink() = default;

    // Opens a span for `event` starting at `at`, under `parent` when given.
    virtual std::shared_ptr<TelemetrySpan> begin(TelemetryEvent event, TelemetryTime at,
                                                 const std::shared_ptr<TelemetrySpan>& parent) = 0;

    // Takes a finished record that had no span of its own.
    virtual void record(const TelemetryRecord& record) = 0;
};

} // namespace quibbet
