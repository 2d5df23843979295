#pragma once

#include "telemetry/otlp/span_exporter.h"

#include <functional>
#include <memory>
#include <mutex>

namespace quibbet {

// The consent gate between the batch processor and the network exporter. Once
// consent is withdrawn it stays closed: batches are accepted and dropped, and
// spans ending afterwards never reach the processor (see OpenTelemetrySpan).
class ConsentExporter final : public tracing::SpanExporter {
public:
    explicit ConsentExporter(std::shared_ptr<tracing::SpanExporter> wrapped);

    // Reports success without sending anything once the gate is closed.
    tracing::ExportResult exportSpans(const std::vector<tracing::SpanData>& batch,
                                      std::chrono::milliseconds timeout) override;
    bool forceFlush(std::chrono::milliseconds timeout) override;
    // Always forwarded, so the exporter releases what it holds either way.
    void shutdown() override;

    // Runs `work` while holding the gate's lock, only when consent is still
    // active; returns whether it ran. Closing the gate waits for work in
    // progress, so nothing started under consent finishes after it is gone.
    bool runIfActive(const std::function<void()>& work);

    // Closes the gate for good.
    void withdraw();

    bool isActive() const;

private:
    const std::shared_ptr<tracing::SpanExporter> wrapped_;
    // Recursive because work run under it may end up back in the gate.
    mutable std::recursive_mutex lock_;
    bool active_ = true;
};

} // namespace quibbet
