#pragma once

#include "telemetry/otlp/consent_exporter.h"
#include "telemetry/otlp/recording_span.h"
#include "telemetry/telemetry_sink.h"

#include <memory>
#include <mutex>

namespace quibbet {

// The span handed to a telemetry operation by the remote sink. Its end turns
// the operation's record into the trace span's attributes, status and end time,
// but only while consent holds: lock order is this span, then the gate.
class OpenTelemetrySpan final : public TelemetrySpan {
public:
    OpenTelemetrySpan(std::shared_ptr<tracing::RecordingSpan> span,
                      std::shared_ptr<ConsentExporter> consent);

    // The first end counts; later ones do nothing. After consent is withdrawn
    // the trace span is never ended, so it is never exported.
    void end(const TelemetryRecord& record) override;

    const tracing::SpanContext& context() const { return span_->context(); }

private:
    const std::shared_ptr<tracing::RecordingSpan> span_;
    const std::shared_ptr<ConsentExporter> consent_;
    std::mutex lock_;
    bool ended_ = false;
};

// Handed out once the remote sink is closing: nothing it is given goes anywhere.
class DiscardedTelemetrySpan final : public TelemetrySpan {
public:
    void end(const TelemetryRecord&) override {}
};

} // namespace quibbet
