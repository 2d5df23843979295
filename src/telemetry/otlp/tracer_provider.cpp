/*
 * Connects the tracing pieces: a provider owns one resource and one processor, its tracers add a
 * scope, and their builders start spans that report to that processor. Everything is passed on by
 * shared pointer, so tracers and spans remain usable after the provider is gone, though its
 * processor has been shut down by then.
 */
#include "telemetry/otlp/tracer_provider.h"

#include <utility>

namespace quibbet::tracing {

// The start time defaults to when the builder is made, not when startSpan runs.
SpanBuilder::SpanBuilder(Tracer tracer, std::string name)
    : tracer_(std::move(tracer)), name_(std::move(name)),
      startTime_(std::chrono::system_clock::now()) {}

SpanBuilder& SpanBuilder::setStartTime(SpanTime startTime) {
    startTime_ = startTime;
    return *this;
}

SpanBuilder& SpanBuilder::setKind(SpanKind kind) {
    kind_ = kind;
    return *this;
}

SpanBuilder& SpanBuilder::setParent(std::optional<SpanContext> parent) {
    parent_ = parent;
    return *this;
}

// With a parent the span joins its trace and records its span id; without one it begins a new
// trace. The name is moved out of the builder, so use a builder for one span.
std::shared_ptr<RecordingSpan> SpanBuilder::startSpan() {
    SpanData data;
    data.context.traceId = parent_ ? parent_->traceId : randomTraceId();
    data.context.spanId = randomSpanId();
    if (parent_) {
        data.parentSpanId = parent_->spanId;
    }
    data.name = std::move(name_);
    data.kind = kind_;
    data.startTime = startTime_;
    data.endTime = startTime_;
    data.resource = tracer_.resource_;
    data.scope = tracer_.scope_;
    return std::make_shared<RecordingSpan>(std::move(data), tracer_.processor_);
}

SpanBuilder Tracer::spanBuilder(std::string name) const {
    return SpanBuilder(*this, std::move(name));
}

Tracer::Tracer(std::shared_ptr<const Resource> resource,
               std::shared_ptr<const InstrumentationScope> scope,
               std::shared_ptr<BatchSpanProcessor> processor)
    : resource_(std::move(resource)), scope_(std::move(scope)), processor_(std::move(processor)) {}

TracerProvider::TracerProvider(Resource resource, std::shared_ptr<SpanExporter> exporter,
                               BatchSpanProcessorOptions options)
    : resource_(std::make_shared<const Resource>(std::move(resource))),
      processor_(std::make_shared<BatchSpanProcessor>(std::move(exporter), options)) {}

// Tracers and spans may still hold the processor, so destroying the provider would not by itself
// stop it. This also runs after an explicit shutdown, so the processor must accept a second call.
TracerProvider::~TracerProvider() {
    shutdown();
}

// Makes a new scope object on each call, even for a name and version used before.
Tracer TracerProvider::tracer(std::string name, std::string version) const {
    return Tracer(resource_,
                  std::make_shared<const InstrumentationScope>(
                      InstrumentationScope{std::move(name), std::move(version)}),
                  processor_);
}

bool TracerProvider::forceFlush(std::chrono::milliseconds timeout) {
    return processor_->forceFlush(timeout);
}

void TracerProvider::shutdown() {
    processor_->shutdown();
}

} // namespace quibbet::tracing
