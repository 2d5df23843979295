#pragma once

#include "telemetry/otlp/trace_ids.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quibbet::tracing {

using SpanTime = std::chrono::system_clock::time_point;

// The value types a span attribute may hold on the wire.
using AttributeValue = std::variant<std::string, std::int64_t, double, bool>;

struct Attribute {
    std::string key;
    AttributeValue value;

    friend bool operator==(const Attribute&, const Attribute&) = default;
};

enum class SpanKind { internal, server, client, producer, consumer };

enum class StatusCode { unset, ok, error };

struct SpanStatus {
    StatusCode code = StatusCode::unset;
    // Only meaningful for errors.
    std::string description;

    friend bool operator==(const SpanStatus&, const SpanStatus&) = default;
};

// Describes the process that produced the spans.
struct Resource {
    std::vector<Attribute> attributes;
};

// Names the code that made the spans.
struct InstrumentationScope {
    std::string name;
    std::string version;
};

// A finished span as handed to an exporter.
struct SpanData {
    SpanContext context;
    std::optional<SpanId> parentSpanId;
    std::string name;
    SpanKind kind = SpanKind::internal;
    SpanTime startTime;
    SpanTime endTime;
    // Keys are unique; setting a key again replaces its value in place.
    std::vector<Attribute> attributes;
    SpanStatus status;
    // Shared by every span of one provider and tracer; the exporter groups by them.
    std::shared_ptr<const Resource> resource;
    std::shared_ptr<const InstrumentationScope> scope;
};

} // namespace quibbet::tracing
