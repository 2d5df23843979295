#pragma once

#include "telemetry/otlp/batch_span_processor.h"
#include "telemetry/otlp/recording_span.h"
#include "telemetry/otlp/span_data.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace quibbet::tracing {

class SpanBuilder;

// Makes spans of one instrumentation scope on one provider's pipeline.
class Tracer {
public:
    SpanBuilder spanBuilder(std::string name) const;

private:
    friend class SpanBuilder;
    friend class TracerProvider;
    Tracer(std::shared_ptr<const Resource> resource,
           std::shared_ptr<const InstrumentationScope> scope,
           std::shared_ptr<BatchSpanProcessor> processor);

    std::shared_ptr<const Resource> resource_;
    std::shared_ptr<const InstrumentationScope> scope_;
    std::shared_ptr<BatchSpanProcessor> processor_;
};

// Configures one span as it is started: name, start time, kind and parent. The
// parent is always explicit; there is no ambient "current span".
class SpanBuilder {
public:
    SpanBuilder& setStartTime(SpanTime startTime);
    SpanBuilder& setKind(SpanKind kind);
    // With a parent the span joins the parent's trace; without one (the
    // default) it starts a new trace.
    SpanBuilder& setParent(std::optional<SpanContext> parent);

    // Every span is sampled and recorded: whether anything leaves the machine
    // is decided by consent further down the pipeline, not by sampling.
    std::shared_ptr<RecordingSpan> startSpan();

private:
    friend class Tracer;
    SpanBuilder(Tracer tracer, std::string name);

    Tracer tracer_;
    std::string name_;
    SpanTime startTime_;
    SpanKind kind_ = SpanKind::internal;
    std::optional<SpanContext> parent_;
};

// Owns the resource and the batch processor (and through it the exporter).
// Nothing registers it process-wide: its owner hands out its tracers.
class TracerProvider {
public:
    TracerProvider(Resource resource, std::shared_ptr<SpanExporter> exporter,
                   BatchSpanProcessorOptions options = {});
    ~TracerProvider();

    TracerProvider(const TracerProvider&) = delete;
    TracerProvider& operator=(const TracerProvider&) = delete;

    Tracer tracer(std::string name, std::string version) const;

    const Resource& resource() const { return *resource_; }

    bool forceFlush(std::chrono::milliseconds timeout);

    // Stops the processor (see BatchSpanProcessor::shutdown). Spans ended after
    // it are dropped.
    void shutdown();

    std::uint64_t droppedSpanCount() const { return processor_->droppedSpanCount(); }

private:
    std::shared_ptr<const Resource> resource_;
    std::shared_ptr<BatchSpanProcessor> processor_;
};

} // namespace quibbet::tracing
