#pragma once

#include "telemetry/otlp/consent_exporter.h"
#include "telemetry/otlp/telemetry_configuration.h"
#include "telemetry/otlp/telemetry_resource.h"
#include "telemetry/otlp/tracer_provider.h"
#include "telemetry/telemetry_sink.h"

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

// Runs `task` on the application's main thread once `delay` has passed (zero:
// as soon as possible). The application posts to its event loop.
using MainThreadScheduler =
    std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

// Writes one line to the system log under `category` (at the level its use names).
using TelemetryLog = std::function<void(std::string_view category, std::string_view message)>;

inline constexpr std::string_view telemetryLogCategory = "com.quibbet.annotation.telemetry";
inline constexpr std::string_view invalidTelemetryConfigurationMessage =
    "Remote telemetry configuration is invalid; export disabled for this launch.";

// What the adapter needs from the application around it.
struct OpenTelemetryAdapterServices {
    MainThreadScheduler mainThread;
    TelemetryLog logError;
    // PEM roots that replace the system trust store; empty in the application,
    // set by tests that make their own certificates.
    std::string trustedRootCertificates;
    // Warnings: spans dropped because the export queue was full (the count,
    // at most once a minute).
    TelemetryLog logWarning;
};

// The remote telemetry sink: each operation becomes one trace span sent over
// OTLP/gRPC to the configured collector, and only while the user's consent
// holds. Made with `configured`; lives in a shared_ptr because shutdown work
// keeps it alive on background threads until it is done.
class OpenTelemetryAdapter final : public TelemetrySink,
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

    // Consent withdrawn: from now on nothing leaves the machine, neither spans
    // already queued nor spans ended later; calls in flight are cancelled.
    void discardAndShutdown();

    // Flushes what is queued (for at most a second) and closes. `completion`
    // runs exactly once on the main thread, at the latest about two seconds
    // from now. Does nothing when the adapter is already closing.
    void shutdown(std::function<void()> completion);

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

} // namespace quibbet
