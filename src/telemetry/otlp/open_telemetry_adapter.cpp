/*
 * Builds the remote telemetry sink from settings and controls how it starts and stops. Spans made
 * by `begin` pass, once ended, through the provider's batching and then the consent gate to the
 * gRPC exporter, which the adapter also holds directly so it can cut the transport itself.
 * `closing_` makes `begin` hand out inert spans and lets only one shutdown path tear the provider
 * down. Network waits during shutdown happen on detached threads that hold a `shared_ptr` to the
 * adapter.
 */
#include "telemetry/otlp/open_telemetry_adapter.h"

#include "telemetry/otlp/completion_once.h"
#include "telemetry/otlp/dropped_span_warning.h"
#include "telemetry/otlp/open_telemetry_span.h"
#include "telemetry/otlp/otlp_grpc_exporter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

// Longer than the 1s `exportTimeout` below on purpose: the batch worker stops waiting for an
// answer after 1s, while the call itself stays pending and can still land until 10s after it was
// prepared.
constexpr auto exportCallDeadline = 10s;
constexpr auto flushTimeout = 1s;
constexpr auto shutdownFallback = 2s;

tracing::BatchSpanProcessorOptions batchOptions(TelemetryLog logWarning) {
    tracing::BatchSpanProcessorOptions options;
    options.scheduleDelay = 2s;
    options.exportTimeout = 1s;
    // 1024 queued spans make 8 full batches of 128. With a collector that never answers, each
    // batch holds the worker for 1s, so draining a full queue takes about 8s, far beyond
    // `flushTimeout`.
    options.maxQueueSize = 1024;
    options.maxExportBatchSize = 128;
    if (logWarning) {
        // Shared because `std::function` needs a copyable target and `DroppedSpanWarning` holds a
        // mutex. Without a `logWarning` the observer stays empty and drops are only counted.
        auto warning = std::make_shared<DroppedSpanWarning>(
            [logWarning = std::move(logWarning)](std::string_view message) {
                logWarning(telemetryLogCategory, message);
            });
        options.droppedSpansObserver = [warning](std::uint64_t total) { warning->update(total); };
    }
    return options;
}

std::shared_ptr<tracing::OtlpGrpcExporter> makeExporter(const TelemetryConfiguration& configuration,
                                                        std::string trustedRootCertificates) {
    tracing::OtlpGrpcExporterOptions options;
    options.host = configuration.host;
    options.port = configuration.port;
    options.usesTLS = configuration.usesTLS;
    options.headers = configuration.headers;
    options.callDeadline = exportCallDeadline;
    options.trustedRootCertificates = std::move(trustedRootCertificates);
    return std::make_shared<tracing::OtlpGrpcExporter>(std::move(options));
}

// Shutdown work runs on a thread of its own at a lowered priority, so neither
// the caller nor the application's interactive threads wait for the network.
void runInBackground(std::function<void()> work) {
    std::thread([work = std::move(work)] {
        // Must run inside the new thread: on Linux, `PRIO_PROCESS` with a thread id changes the
        // nice value of that thread alone.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        work();
    }).detach();
}

} // namespace

std::shared_ptr<OpenTelemetryAdapter>
OpenTelemetryAdapter::configured(const TelemetrySettings& environment,
                                 const ApplicationBundle& bundle, bool isGallery,
                                 OpenTelemetryAdapterServices services) {
    std::optional<TelemetryConfiguration> configuration;
    try {
        configuration = TelemetryConfiguration::read(environment, isGallery);
    } catch (const TelemetryConfiguration::ConfigurationError&) {
        // Only the fixed message is logged; the exception's own text is not passed on.
        if (services.logError) {
            services.logError(telemetryLogCategory, invalidTelemetryConfigurationMessage);
        }
        return nullptr;
    }
    if (!configuration) {
        return nullptr;
    }
    // `make_shared` needs a public constructor, and the private `PassKey` type points other code
    // to `configured`. Shared ownership is required, since both shutdown paths call
    // `shared_from_this`.
    return std::make_shared<OpenTelemetryAdapter>(PassKey{}, *configuration, bundle,
                                                  std::move(services));
}

std::shared_ptr<RemoteTelemetry> makeOpenTelemetryAdapter(const TelemetrySettings& environment,
                                                          const ApplicationBundle& bundle,
                                                          bool isGallery,
                                                          OpenTelemetryAdapterServices services) {
    return OpenTelemetryAdapter::configured(environment, bundle, isGallery, std::move(services));
}

