#pragma once

#include "telemetry/otlp/telemetry_configuration.h"
#include "telemetry/telemetry_sink.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What the application sees of remote telemetry: a sink it can switch off
// and shut down, made by a factory. The exporter behind it (gRPC, protobuf,
// TLS) is a module of its own that the application loads only when sharing
// is on and a collector is configured; nothing here links it.
namespace quibbet {

// Runs `task` on the application's main thread once `delay` has passed (zero:
// as soon as possible). The application posts to its event loop.
using MainThreadScheduler =
    std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

// Writes one line to the system log under `category` (at the level its use names).
using TelemetryLog = std::function<void(std::string_view category, std::string_view message)>;

inline constexpr std::string_view telemetryLogCategory = "com.quibbet.annotation.telemetry";
inline constexpr std::string_view invalidTelemetryConfigurationMessage =
    "Remote telemetry configuration is invalid; export disabled for this launch.";

// What the remote sink needs from the application around it.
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

// What the application tells about itself; absent values are sent as "unknown".
struct ApplicationBundle {
    std::optional<std::string> shortVersion;
    std::optional<std::string> buildVersion;
};

// A sink that sends what it is given off the machine.
class RemoteTelemetry : public TelemetrySink {
public:
    // Consent withdrawn: from now on nothing leaves the machine, neither spans
    // already queued nor spans ended later; calls in flight are cancelled.
    virtual void discardAndShutdown() = 0;

    // Flushes what is queued (for at most a second) and closes. `completion`
    // runs exactly once on the main thread, at the latest about two seconds
    // from now. Does nothing when the sink is already closing.
    virtual void shutdown(std::function<void()> completion) = 0;
};

// Makes the remote sink: null when the settings switch export off, or are
// invalid (then the error line is written once through services.logError).
// Never throws.
using RemoteTelemetryFactory = std::shared_ptr<RemoteTelemetry>(
    const TelemetrySettings& environment, const ApplicationBundle& bundle, bool isGallery,
    OpenTelemetryAdapterServices services);

} // namespace quibbet
