#pragma once

#include "telemetry/otlp/span_data.h"

#include <chrono>
#include <vector>

namespace quibbet::tracing {

enum class ExportResult { success, failure };

// Sends finished spans somewhere. The batch processor calls it from its worker;
// implementations must also accept calls from other threads (flush, shutdown).
class SpanExporter {
public:
    virtual ~SpanExporter() = default;

    // Sends one batch, giving up waiting after `timeout`. Failures are final:
    // telemetry is never retried.
    virtual ExportResult exportSpans(const std::vector<SpanData>& batch,
                                     std::chrono::milliseconds timeout) = 0;

    // Delivers anything the exporter itself still holds.
    virtual bool forceFlush(std::chrono::milliseconds timeout) = 0;

    // After this every export fails without sending.
    virtual void shutdown() = 0;
};

} // namespace quibbet::tracing
