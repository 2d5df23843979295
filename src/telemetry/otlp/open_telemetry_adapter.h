#pragma once

#include "telemetry/otlp/consent_exporter.h"
#include "telemetry/otlp/remote_telemetry.h"
#include "telemetry/otlp/telemetry_configuration.h"
#include "telemetry/otlp/telemetry_resource.h"
#include "telemetry/otlp/tracer_provider.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quibbet {

namespace tracing {
class OtlpGrpcExporter;
}

// The remote telemetry sink: each operation becomes one trace span sent over
// OTLP/gRPC to the configured collector, and only while the user's consent
// holds. Made with `configured`; lives in a shared_ptr because shutdown work
// keeps it alive on background threads until it is done.
class OpenTelemetryAdapter final : public RemoteTelemetry,
                                   public std::enable_shared_from_this<OpenTelemetryAdapter> {
    struct PassKey {};

public:
    // Null when the settings switch export off, or are invalid (then the
    // error line is written once through services.logError). Never throws.
    static std::shared_ptr<OpenTelemetryAdapter> configured(const TelemetrySettings& environment,
                                                            const ApplicationBundle& bundle,
                                                            bool isGallery,
                                                            OpenTelemetryAdapterServices services);

    OpenTelemetryAdapter(PassKey, const TelemetryConfiguration& configuration,
                         const ApplicationBundle& bundle, OpenTelemetryAdapterServices services);
    ~OpenTelemetryAdapter() override;

    OpenTelemetryAdapter(const OpenTelemetryAdapter&) = delete;
    OpenTelemetryAdapter& operator=(const OpenTelemetryAdapter&) = delete;

    // Starts a span named after the event. The parent counts only when it is a
    // span of this kind; no ambient context is ever used. Once closing, returns
    // a span whose end does nothing.
    std::shared_ptr<TelemetrySpan> begin(TelemetryEvent event, TelemetryTime at,
                                         const std::shared_ptr<TelemetrySpan>& parent) override;
    void record(const TelemetryRecord& record) override;

    void discardAndShutdown() override;
    void shutdown(std::function<void()> completion) override;

private:
    void closeTransport(bool cancelCalls);

    const std::shared_ptr<tracing::OtlpGrpcExporter> exporter_;
    const std::shared_ptr<ConsentExporter> consentExporter_;
    const std::unique_ptr<tracing::TracerProvider> provider_;
    const tracing::Tracer tracer_;
    const MainThreadScheduler mainThread_;

    std::mutex lock_;
    bool closing_ = false;
    bool transportClosed_ = false;
};

// OpenTelemetryAdapter::configured as a RemoteTelemetryFactory: what the
// telemetry module hands the application, and what tests link directly.
std::shared_ptr<RemoteTelemetry> makeOpenTelemetryAdapter(const TelemetrySettings& environment,
                                                          const ApplicationBundle& bundle,
                                                          bool isGallery,
                                                          OpenTelemetryAdapterServices services);

} // namespace quibbet
