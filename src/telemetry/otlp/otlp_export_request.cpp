/*
 * Converts a batch of ended spans into one OTLP request, nested as resource, instrumentation scope
 * and span. Each span is placed in its group, created on first sight, and the fill overloads copy
 * its fields and attributes into the protobuf messages. Groups are keyed by pointer, so spans
 * share one only when they point to the same resource and scope objects, not merely equal ones.
 */
#include "telemetry/otlp/otlp_export_request.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace quibbet::tracing {
namespace {

namespace common = opentelemetry::proto::common::v1;
namespace trace = opentelemetry::proto::trace::v1;

// Bit 0 of the W3C trace flags; every span here is sampled.
constexpr std::uint32_t sampledFlag = 0x01;

std::uint64_t unixNanoseconds(SpanTime time) {
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    // A time before the epoch counts as negative and would wrap to a huge unsigned number, so -5
    // becomes 0.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(nanoseconds, 0));
}

template <std::size_t N> std::string bytesOf(const std::array<std::uint8_t, N>& id) {
    // Copies the raw bytes rather than hex text, zero bytes included, because the protobuf id
    // fields hold binary data.
    return std::string(id.begin(), id.end());
}

void fill(common::KeyValue& target, const Attribute& attribute) {
    target.set_key(attribute.key);
    auto& value = *target.mutable_value();
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, std::string>) {
                value.set_string_value(payload);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                value.set_int_value(payload);
            } else if constexpr (std::is_same_v<T, double>) {
                value.set_double_value(payload);
            } else {
                // Whatever is not a string, integer or double is sent as a bool, so a new
                // alternative in the variant needs a branch of its own above.
                value.set_bool_value(payload);
            }
        },
        attribute.value);
}

trace::Span_SpanKind wireKind(SpanKind kind) {
    switch (kind) {
    case SpanKind::internal:
        return trace::Span::SPAN_KIND_INTERNAL;
    case SpanKind::server:
        return trace::Span::SPAN_KIND_SERVER;
    case SpanKind::client:
        return trace::Span::SPAN_KIND_CLIENT;
    case SpanKind::producer:
        return trace::Span::SPAN_KIND_PRODUCER;
    case SpanKind::consumer:
        return trace::Span::SPAN_KIND_CONSUMER;
    }
    return trace::Span::SPAN_KIND_UNSPECIFIED;
}

trace::Status_StatusCode wireStatus(StatusCode code) {
    switch (code) {
    case StatusCode::unset:
        return trace::Status::STATUS_CODE_UNSET;
    case StatusCode::ok:
        return trace::Status::STATUS_CODE_OK;
    case StatusCode::error:
        return trace::Status::STATUS_CODE_ERROR;
    }
    return trace::Status::STATUS_CODE_UNSET;
}

void fill(trace::Span& target, const SpanData& span) {
    target.set_trace_id(bytesOf(span.context.traceId));
    target.set_span_id(bytesOf(span.context.spanId));
    // A root span leaves the field unset, which is how OTLP marks a span without a parent.
    if (span.parentSpanId) {
        target.set_parent_span_id(bytesOf(*span.parentSpanId));
    }
    target.set_flags(sampledFlag);
    target.set_name(span.name);
    target.set_kind(wireKind(span.kind));
    target.set_start_time_unix_nano(unixNanoseconds(span.startTime));
    target.set_end_time_unix_nano(unixNanoseconds(span.endTime));
    for (const Attribute& attribute : span.attributes) {
        fill(*target.add_attributes(), attribute);
    }
    // An unset status is left out altogether; a reader of the message sees the same default.
    if (span.status.code != StatusCode::unset) {
        auto& status = *target.mutable_status();
        status.set_code(wireStatus(span.status.code));
        status.set_message(span.status.description);
    }
}

} // namespace

opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest
makeExportRequest(const std::vector<SpanData>& batch) {
    opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
    std::map<const Resource*, trace::ResourceSpans*> byResource;
    std::map<std::pair<const Resource*, const InstrumentationScope*>, trace::ScopeSpans*> byScope;
    for (const SpanData& span : batch) {
        // A new key yields a null pointer, and the reference lets the assignment below store the
        // group for later spans. Stored pointers stay valid as groups are added, since protobuf
        // does not move the messages in a repeated field.
        auto& resourceSpans = byResource[span.resource.get()];
        if (resourceSpans == nullptr) {
            resourceSpans = request.add_resource_spans();
            if (span.resource) {
                for (const Attribute& attribute : span.resource->attributes) {
                    fill(*resourceSpans->mutable_resource()->add_attributes(), attribute);
                }
            }
        }
        // The resource is part of the key because one scope can occur under several: scope S used
        // with resources A and B needs two scope groups, one inside each resource group.
        auto& scopeSpans = byScope[{span.resource.get(), span.scope.get()}];
        if (scopeSpans == nullptr) {
            scopeSpans = resourceSpans->add_scope_spans();
            if (span.scope) {
                scopeSpans->mutable_scope()->set_name(span.scope->name);
                scopeSpans->mutable_scope()->set_version(span.scope->version);
            }
        }
        fill(*scopeSpans->add_spans(), span);
    }
    return request;
}

} // namespace quibbet::tracing