// Members are initialised in declaration order, which this relies on: the gate wraps `exporter_`,
// the provider takes the gate, and the tracer comes from the provider.
OpenTelemetryAdapter::OpenTelemetryAdapter(PassKey, const TelemetryConfiguration& configuration,
                                           const ApplicationBundle& bundle,
                                           OpenTelemetryAdapterServices services)
    : exporter_(makeExporter(configuration, std::move(services.trustedRootCertificates))),
      consentExporter_(std::make_shared<ConsentExporter>(exporter_)),
      provider_(
          std::make_unique<tracing::TracerProvider>(makeTelemetryResource(bundle), consentExporter_,
                                                    batchOptions(std::move(services.logWarning)))),
      tracer_(provider_->tracer("com.quibbet.annotation", "1")),
      mainThread_(std::move(services.mainThread)) {}

OpenTelemetryAdapter::~OpenTelemetryAdapter() = default;

std::shared_ptr<TelemetrySpan>
OpenTelemetryAdapter::begin(TelemetryEvent event, TelemetryTime at,
                            const std::shared_ptr<TelemetrySpan>& parent) {
    {
        std::lock_guard lock(lock_);
        if (closing_) {
            return std::make_shared<DiscardedTelemetrySpan>();
        }
    }
    std::optional<tracing::SpanContext> parentContext;
    // The cast gives null for a null parent and for a `DiscardedTelemetrySpan`, so in both cases
    // the new span gets no parent.
    if (const auto* parentSpan = dynamic_cast<const OpenTelemetrySpan*>(parent.get())) {
        parentContext = parentSpan->context();
    }
    auto span = tracer_.spanBuilder(std::string(rawValue(event)))
                    .setStartTime(at)
                    .setKind(tracing::SpanKind::internal)
                    .setParent(parentContext)
                    .startSpan();
    return std::make_shared<OpenTelemetrySpan>(std::move(span), consentExporter_);
}

void OpenTelemetryAdapter::record(const TelemetryRecord& record) {
    begin(record.event(), record.startTime(), nullptr)->end(record);
}

void OpenTelemetryAdapter::discardAndShutdown() {
    // Comes first: it waits for work running under the gate's lock, and from then on batches still
    // handed over by the worker are dropped as successes.
    consentExporter_->withdraw();
    bool wasClosing = false;
    {
        std::lock_guard lock(lock_);
        wasClosing = closing_;
        closing_ = true;
    }
    // Even when a shutdown is already under way, calls it still has in flight
    // must not complete now that consent is gone.
    closeTransport(true);
    // A shutdown already under way stops the provider itself.
    if (!wasClosing) {
        runInBackground([self = shared_from_this()] { self->provider_->shutdown(); });
    }
}

void OpenTelemetryAdapter::shutdown(std::function<void()> completion) {
    {
        std::lock_guard lock(lock_);
        if (closing_) {
            return;
        }
        closing_ = true;
    }
    auto once = std::make_shared<CompletionOnce>(std::move(completion));

    // The fallback: whatever the network does, the caller hears back in time.
    // Calls still unanswered by then are cancelled, so the background work
    // winds down too instead of outliving the caller (usually a quitting
    // application) until the calls' deadline.
    mainThread_(shutdownFallback, [weak = weak_from_this(), once] {
        if (const auto self = weak.lock()) {
            self->closeTransport(true);
        }
        once->call();
    });

    // Calls still in flight after the flush are allowed to land rather than
    // being cut off; the fallback bounds how long the caller waits for them.
    runInBackground([self = shared_from_this(), once] {
        // The order matters. Stopping the batch processor clears its queue, so the flush goes
        // first. `waitForTransport` joins the exporter's event loop, which ends only after
        // `closeTransport` has shut its queue down and the pending calls have drained.
        self->provider_->forceFlush(flushTimeout);
        self->provider_->shutdown();
        self->closeTransport(false);
        self->exporter_->waitForTransport();
        self->mainThread_(0ms, [once] { once->call(); });
    });
}

// The first call closes the transport; later ones go through only to cancel. If the background
// work closes it at 1s with calls pending, the fallback at 2s still cancels them, whereas a later
// `closeTransport(false)` does nothing.
void OpenTelemetryAdapter::closeTransport(bool cancelCalls) {
    bool alreadyClosed = false;
    {
        std::lock_guard lock(lock_);
        alreadyClosed = transportClosed_;
        transportClosed_ = true;
    }
    if (!alreadyClosed || cancelCalls) {
        exporter_->closeTransport(cancelCalls);
    }
}

} // namespace quibbet
